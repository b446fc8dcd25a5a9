#pragma once
// The rewards (achievements): ten icons, one per reward counter of the application, each
// showing its reached level's picture or a shadow while none is reached; the pointer over an
// icon shows a plate with what was got and what the next level needs. The board and the
// picture puzzle open it as a dialog (id 17) with the levels just reached, which fly in one
// after another; the main menu shows the object made at loading as a screen.
//
//   shown as a dialog, with new rewards:
//     70 updates -> first reward flies ("getreward") -> arrives: icon updated, glow behind
//     -> the next flies at once -> ... ; Done or Escape reports (17, button id)
//   shown as a screen (screen mode 1): icons rebuilt at every show, nothing flies; Done
//     switches back to the screen before (transition 42)
//
// Layout "UI/reward.txt": button "Done", labels "Hint" and "Hint2" (drawn on the plate by
// the dialog, not by the widget tree), points "Reward0".."Reward9" and "RewardHint0"..9,
// "PlashkaWH" (plate width, height). Pictures "images/rewards/<counter><level + 1>" and
// "images/rewards/shadows/<counter>"; texts "Get"/"Got" + criterion + number.
//
// Ownership: the dialog owns its layout, icons, flights and glows; the application owns the
// dialog. Main thread only.

#include "game/effects/EffectListener.h"
#include "game/effects/EffectReward.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/Sprite.h"
#include "game/shell/GameDialog.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class HyperlinkWidget;
class UILayout;

// The criterion names that key the texts, by reward index.
extern const std::array<const char*, 10> RewardCriterionNames;
// The counter names that key the pictures, by reward index.
extern const std::array<const char*, 10> RewardCounterNames;

// "images/rewards/" + counter + (level + 1), or the shadow for a level below 0.
std::string RewardPictureName(int index, int level);

struct RewardIcon {
    Sprite sprite; // centred on the icon's point
    Rect rect;     // hover area
    int hintX = 0;
    int hintY = 0;
    int index = 0;
    int level = -1;
    bool hovered = false;
};

struct NewReward {
    std::unique_ptr<Image> picture; // handed to the icon on arrival
    int x = 0;
    int y = 0;
    int index = 0;
    int level = 0;
};

class RewardDialog : public GameDialog, public EffectListener {
public:
    static constexpr int kDialogId = 17;
    static constexpr int kRevealDelay = 70;

    RewardDialog();
    ~RewardDialog() override;

    // Builds the icons from the progress as it is, then records each (index, level) as
    // reached in the progress and queues it to fly in. Needs a current player.
    void SetRewards(const std::vector<std::pair<int, int>>& rewards);
    // One icon per reward from the current progress; none without a current player.
    void BuildIcons();
    // The plate for `icon`, or no plate for null.
    void ShowHint(RewardIcon* icon);
    void StartReveal(NewReward& reward);
    // A flight has landed: its icon takes the new picture and a glow starts behind it;
    // the next reward flies at once.
    void OnRewardArrived();

    void Update() override;
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    // Escape acts as button 1.
    void KeyUp(int keyCode) override;
    void OnShow() override;
    void OnHide() override;
    void OnButtonClicked(int id) override;
    bool OnEffectDone() override;

    std::wstring HintText() const;
    std::wstring Hint2Text() const;

    std::unique_ptr<UILayout> mLayout;
    Widget* mDoneButton = nullptr;
    HyperlinkWidget* mHint = nullptr;
    HyperlinkWidget* mHint2 = nullptr;
    Sprite mBackground;
    int mScreenMode = 0;
    int mRevealIdle = 1;
    int mRevealCounter = 0;
    int mRevealDelay = kRevealDelay;
    std::vector<std::unique_ptr<RewardIcon>> mIcons;
    std::array<int, 10> mLevels{};
    std::vector<std::unique_ptr<EffectReward>> mFlyingRewards;
    std::vector<NewReward> mNewRewards;
    size_t mRevealIndex = 0;
    std::vector<std::unique_ptr<EffectScene_t>> mBehindScenes;
    int mPlateWidth = 0;
    int mPlateHeight = 0;
    int mPlateX = -1;
    int mPlateY = -1;

private:
    // (x, y) of layout point `name`, (0, 0) when missing.
    Point LayoutPoint(const std::string& name) const;
    void PlaceIcon(RewardIcon& icon, int x, int y);
};

} // namespace Mivo
