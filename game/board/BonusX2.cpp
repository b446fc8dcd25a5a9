/*
 * Plays a particle scene over the icon when the bonus becomes charged. `OnCharged` creates the
 * scene, the two update methods and `Draw` pass their calls on to it, and it is freed when it ends
 * or charging starts again. A null `mScene` means there is nothing to play.
 */
#include "game/board/BonusX2.h"

#include "framework/images/Image.h"
#include "game/effects/EffectScene_t.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

BonusX2::BonusX2()
{
    Describe(BONUS_X2, true, "X2", "X2", Res::IMAGE_BONUS_X2, Res::IMAGE_CUSTOM_POINTER, "");
    if (mIcon != nullptr) {
        mWidth = float(mIcon->GetWidth());
        mHeight = float(mIcon->GetHeight());
    }
}

BonusX2::~BonusX2() = default;

void BonusX2::OnCharged()
{
    mScene = std::make_unique<EffectScene_t>();
    mScene->Load("particles/x2.ini");
    // The position is taken once, so the bonus must already be in place when it becomes charged.
    mScene->SetPosition(mX + 13, mY + 11);
}

void BonusX2::Update()
{
    Bonus::Update();
    if (!mScene)
        return;
    mScene->Update();
    if (mScene->IsDone())
        mScene.reset();
}

void BonusX2::UpdateSmooth(float frameTime)
{
    if (mScene)
        mScene->UpdateSmooth(frameTime);
}

void BonusX2::Draw(Graphics& g)
{
    Bonus::Draw(g);
    if (mScene)
        mScene->Draw(g);
}

void BonusX2::StartCharging()
{
    Bonus::StartCharging();
    mScene.reset();
}

void BonusX2::Use(int x, int y) { UseUncounted(x, y); }

} // namespace Mivo
