/*
 * Plays a cut-scene as a state machine on `mPhase`. Update moves it on by counts, UpdateSmooth
 * when a slide arrives, and the presenter's reports or the skip button do the rest; drawing and
 * mouse movement only read it. Pictures must be loaded before the start positions and speeds are
 * set, because these come from the picture widths. OnHide frees what a showing loaded, and the
 * destructor runs it once more.
 */
#include "game/shell/ComicCutScene.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"
#include "library/Sound.h"

namespace Mivo {

namespace {

constexpr const char* kBubblePicture = "images/comix/circle";
constexpr const char* kPhonePicture = "images/comix/phone";

int PictureWidth(const Sprite& sprite) { return sprite.mImage != nullptr ? sprite.mImage->GetWidth() : 0; }

void LoadPicture(Sprite& sprite, const char* path)
{
    sprite.SetImage(path);
    // Slides treat x as the picture's left edge, so centring has to be off.
    sprite.mCentred = false;
    if (sprite.mImage == nullptr)
        NoteContentMiss("picture", path);
}

} // namespace

ComicCutScene::ComicCutScene(const ComicStyle& style) : GameDialog(kDialogId, false), mStyle(style)
{
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_MARK_DIRTY;
    if (!mStyle.layoutPerShowing)
        BuildLayout();
}

ComicCutScene::~ComicCutScene()
{
    // In a destructor the call reaches this class's OnHide and its empty ReleaseExtras, not a
    // derived override, so a derived comic must free its own extras itself.
    OnHide();
    mLayout.reset();
}

void ComicCutScene::BuildLayout()
{
    // The old layout empties the screen of its widgets before the new one fills it, so
    // there is only ever one "Skip".
    mLayout.reset();
    // Assignment alone would build the new layout before destroying the old one, hence the reset
    // first.
    mLayout = std::make_unique<UILayout>(mStyle.layoutPath, this);
    // The pointer belongs to the layout just built, so it is fetched again after each build.
    mSkip = mLayout->RequireWidget<Widget>("Skip");
}

float ComicCutScene::ScreenWidth() const { return gGameApp != nullptr ? float(gGameApp->mWidth) : float(mWidth); }

float ComicCutScene::PhoneStart() const
{
    const float width = float(PictureWidth(mPhone));
    return mStyle.girlFromRight ? width + ScreenWidth() : -width;
}

// For a screen 1024 wide and a girl 400 wide, coming from the right means a start at 1424 and a
// rest at 624; from the left, -400 and 0. The aunt mirrors this.
float ComicCutScene::GirlStart() const
{
    const float width = float(PictureWidth(mGirl));
    return mStyle.girlFromRight ? width + ScreenWidth() : -width;
}

float ComicCutScene::GirlRest() const
{
    return mStyle.girlFromRight ? ScreenWidth() - float(PictureWidth(mGirl)) : 0;
}

float ComicCutScene::AuntStart() const
{
    const float width = float(PictureWidth(mAunt));
    return mStyle.girlFromRight ? -width : width + ScreenWidth();
}

float ComicCutScene::AuntRest() const
{
    return mStyle.girlFromRight ? 0 : ScreenWidth() - float(PictureWidth(mAunt));
}

bool ComicCutScene::OnAuntSide(int x) const
{
    const int half = int(ScreenWidth()) / 2;
    return mStyle.girlFromRight ? x < half : x > half;
}

void ComicCutScene::OnBeforeShow()
{
    if (mStyle.layoutPerShowing) {
        BuildLayout();
        LoadShowing();
    }
}

void ComicCutScene::LoadShowing()
{
    LoadPicture(mGirl, mStyle.girlPicture);
    LoadPicture(mAunt, mStyle.auntPicture);
    LoadPicture(mBubble, kBubblePicture);
    mPresenter = std::make_unique<PagePresenter>(mStyle.scriptPath, this);
    // The presenter takes the bubble's image, so the bubble is loaded before it, and OnHide drops
    // the presenter before releasing the picture.
    mPresenter->mBubbleImage = mBubble.mImage;
    LoadExtras();
}

void ComicCutScene::OnShow()
{
    if (!mStyle.layoutPerShowing)
        LoadShowing();
    mGirlMurmur = mAuntMurmur = 0;
    mCounter = 0;
    mPhase = 0;
    mFadeAlpha = 0;
    mGirl.mX = GirlStart();
    mAunt.mX = AuntStart();
    mGirl.mY = mAunt.mY = 0;
    LoadPicture(mPhone, kPhonePicture);
    mPhone.SetAlpha(255);
    mPhone.mX = PhoneStart();
    mPhone.mY = kPhoneY;
    // One speed serves whichever sprite is sliding: the phone and the girl use this one, until
    // OnTextDone sets the aunt's. A girl 400 wide gives 8 per step.
    mSlideSpeed = float(PictureWidth(mGirl)) * kGirlSpeedFactor;
    if (mSkip != nullptr)
        mSkip->SetVisible(true);
    if (gGameApp != nullptr)
        gGameApp->PlaySoundByName("cellphone", true);
}

void ComicCutScene::OnHide()
{
    if (Sound::IsEnabled()) {
        StopMurmur(mGirlMurmur);
        StopMurmur(mAuntMurmur);
    }
    mPhone.ReleaseImage();
    mPresenter.reset();
    mGirl.ReleaseImage();
    mAunt.ReleaseImage();
    mBubble.ReleaseImage();
    ReleaseExtras();
}

void ComicCutScene::Update()
{
    ++mCounter;
    bool ended = false;
    if ((mPhase == 1 || mPhase == 3 || mPhase == 5) && mPresenter != nullptr)
        mPresenter->Tick();
    if (mPhase == 1) {
        // With a start of 60 and a length of 40, counter 80 gives 255 - 20 * 255 / 40 = 127.5.
        if (mCounter > mStyle.phoneFadeStart)
            mPhone.SetAlpha(255.0f - float(mCounter - mStyle.phoneFadeStart) * 255.0f / float(mStyle.phoneFadeLength));
        if (mCounter >= kPhoneUpdates) {
            mGirl.mX = GirlStart();
            mPhase = 2;
        }
    }
    UpdateExtras();
    if (mPhase == 6) {
        mFadeAlpha += kFadeStep;
        // Starting from 0 in steps of 2, the fade passes 255 in its 128th update.
        if (mFadeAlpha > 255) {
            mFadeAlpha = 255;
            ended = true;
        }
    }
    // In refresh rate mode this call is left out, so the slides depend on UpdateSmooth being
    // called from elsewhere with its own elapsed time.
    if (gMivoAppBase == nullptr || !gMivoAppBase->mRefreshRateMode)
        UpdateSmooth(1.0f);
    // Last: the switch hides this screen, which frees the presenter and the pictures.
    if (ended && gGameApp != nullptr)
        gGameApp->SwitchScreen(mStyle.endTransition);
}

// The side of `stop` on which the sprite stands gives the direction, and reaching or passing it
// counts as arrival. From x 10 to stop 0 with step 8 it goes to 2, then -6, and arrives; `snap`
// then sets 0, otherwise it rests at -6.
bool ComicCutScene::Slide(Sprite& sprite, float stop, bool snap, float elapsed)
{
    const float step = elapsed * mSlideSpeed;
    if (sprite.mX > stop) {
        sprite.mX -= step;
        if (sprite.mX > stop)
            return false;
    } else if (sprite.mX < stop) {
        sprite.mX += step;
        if (sprite.mX < stop)
            return false;
    }
    if (snap)
        sprite.mX = stop;
    return true;
}

void ComicCutScene::UpdateSmooth(float elapsed)
{
    if (mPhase == 0 && Slide(mPhone, mStyle.phoneStop, mStyle.snapPhone, elapsed)) {
        mPhase = 1;
        // Phase 1 measures the phone's fade and its own length from this zero.
        mCounter = 0;
    } else if (mPhase == 2 && Slide(mGirl, GirlRest(), true, elapsed)) {
        mPhase = 3;
        OnGirlArrived();
    } else if (mPhase == 4 && Slide(mAunt, AuntRest(), true, elapsed)) {
        mPhase = 5;
        OnAuntArrived();
    }
}

void ComicCutScene::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, 0, mWidth, mHeight);
    // After an early Skip the characters are drawn too, but one who has not slid in yet still
    // stands beyond the screen's edge.
    if (mPhase >= 2) {
        mGirl.Draw(*g, 255);
        DrawOverGirl(*g);
    }
    if (mPhase >= 4) {
        mAunt.Draw(*g, 255);
        DrawOverAunt(*g);
    }
    if (mPhase == 0 || mPhase == 1)
        mPhone.Draw(*g, 255);
    if (mPhase == 5 || mPhase == 6)
        DrawAuntExtras(*g);
    if ((mPhase == 1 || mPhase == 3 || mPhase == 5) && mPresenter != nullptr)
        mPresenter->Draw(*g);
    // Drawn last so that the black covers everything else on the screen.
    if (mPhase == 6) {
        g->SetColor(Color(0, 0, 0, int(mFadeAlpha)));
        g->FillRect(0, 0, mWidth, mHeight);
    }
}

