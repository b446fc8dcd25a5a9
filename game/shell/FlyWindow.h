#pragma once
// The game's flying dialog: a dialog described by one layout file that flies in a straight
// line from a begin point to its resting place, waits there, and when one of its buttons is
// clicked flies on to an end point; only then is the button reported to its dialog
// listener. Its buttons and pictures come from the same file's sections (UILayout.h); the
// section "Main" holds the flight and the window itself:
//
//   BeginX, BeginY   the window's centre when the fly-in starts                 (0)
//   EndX, EndY       its centre when the fly-out ends                           (0)
//   Speed            pixels per update                                          (100)
//   Position         x,y: the resting centre; w,h: the window's size  (200,200,200,300)
//   Image            the frame picture (image rule)                          (none)
//   ID, Modal        dialog id and modality; without them the constructor's
//   Caption, Text    header and body text, as written (not looked up)           ("")
//
// States, one flight step per update (or per frame with refresh-rate updates):
//
//   0 flying in  -> 1 resting      on arrival ("flywindow" sounds as it starts)
//   0, 1 or 2    -> 2 flying out   on a click of a button with an id other than -1
//                                  ("MouseDown" sounds; a later click replaces the id)
//   2            -> 3 flown out    on arrival (again "flywindow")
//   3: on the next update the pending id becomes the result and the listener hears it.
//
// The window does not close itself: its listener does (the application closes every
// dialog that reports), or a modal run ends once the result is set.
//
// Ownership: the window owns its layout and a frame picture read from a file. Threads:
// built on the main or loading thread, used on the main thread.

#include "game/effects/Vec2f.h"
#include "game/shell/GameDialog.h"

#include <memory>
#include <string>

namespace Mivo {

class IniSection;
class UILayout;

class FlyWindow : public GameDialog {
public:
    enum FlyState { kFlyingIn = 0, kResting = 1, kFlyingOut = 2, kFlownOut = 3 };

    // Reads the layout file; an unreadable one gives `SetDefaults`. Starts flying in.
    FlyWindow(const std::string& layoutPath, int dialogId, bool isModal);
    ~FlyWindow() override;

    // From (400, -300) to rest at (400, 300) and back, 10 pixels per step, 200 x 250, no
    // frame or texts, and a new layout of `layoutPath`.
    void SetDefaults(const std::string& layoutPath);
    UILayout* GetLayout() { return mLayout.get(); }

    // Any id but -1 starts the fly-out with that id pending.
    void OnButtonClicked(int id) override;
    // Reports a finished fly-out once; moves the window unless the smooth pass does.
    void Update() override;
    // One flight step of `elapsed` updates.
    void UpdateSmooth(float elapsed) override;
    // F6 writes the widgets' current rectangles back into the layout file.
    void KeyUp(int keyCode) override;

    // Moves the centre from `from` toward `to` by speed x elapsed pixels; true, with the
    // centre on `to`, when that reaches or passes it.
    bool FlyStep(const Vec2f& from, const Vec2f& to, float elapsed);

    int mSpeed = 100;
    Vec2f mBegin;
    Vec2f mRest;
    Vec2f mEnd;
    int mState = kFlyingIn;
    int mPendingResult = 0;
    std::string mImageName;
    bool mFlyInSound = true; // cleared once it has played; clear it to fly in silently
    bool mFlyOutSound = true;
    int mTag = 0; // the opener's value, read back when the window reports

protected:
    std::unique_ptr<UILayout> mLayout;

private:
    void ReadMain(const std::string& layoutPath, const IniSection& main);
    void MoveCentreTo(const Vec2f& centre);
    // The flight of one state: its sound, then a step toward `to`.
    void Fly(bool& sound, const Vec2f& to, int arrivedState, float elapsed);

    std::unique_ptr<Image> mOwnedFrame;
};

} // namespace Mivo
