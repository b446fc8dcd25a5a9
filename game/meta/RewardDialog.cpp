/*
 * Shows the ten rewards at their present levels with hints under the pointer, and flies newly won
 * ones into place one after another. SetRewards builds the icons from the old levels, stores the
 * new ones in the profile and starts a delay that Update counts down. The first flight starts when
 * it runs out; each landing swaps the icon's picture, adds a glow and starts the next flight. The
 * same class also serves as a full screen, where it only shows the profile's levels and its button
 * leads back.
 */
#include "game/meta/RewardDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

#include <algorithm>
#include <cstdio>

namespace Mivo {

const std::array<const char*, 10> RewardCriterionNames = {
    "LinesCount",     "BonusCount",       "ScoresPerTime", "LinesPerTime",   "SameTypeCount",
    "ScoresPerBoard", "SameTypePerBoard", "BonusPerBoard", "ScoresPerStage", "RPuzzle",
};

// Both tables run in the same order as the profile's reward levels, so one index picks the text
// key, the picture and the level.
const std::array<const char*, 10> RewardCounterNames = {
    "linescount",     "bonus",            "scorespertime", "linespertime",   "sametype",
    "scoresperboard", "sametypeperboard", "bonusperboard", "scoresperstage", "puzzle",
};

namespace {

// The glow colour behind a reward that just reached `level`; the silver one is opaque
// although its top byte is 0.
Color GlowColour(int level)
{
    switch (level) {
    case 0: return Color(0xF1, 0xC8, 0x54, 255);
    case 1: return Color(0xE7, 0xE7, 0xE7, 255);
    default: return Color(0xFA, 0xF3, 0xA3, 255);
    }
}

std::wstring RewardText(const char* verb, int index, int number)
{
    // The key joins verb, criterion and number: "Got", index 1 and number 2 look up
    // "GotBonusCount2".
    char key[64];
    std::snprintf(key, sizeof key, "%s%s%d", verb, RewardCriterionNames[size_t(index)], number);
    return Termins::Instance().Lookup(key);
}

} // namespace

std::string RewardPictureName(int index, int level)
{
    const std::string counter = RewardCounterNames[size_t(index)];
    // A level below 0 means not won yet and shows the shadow. Picture numbers start at 1, so index
    // 0 at level 0 gives "images/rewards/linescount1".
    if (level < 0)
        return "images/rewards/shadows/" + counter;
    return "images/rewards/" + counter + std::to_string(level + 1);
}

RewardDialog::RewardDialog() : GameDialog(kDialogId, false)
{
    mHasTransparencies = true;
    mLayout = std::make_unique<UILayout>("UI/reward.txt", this);
    mDoneButton = mLayout->GetWidget("Done");
    mHint = dynamic_cast<HyperlinkWidget*>(mLayout->GetWidget("Hint"));
    mHint2 = dynamic_cast<HyperlinkWidget*>(mLayout->GetWidget("Hint2"));
    // The labels are drawn on the plate, not where the layout puts them.
    for (HyperlinkWidget* label : {mHint, mHint2})
        if (label != nullptr)
            label->SetVisible(false);
    if (const Rect* plate = mLayout->GetRect("PlashkaWH")) {
        // The layout rectangle's x and y are read as the plate's width and height, not as a place.
        mPlateWidth = plate->mX;
        mPlateHeight = plate->mY;
    }
}

RewardDialog::~RewardDialog() = default;

Point RewardDialog::LayoutPoint(const std::string& name) const
{
    const Rect* rect = mLayout->GetRect(name);
    return rect != nullptr ? Point(rect->mX, rect->mY) : Point();
}

void RewardDialog::PlaceIcon(RewardIcon& icon, int x, int y)
{
    icon.sprite.mCentred = true;
    icon.sprite.mX = float(x);
    icon.sprite.mY = float(y);
    int w = icon.sprite.mSourceRect.mWidth, h = icon.sprite.mSourceRect.mHeight;
    // A source width of 0 stands for the whole picture, so its size is taken from the image. With
    // no image either, the rectangle stays empty and the pointer never hits it.
    if (w == 0 && icon.sprite.mImage != nullptr) {
        w = icon.sprite.mImage->GetWidth();
        h = icon.sprite.mImage->GetHeight();
    }
    icon.rect = Rect(x - w / 2, y - h / 2, w, h);
}

void RewardDialog::BuildIcons()
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    // Without a progress record the icons stay as they were, which may mean none at all.
    if (progress == nullptr)
        return;
    mIcons.clear();
    std::copy(progress->rewardLevels.begin(), progress->rewardLevels.end(), mLevels.begin());
    for (int i = 0; i < 10; ++i) {
        auto icon = std::make_unique<RewardIcon>();
        const Point at = LayoutPoint("Reward" + std::to_string(i));
        const Point hint = LayoutPoint("RewardHint" + std::to_string(i));
        icon->hintX = hint.mX;
        icon->hintY = hint.mY;
        icon->index = i;
        icon->level = mLevels[size_t(i)];
        icon->sprite.SetImage(RewardPictureName(i, icon->level));
        PlaceIcon(*icon, at.mX, at.mY);
        mIcons.push_back(std::move(icon));
    }
}

