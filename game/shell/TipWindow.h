#pragma once
// Tips: short explanations shown once per profile when a feature first matters, in a small
// framed window (dialog id 1024) with the tip's text, an Ok button and an arrow pointing at
// the thing explained. The profile keeps a tips-on flag and a seen flag per tip.
//
// Showing one (`ShowTip`): an open tip is closed first and marked seen; nothing opens when
// tips are off or this tip was seen; otherwise the window opens next to the point with
// the caller as its dialog listener. A click on Ok reports (1024, the button's id) to that
// listener at once, which closes the tip with `GameApp::CloseTipWindow` (marking it seen)
// and may show the tip that follows it.
//
// The window's layout is "ui/tip.txt": the button "Ok" and the point "TextColor", whose X is
// the text colour as 0xAARRGGBB. Its frame is `IMAGE_TIP`, its arrow `IMAGE_TIP_ARROW`.
//
// Ownership: the application owns an open tip window (as a dialog); the window owns its
// layout. Main thread only.

#include "framework/common/Matrix3x3.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Dialog.h"

#include <memory>
#include <string>

namespace Mivo {

class DialogListener;
class UILayout;

enum TipId {
    TIP_GAME1,
    TIP_GAME_TIMER,
    TIP_GAME_BONUS_ITEM,
    TIP_SECRET,
    TIP_LOCKED_FIELD,
    TIP_DOUBLE_FIELD,
    TIP_KNIFE_COMPLETE,
    TIP_SHUFFLE_COMPLETE,
    TIP_TIME_FREEZE_COMPLETE,
    TIP_BREAK_LINE_COMPLETE,
    TIP_HINT_COMPLETE,
    TIP_LIGHTNING_COMPLETE,
    TIP_REPLACE_COMPLETE,
    TIP_X2_COMPLETE,
    TIP_GAME_ITEMS,
    TIP_PUZZLE_RULES,
    TIP_PUZZLE_WRONG_SWAP,
    TIP_LEVEL_COMPLETE1,
    TIP_LEVEL_COMPLETE2,
    TIP_ROOM1,
    TIP_ROOM2,
    TIP_ROOM3,
    TIP_ROOM4,
    TIP_ROOM5,
    TIP_ROOM6,
    TIP_ROOM7,
    TIP_ROOM8,
    TIP_COUNT,
    // The number of seen flags a profile keeps, and the id `GameApp::GetOpenTipId` gives
    // while no tip is open.
    TIP_FLAG_COUNT = 32,
};

// The dictionary key of a tip's text ("TipRoom8" for 26); "" for any other id.
std::string GetTipName(int tipId);

class TipWindow : public Dialog {
public:
    static constexpr int kDialogId = 1024;
    static constexpr int kWidth = 350;
    static constexpr int kInset = 40;      // around the text and below the Ok button
    static constexpr int kArrowInset = 80; // the arrow's usual distance from the window's side

    // Where a window lies beside a screen point, and so which way its arrow points.
    struct Placement {
        bool right;  // the window lies left of a point in the screen's right half
        bool bottom; // and above a point in its lower half
        Rect window;
    };
    // A window `height` tall placed beside the point `at` of `screen`, with an arrow
    // `arrowHeight` high at `arrowInset` from its side: the window lies toward the screen's
    // centre, the point's half of the screen deciding (the centre itself counts as left
    // and top), and keeps the arrow's height from the point.
    static Placement PlaceBeside(const Point& at, const Rect& screen, int height, int arrowInset, int arrowHeight);

    explicit TipWindow(const std::wstring& text);
    ~TipWindow() override;

    // Moves the window beside the screen point (x, y) as `PlaceBeside` has it, so that its
    // arrow points at it. Plays "tipwindow" while the sound flag is set.
    void PlaceNear(int x, int y);

    // Counts the updates the window has been open.
    void Update() override;
    // The dialog, then the arrow, which may reach outside the window.
    void Draw(Graphics* g) override;
    // Always 350 wide and as tall as the text and the Ok button need, whatever is asked
    // (moving goes through here too); Ok is centred at the bottom.
    void Resize(int x, int y, int width, int height) override;
    using Dialog::Resize;
    // Any id but -1: the result, reported to the listener at once.
    void OnButtonClicked(int id) override;

    // The height the text and the Ok button need at the fixed width.
    int ContentHeight();

    std::unique_ptr<UILayout> mLayout;
    Widget* mOkButton = nullptr;
    int mTipId = TIP_FLAG_COUNT;
    int mArrowX = 0;
    int mArrowY = 0;
    bool mArrowShown = true;
    int mArrowInset = kArrowInset; // the arrow's distance from the window's side
    int mOpenUpdates = 0;
    bool mPlaySound = true;
    Matrix3x3 mArrowTransform;
};

// Shows tip `tipId` pointing at screen point (x, y) with `listener` told of its button, as
// described above. The new window, or null when none opened.
TipWindow* ShowTip(int tipId, int x, int y, DialogListener* listener);

} // namespace Mivo
