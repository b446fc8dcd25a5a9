/*
 * Plays a list of pictures as a small state machine driven by updates. The constructor turns the
 * list file into entries; Update then steps the fade and, when the alpha meets its target, goes
 * from fading in to holding or from fading out to pausing. Next picks the following entry or hands
 * over to the application, and a mouse press cuts the sequence short by moving the index past the
 * end.
 */
#include "game/shell/LogosScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/shell/GameApp.h"
#include "game/shell/IniFile.h"
#include "game/shell/UILayout.h"

#include <cstdlib>

namespace Mivo {

namespace {

constexpr int kSponsorButton = 777;
constexpr float kFadeStep = 2.55f;
// A press fades out twice as fast: 50 updates from full.
constexpr float kSkipFadeStep = 5.1f;

} // namespace

LogosScreen::LogosScreen() : GameDialog(1, false)
{
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_UPDATE | WIDGETFLAGS_MARK_DIRTY;
    ReadLogoList("logos/logos.txt");
    mLayout = std::make_unique<UILayout>("UI/logos.txt", this);
}

LogosScreen::~LogosScreen()
{
    mPicture.ReleaseImage();
    mLayout.reset();
}

void LogosScreen::ReadLogoList(const std::string& path)
{
    IniFile file;
    file.Load(path);
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        const IniSection& section = IniFile::SectionOf(it);
        const std::string delay = ReadString(section, "Delay");
        const double seconds = delay.empty() ? 1.0 : std::atof(delay.c_str());
        // The hold is counted in updates, 100 to the second: "1.5" gives 150 and a missing Delay
        // gives 100.
        mLogos.push_back({ReadString(section, "Image"), int(seconds * 100)});
    }
}

void LogosScreen::Next()
{
    ++mIndex;
    if (mIndex >= int(mLogos.size())) {
        mPicture.ReleaseImage();
        gGameApp->InitAfterLogos();
        return;
    }
    mPicture.SetImage(mLogos[size_t(mIndex)].mPath);
    mPicture.mAlpha = 0;
    mPicture.mTarget = 255;
    mPicture.mStep = kFadeStep;
    mState = kFadingIn;
}

void LogosScreen::FadeOut(float step)
{
    // A press during the fade-in jumps to full brightness first, so the fade-out takes its full
    // length whenever it starts.
    mPicture.mAlpha = 255;
    mPicture.mTarget = 0;
    mPicture.mStep = -step;
    mState = kFadingOut;
}

void LogosScreen::Update()
{
    GameDialog::Update();
    if (mState == kNotStarted) {
        Next();
        // The list may have been empty: the application has taken over.
        if (mState == kNotStarted)
            return;
    }
    mPicture.Step();
    if (mPicture.mAlpha == mPicture.mTarget && (mState == kFadingIn || mState == kFadingOut)) {
        mState = mState == kFadingIn ? kHolding : kPausing;
        mCounter = 0;
    }
    if (mState == kHolding && ++mCounter == mLogos[size_t(mIndex)].mHoldTime) {
        FadeOut(kFadeStep);
    } else if (mState == kPausing) {
        ++mCounter;
        if (mCounter >= kPauseUpdates || mIndex == int(mLogos.size()) - 1)
            Next();
    }
}

void LogosScreen::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    mPicture.Draw(*g, 255);
}

void LogosScreen::MouseDown(int x, int y, int clickCount)
{
    (void)x, (void)y, (void)clickCount;
    if (mState == kFadingOut)
        return;
    FadeOut(kSkipFadeStep);
    // With three pictures the index becomes 3, not the last index 2, so the full black pause runs
    // before Next ends the screen. The fading-out state set above keeps Update from reading mLogos
    // with it.
    mIndex = int(mLogos.size());
}

void LogosScreen::OnButtonClicked(int id)
{
    if (id == kSponsorButton)
        gGameApp->OpenSponsorLink();
}

} // namespace Mivo