void RewardDialog::SetRewards(const std::vector<std::pair<int, int>>& rewards)
{
    // The icons have to be built before the loop below changes the record; built afterwards they
    // would show the new levels before the flights.
    BuildIcons();
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    mNewRewards.clear();
    mNewRewards.resize(rewards.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto [index, level] = rewards[i];
        NewReward& reward = mNewRewards[i];
        const Point at = LayoutPoint("Reward" + std::to_string(index));
        reward.x = at.mX;
        reward.y = at.mY;
        reward.index = index;
        reward.level = level;
        // The record in mNewRewards owns the picture. The flight and later the icon only borrow
        // it.
        if (gMivoAppBase != nullptr)
            reward.picture.reset(gMivoAppBase->GetImage(RewardPictureName(index, level)));
        // The level is stored at once, not on landing, so closing the dialog in mid-flight loses
        // nothing.
        if (progress != nullptr)
            progress->rewardLevels[size_t(index)] = level;
    }
    if (!rewards.empty())
        mRevealIdle = 0;
}

void RewardDialog::ShowHint(RewardIcon* icon)
{
    std::wstring hint, hint2;
    if (icon == nullptr) {
        mPlateX = mPlateY = -1;
    } else if (icon->level < 0) {
        // Levels count from 0 and text numbers from 1. An unwon reward shows only "Get...1"; level
        // 0 shows "Got...1" and "Get...2"; level 2 is the highest and shows "Got...3" alone.
        hint = RewardText("Get", icon->index, 1);
    } else {
        hint = RewardText("Got", icon->index, icon->level + 1);
        if (icon->level < 2)
            hint2 = RewardText("Get", icon->index, icon->level + 2);
    }
    if (mHint != nullptr)
        mHint->mLabel = hint;
    if (mHint2 != nullptr)
        mHint2->mLabel = hint2;
    if (icon == nullptr)
        return;
    mPlateX = icon->hintX;
    mPlateY = icon->hintY;
    if (mHint != nullptr) {
        mHint->Move(icon->rect.mX, icon->rect.mY);
        if (mHint2 != nullptr)
            mHint2->Move(icon->rect.mX, icon->rect.mY + mHint->mHeight);
    }
}

std::wstring RewardDialog::HintText() const { return mHint != nullptr ? mHint->mLabel : std::wstring(); }
std::wstring RewardDialog::Hint2Text() const { return mHint2 != nullptr ? mHint2->mLabel : std::wstring(); }

void RewardDialog::MouseMove(int x, int y)
{
    GameDialog::MouseMove(x, y);
    bool any = false;
    for (auto& icon : mIcons) {
        const Rect& r = icon->rect;
        const bool inside = x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
        // The hint is set only when the pointer enters an icon, so moving about inside it does not
        // look the texts up again.
        if (inside && !icon->hovered)
            ShowHint(icon.get());
        icon->hovered = inside;
        any = any || inside;
    }
    if (!any)
        ShowHint(nullptr);
}

void RewardDialog::StartReveal(NewReward& reward)
{
    PlayBaseSound("getreward");
    // The dialog passes itself as listener, so the end of the flight comes back through
    // OnEffectDone.
    mFlyingRewards.push_back(
        std::make_unique<EffectReward>(reward.index, reward.picture.get(), reward.x, reward.y, this));
}

bool RewardDialog::OnEffectDone()
{
    OnRewardArrived();
    return false;
}

void RewardDialog::OnRewardArrived()
{
    if (mRevealIndex >= mNewRewards.size())
        return;
    NewReward& reward = mNewRewards[mRevealIndex];
    // The list can be empty when there was no progress record. The glow and the following flights
    // still go on then.
    if (size_t(reward.index) < mIcons.size()) {
        RewardIcon& icon = *mIcons[size_t(reward.index)];
        // The icon takes the flown picture over; the record keeps it alive until the dialog
        // goes, as the flight drew from it.
        icon.sprite.SetImagePtr(reward.picture.get());
        icon.level = reward.level;
        // The new picture may differ in size from the old one, so the sprite's place and the hover
        // rectangle are worked out again.
        PlaceIcon(icon, reward.x, reward.y);
    }
    auto glow = std::make_unique<EffectScene_t>();
    glow->Load("particles/behindreward.ini");
    if (EffectItem_t* item = glow->GetItem(0))
        item->mColorGraph.AddKey(0, GlowColour(reward.level), true);
    glow->SetPosition(float(reward.x), float(reward.y));
    mBehindScenes.push_back(std::move(glow));
    // The index moves on before the next start, so it names the reward in flight. With two rewards
    // the first landing makes it 1 and starts the second; the second makes it 2 and the chain
    // ends.
    ++mRevealIndex;
    if (mRevealIndex < mNewRewards.size())
        StartReveal(mNewRewards[mRevealIndex]);
}

