/*
 * Plays a one-shot glint over the charged icon and blinks the single chip under the cursor while
 * armed. OnCharged builds the path and the sprite, Update and UpdateSmooth both advance it, and
 * the smooth update frees it once it reaches the end. MouseMove remembers the last lit cell so
 * that it acts only on a change.
 */
#include "game/board/BonusKnife.h"

#include "game/effects/PathAnimSprite.h"
#include "game/effects/TrajectorySet.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

BonusKnife::BonusKnife()
{
    Describe(BONUS_KNIFE, false, "KillOne", "Knife", Res::IMAGE_BONUS_KNIFE, Res::IMAGE_BONUS_KNIFE_CURSOR,
             "KnifeHintShort");
}

BonusKnife::~BonusKnife() = default;

void BonusKnife::DropGlint()
{
    // The sprite was given the path's raw pointer, so it goes first.
    mGlint.reset();
    mGlintPath.reset();
}

void BonusKnife::OnCharged()
{
    DropGlint();
    mGlintPath = TrajectorySet::MakeLinePath(int(mX) + 15, int(mY) + 86, int(mX) + 74, int(mY) + 43);
    mGlint = std::make_unique<PathAnimSprite>(1.5f * mGlintPath->mTotalLength, mGlintPath.get(), false);
    mGlint->LoadFromFile("data/knifeblink.anim");
    mGlint->Restart();
}

void BonusKnife::DrawNormal(Graphics& g)
{
    DrawCel(g, 0);
    if (mGlint) {
        mGlint->mAlpha = mAlpha;
        mGlint->Draw(g);
    }
}

void BonusKnife::Update()
{
    if (mGlint && !mGlint->IsAtEnd())
        mGlint->Update();
    Bonus::Update();
}

void BonusKnife::UpdateSmooth(float frameTime)
{
    if (!mGlint)
        return;
    if (mGlint->IsAtEnd())
        DropGlint();
    else
        mGlint->UpdateSmooth(frameTime);
}

bool BonusKnife::MouseMove(int x, int y)
{
    const bool over = Bonus::MouseMove(x, y);
    if (mState != BONUS_ARMED)
        return over;
    ChipCell* cell = ChipUnderCursor();
    if (cell == nullptr) {
        mHovered = nullptr;
        ClearHighlight();
    } else if (cell != mHovered) {
        // Movement inside one chip skips this, so its highlight is not made again.
        ClearHighlight();
        HighlightCell(*cell);
        mHovered = cell;
    }
    return over;
}

void BonusKnife::StartCharging()
{
    Bonus::StartCharging();
    mHovered = nullptr;
}

} // namespace Mivo
