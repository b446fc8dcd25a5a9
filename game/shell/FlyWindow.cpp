#include "game/shell/FlyWindow.h"

#include "framework/common/Strings.h"
#include "framework/images/Image.h"
#include "game/shell/GameApp.h"
#include "game/shell/IniFile.h"
#include "game/shell/UILayout.h"

#include <cmath>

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
    Resize(position);
    mRest = {float(position.mX), float(position.mY)};

    mImageName = ReadString(main, "Image");
    LayoutImage frame;
    LoadImageRef(frame, mImageName, "");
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
    mLayout.reset();
    mLayout = std::make_unique<UILayout>(layoutPath, this);
    mState = kFlyingIn;
    MoveCentreTo(mBegin);
}

void FlyWindow::MoveCentreTo(const FlyPoint& centre)
{
    Move(int(centre.mX) - mWidth / 2, int(centre.mY) - mHeight / 2);
}

void FlyWindow::OnButtonClicked(int id)
{
    if (id == -1)
        return;
    PlayBaseSound("MouseDown");
    mPendingResult = id;
    mState = kFlyingOut;
}

void FlyWindow::Update()
{
    if (mState == kFlownOut && mResult == kNoResult) {
        mResult = mPendingResult;
        if (mDialogListener != nullptr)
            mDialogListener->OnDialogButtonClicked(mId, mResult);
    }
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

void FlyWindow::Fly(bool& sound, const FlyPoint& to, int arrivedState, float elapsed)
{
    if (sound) {
        PlayBaseSound("flywindow");
        sound = false;
    }
    const FlyPoint centre{float(mX + mWidth / 2), float(mY + mHeight / 2)};
    if (FlyStep(centre, to, elapsed))
        mState = arrivedState;
}

bool FlyWindow::FlyStep(const FlyPoint& from, const FlyPoint& to, float elapsed)
{
    const float dx = to.mX - from.mX;
    const float dy = to.mY - from.mY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero vector stays zero.
    const float nx = length > 0 ? dx / length : 0;
    const float ny = length > 0 ? dy / length : 0;
    const float step = float(mSpeed) * elapsed;
    const FlyPoint candidate{from.mX + nx * step, from.mY + ny * step};
    const float toTarget = dx * dx + dy * dy;
    const float toCandidate = (candidate.mX - from.mX) * (candidate.mX - from.mX) +
                              (candidate.mY - from.mY) * (candidate.mY - from.mY);
    if (toTarget <= toCandidate) {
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