void ComicCutScene::MouseMove(int x, int y)
{
    (void)y;
    if (OnAuntSide(x)) {
        // The phase test keeps a character silent until she is on her way in. A handle other than
        // 0 stops the murmur from restarting with each movement on the same side; crossing to the
        // other side clears it, so it can play again on return.
        if (mPhase >= 4 && mAuntMurmur == 0)
            PlayMurmur(mAuntMurmur, mGirlMurmur, mStyle.auntMurmur);
    } else if (mPhase >= 2 && mGirlMurmur == 0) {
        PlayMurmur(mGirlMurmur, mAuntMurmur, mStyle.girlMurmur);
    }
}

void ComicCutScene::PlayMurmur(int& play, int& stop, const char* wave)
{
    play = Sound::PlayWave("noisesound", wave);
    StopMurmur(stop);
}

void ComicCutScene::StopMurmur(int& handle)
{
    Sound::Stop(handle, kMurmurFadeMs, true);
    // The zero marks the murmur as stopped, which lets MouseMove start it again.
    handle = 0;
}

void ComicCutScene::MouseDown(int x, int y, int clickCount)
{
    (void)x, (void)y, (void)clickCount;
    if (mPresenter != nullptr)
        mPresenter->ShowWholeText();
}

void ComicCutScene::OnButtonClicked(int id)
{
    if (id != kSkipButton)
        return;
    if (gGameApp != nullptr)
        gGameApp->PlaySoundByName("MouseDown", true);
    StartFade();
}

void ComicCutScene::StartFade()
{
    // Hiding the button prevents a second press, which would set the fade back to 0.
    if (mSkip != nullptr)
        mSkip->SetVisible(false);
    mPhase = 6;
    mFadeAlpha = 0;
}

void ComicCutScene::OnPagesDone() { StartFade(); }

void ComicCutScene::OnTextDone(int index)
{
    // A report during the fade must not pull the phase back to 4. Before that, text 1 of a later
    // page sends the aunt in again from her start.
    if (index == 1 && mPhase != 6) {
        mAunt.mX = AuntStart();
        mSlideSpeed = float(PictureWidth(mAunt)) * kAuntSpeedFactor;
        mPhase = 4;
    }
    // Comics get the report for each text, whether or not it moved the phase.
    OnExtraTextDone(index);
}

} // namespace Mivo
