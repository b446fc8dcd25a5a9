/*
 * Moves a dialog through its flight, from fly-in through rest to fly-out, and delays the button's
 * result until the flight has ended. The constructor takes its settings from the layout file or
 * from fixed defaults, and both paths leave the window at its begin point, flying in. Each step
 * works out the centre from the window's current rectangle, so the position is not stored
 * separately.
 */
#include "game/shell/FlyWindow.h"

#include "framework/common/Strings.h"
#include "framework/images/Image.h"
#include "game/shell/GameApp.h"
#include "game/shell/IniFile.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

constexpr int kKeyF6 = 117;
const Rect kDefaultPosition(200, 200, 200, 300);

void PlayBaseSound(const char* name)
{
    if (gGameApp != nullptr)
        gGameApp->PlaySoundByName(name, true);
}

} // namespace

FlyWindow::FlyWindow(const std::string& layoutPath, int dialogId, bool isModal) : GameDialog(dialogId, isModal)
{
    // Redrawn every update while it may move, and it takes the keyboard focus.
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_MARK_DIRTY | WIDGETFLAGS_ALLOW_FOCUS;
    IniFile file;
    file.Load(layoutPath);
    if (file.SectionCount() == 0) {
        SetDefaults(layoutPath);
    } else {
        ReadMain(layoutPath, file.GetSection("Main"));
    }
    mFlyInSound = mFlyOutSound = true;
}

FlyWindow::~FlyWindow()
{
    // The layout deletes the window's children while the window is still whole.
    mLayout.reset();
}

void FlyWindow::ReadMain(const std::string& layoutPath, const IniSection& main)
{
    mBegin = {float(main.GetInt("BeginX", 0)), float(main.GetInt("BeginY", 0))};
    mEnd = {float(main.GetInt("EndX", 0)), float(main.GetInt("EndY", 0))};
    mSpeed = main.GetInt("Speed", 100);
    Rect position = ReadRect(main, "Position");
    if (position.mWidth == 0)
        position = kDefaultPosition;
    // Resize takes x and y as the corner while the file gives the centre, so only the size set
    // here lasts. MoveCentreTo below needs that size and then places the window.
    Resize(position);
    mRest = {float(position.mX), float(position.mY)};

    mImageName = ReadString(main, "Image");
    LayoutImage frame;
    LoadImageRef(frame, mImageName, "");
    // The window takes over ownership because the local frame dies at the end of this method,
    // while mComponentImage goes on pointing at the picture.
    mOwnedFrame = std::move(frame.mOwned);
    mComponentImage = frame.mImage;
    mId = ReadIntStrict(main, "ID", mId);
    mIsModal = ReadIntStrict(main, "Modal", mIsModal ? 1 : 0) == 1;
    mDialogHeader = StringToWString(ReadString(main, "Caption"));
    mDialogLines = StringToWString(ReadString(main, "Text"));

    mLayout = std::make_unique<UILayout>(layoutPath, this);
    mState = kFlyingIn;
    MoveCentreTo(mBegin);
}

void FlyWindow::SetDefaults(const std::string& layoutPath)
{
    mBegin = {400, -300};
    mEnd = {400, -300};
    mSpeed = 10;
    Resize(400, 300, 200, 250);
    mRest = {400, 300};
    mComponentImage = nullptr;
    mOwnedFrame.reset();
    mDialogHeader.clear();
    mDialogLines.clear();
    // The old layout must go first, since it deletes the window's children; a plain assignment
    // would build the new widgets before the old ones were removed.
    mLayout.reset();
    mLayout = std::make_unique<UILayout>(layoutPath, this);
    mState = kFlyingIn;
    MoveCentreTo(mBegin);
}

void FlyWindow::MoveCentreTo(const Vec2f& centre)
{
    // Turns a centre into the corner that Move expects: centre (400, 300) with a 200 x 250 window
    // gives corner (300, 175).
    Move(int(centre.x) - mWidth / 2, int(centre.y) - mHeight / 2);
}

void FlyWindow::OnButtonClicked(int id)
{
    if (id == -1)
        return;
    PlayBaseSound("MouseDown");
    // The id is only parked here; mResult stays unset until the fly-out has ended, so nobody hears
    // of the click early.
    mPendingResult = id;
    mState = kFlyingOut;
}

void FlyWindow::Update()
{
    // The state stays at kFlownOut, so the test for kNoResult is what keeps the listener from
    // being told again on later updates.
    if (mState == kFlownOut && mResult == kNoResult) {
        mResult = mPendingResult;
        if (mDialogListener != nullptr)
            mDialogListener->OnDialogButtonClicked(mId, mResult);
    }
    // In refresh-rate mode the step is left to the smooth pass; stepping here as well would move
    // the window twice.
    if (gMivoAppBase == nullptr || !gMivoAppBase->mRefreshRateMode)
        UpdateSmooth(1.0f);
}

void FlyWindow::UpdateSmooth(float elapsed)
{
    if (mState == kFlyingIn)
        Fly(mFlyInSound, mRest, kResting, elapsed);
    else if (mState == kFlyingOut)
        Fly(mFlyOutSound, mEnd, kFlownOut, elapsed);
}

void FlyWindow::Fly(bool& sound, const Vec2f& to, int arrivedState, float elapsed)
{
    // The flag is a reference to the member, so clearing it makes the sound play on the first step
    // of that flight and not on later ones.
    if (sound) {
        PlayBaseSound("flywindow");
        sound = false;
    }
    const Vec2f centre{float(mX + mWidth / 2), float(mY + mHeight / 2)};
    if (FlyStep(centre, to, elapsed))
        mState = arrivedState;
}

bool FlyWindow::FlyStep(const Vec2f& from, const Vec2f& to, float elapsed)
{
    const Vec2f toTarget{to.x - from.x, to.y - from.y};
    const Vec2f direction = toTarget.Normalized(); // a zero vector stays zero
    const float step = float(mSpeed) * elapsed;
    const Vec2f candidate{from.x + direction.x * step, from.y + direction.y * step};
    const Vec2f toCandidate{candidate.x - from.x, candidate.y - from.y};
    auto squared = [](const Vec2f& v) { return v.x * v.x + v.y * v.y; };
    // Comparing squared lengths avoids square roots and stops the window from overshooting. With
    // speed 10 and elapsed 1, going from (400, -300) to (400, 300), the first step compares 360000
    // with 100 and moves to (400, -290); at (400, 290) both are 100, so the 60th step lands on the
    // target. A window already there arrives at once, as 0 <= 0.
    if (squared(toTarget) <= squared(toCandidate)) {
        MoveCentreTo(to);
        return true;
    }
    MoveCentreTo(candidate);
    return false;
}

void FlyWindow::KeyUp(int keyCode)
{
    if (keyCode == kKeyF6 && mLayout != nullptr)
        mLayout->SavePositions();
}

} // namespace Mivo