void RewardDialog::Update()
{
    GameDialog::Update();
    // A landing starts the next flight: walk by index.
    for (size_t i = 0; i < mFlyingRewards.size(); ++i)
        mFlyingRewards[i]->Update();
    // Finished flights are removed only after the walk, since a landing can append to the list
    // while it runs.
    std::erase_if(mFlyingRewards, [](const auto& flight) { return flight->IsDone(); });
    // The counter rises only while the idle flag is 0. Setting the flag to 1 makes this a single
    // start; later flights are started by landings.
    if (mRevealIdle == 0 && ++mRevealCounter >= mRevealDelay) {
        mRevealIdle = 1;
        if (mRevealIndex < mNewRewards.size())
            StartReveal(mNewRewards[mRevealIndex]);
    }
    for (auto& scene : mBehindScenes)
        scene->Update();
    std::erase_if(mBehindScenes, [](const auto& scene) { return scene->IsDone(); });
    // Without refresh rate mode the flights' smooth motion is advanced here by one whole step per
    // update. In that mode this call is left out, or the motion would be added twice.
    if (gMivoAppBase == nullptr || !gMivoAppBase->mRefreshRateMode)
        UpdateSmooth(1.0f);
    Invalidate();
}

void RewardDialog::UpdateSmooth(float elapsed)
{
    // A landing may start the next flight: walk by index.
    for (size_t i = 0; i < mFlyingRewards.size(); ++i)
        mFlyingRewards[i]->UpdateSmooth(elapsed);
}

void RewardDialog::Draw(Graphics* g)
{
    g->PushState();
    mBackground.Draw(*g, 255);
    for (auto& scene : mBehindScenes)
        scene->Draw(*g);
    for (auto& icon : mIcons)
        icon->sprite.Draw(*g, 255);
    // A plate x of -1 marks that no icon is under the pointer.
    if (mHint != nullptr && !mHint->mLabel.empty() && mPlateX >= 0) {
        const int hintHeight = mHint->mHeight;
        const int secondHeight = mHint2 != nullptr ? mHint2->mHeight : 0;
        const bool secondText = mHint2 != nullptr && !mHint2->mLabel.empty();
        int h = 100;
        if (!(hintHeight == 0 && !secondText))
            h += secondHeight;
        if (secondText)
            h += secondHeight;
        g->SetTintImages(true);
        // The alpha of 200 lets the icons show faintly through the plate. Tinting is switched off
        // again before the labels are drawn.
        g->SetColor(Color(255, 255, 255, 200));
        if (Res::IMAGE_REWARD_HINT_WINDOW != nullptr)
            g->DrawImageFrame(Rect(mPlateX, mPlateY, mPlateWidth, h), Res::IMAGE_REWARD_HINT_WINDOW);
        g->SetTintImages(false);
        const auto drawLabel = [g](HyperlinkWidget* label, int x, int y) {
            // The shift is made on a copy of the context, so the second label does not inherit the
            // first one's offset.
            Graphics placed(*g);
            placed.Translate(x, y);
            label->Draw(&placed);
        };
        // The first text starts 35 right of and 25 below the plate's corner, the second directly
        // under it by the first label's height.
        drawLabel(mHint, mPlateX + 35, mPlateY + 25);
        if (secondText)
            drawLabel(mHint2, mPlateX + 35, mPlateY + 25 + hintHeight);
    }
    // Flights come last and so pass over the icons and the hint plate.
    for (auto& flight : mFlyingRewards)
        flight->Draw(*g);
    g->PopState();
}

void RewardDialog::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE)
        OnButtonClicked(1);
    else
        GameDialog::KeyUp(keyCode);
}

void RewardDialog::OnShow()
{
    // The screen is made while loading, possibly before its picture is there.
    mBackground.SetImagePtr(Res::IMAGE_REWARD_BACK);
    // Only the full screen reads the profile here. In dialog mode SetRewards has already stored
    // the new levels, and a rebuild would show them before their flights.
    if (mScreenMode != 0)
        BuildIcons();
    ShowHint(nullptr);
    if (gMivoAppBase != nullptr)
        gMivoAppBase->SetCursorImage(0, Res::IMAGE_CUSTOM_POINTER);
}

void RewardDialog::OnHide() { mBehindScenes.clear(); }

void RewardDialog::OnButtonClicked(int id)
{
    if (mScreenMode != 0) {
        // Screen mode lasts for one visit and is cleared on leaving. No listener is told in this
        // case.
        mScreenMode = 0;
        if (gGameApp != nullptr)
            gGameApp->SwitchScreen(ScreenSwitch::kBack);
        return;
    }
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(kDialogId, id);
}

} // namespace Mivo
