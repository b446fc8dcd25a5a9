/*
 * Shows a penalty amount as digits that shrink onto a point and leave a fading echo. The
 * constructor draws the amount into two pictures once; from then on the animation only rebuilds
 * transforms. Update runs the phases through Shrink and FadeEcho, which share mScale and
 * mScaleStep: Shrink ends by loading them with the echo's values. Draw picks what to show from the
 * phase, and Ok or a closing key jumps straight to the last one.
 */
#include "game/shell/PenaltyDialog.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "game/effects/ImageDrawing.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr float kShrinkUpdates = 30;
constexpr float kEchoStartScale = 0.9f;
constexpr float kEchoScaleStep = 0.021f;
// A hundred such steps use up an alpha of 255, while the scale grows from 0.9 to about 3.
constexpr float kEchoAlphaStep = 2.55f;

// The amount in `color` on a picture just large enough for it in `FONT_DEFAULT`; at least
// 1 x 1, so that a missing font leaves an empty picture rather than a size of 0.
std::unique_ptr<MemoryImage> DrawDigits(const std::wstring& text, const Color& color)
{
    Font* font = Res::FONT_DEFAULT;
    Graphics measure(nullptr);
    measure.SetFont(font);
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(std::max(1, measure.StringWidth(text)), std::max(1, font != nullptr ? font->GetHeight() : 0));
    Graphics g(image.get());
    g.SetFont(font);
    g.SetColor(color);
    if (font != nullptr)
        g.DrawString(text, 0, font->GetAscent());
    return image;
}

void DrawTransformed(Graphics& g, Image* image, const PlaneTransform& transform)
{
    if (DrawsIn3D())
        g.DrawImageTransformedSubpixel(image, transform, 0, 0);
    else
        g.DrawImageTransformed(image, transform, 0, 0);
}

// Scaling before translating keeps (x, y) unscaled; the other way round, a scale of 2 would carry
// (100, 50) to (200, 100).
void PlaceAt(PlaneTransform& transform, float scale, float x, float y)
{
    transform.Reset();
    transform.Scale(scale, scale);
    transform.Translate(x, y);
}

} // namespace

int ReadPenaltyAmount()
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    const int stage = progress != nullptr ? progress->stageIndex + 1 : 1;
    return GetSettingsFile().GetSection("Penalty").GetInt("Stage" + std::to_string(stage), PenaltyDialog::kDefaultAmount);
}

PenaltyDialog::PenaltyDialog() : FlyWindow("UI/penalty.txt", 0, true)
{
    mAmount = ReadPenaltyAmount();
    const std::wstring text = std::to_wstring(mAmount);
    mRedDigits = DrawDigits(text, Color(255, 0, 0, 255));
    mGreyDigits = DrawDigits(text, Color(127, 127, 127, 255));
    const Point dest = mLayout != nullptr ? mLayout->RequirePoint("Dest") : Point();
    mDestX = float(dest.mX);
    mDestY = float(dest.mY);
    const float width = float(mRedDigits->GetWidth());
    const float screenWidth = gGameApp != nullptr ? float(gGameApp->mWidth) : 1024.0f;
    // Digits 64 wide on a 1024 screen start at (64 + 1024) / 64 = 17, which is 1088 wide. The step
    // is 17 / 30, about 0.57, and the scale passes 1 on the 29th update. DrawDigits gives a width
    // of at least 1, so the divisor is not 0.
    mScale = (width + screenWidth) / width;
    mScaleStep = mScale / kShrinkUpdates;
}

PenaltyDialog::~PenaltyDialog() = default;

void PenaltyDialog::Update()
{
    FlyWindow::Update();
    // Only updates at rest are counted. The tests are separate, not an else chain, so a new phase
    // takes its first step in the same update; the echo's transform is thus built before Draw can
    // see kEcho.
    if (mPhase == kWaiting && mState == kResting && ++mCounter > kRestUpdates)
        mPhase = kShrinking;
    if (mPhase == kShrinking)
        Shrink();
    if (mPhase == kEcho)
        FadeEcho();
}

void PenaltyDialog::Shrink()
{
    mScale -= mScaleStep;
    const bool landed = mScale <= 1;
    if (landed) {
        mScale = 1;
        mPhase = kEcho;
        if (gGameApp != nullptr)
            gGameApp->PlaySoundByName("PenaltyDone", true);
    }
    // Has to come before mScale is reused for the echo below.
    PlaceAt(mRedTransform, mScale, mDestX, mDestY);
    mRedBuilt = true;
    if (landed) {
        mEchoAlpha = 255;
        mScale = kEchoStartScale;
        mScaleStep = kEchoScaleStep;
        mAlphaStep = kEchoAlphaStep;
    }
}

void PenaltyDialog::FadeEcho()
{
    mEchoAlpha -= mAlphaStep;
    if (mEchoAlpha < 0) {
        mEchoAlpha = 0;
        mPhase = kDone;
    }
    mScale += mScaleStep;
    PlaceAt(mEchoTransform, mScale, mDestX, mDestY);
}

void PenaltyDialog::Draw(Graphics* g)
{
    g->PushState();
    // The digits start far larger than the window: the whole screen is theirs.
    const int screenWidth = gGameApp != nullptr ? gGameApp->mWidth : 1024;
    const int screenHeight = gGameApp != nullptr ? gGameApp->mHeight : 768;
    // Coordinates are relative to the window, so a window at (200, 150) needs a clip starting at
    // (-200, -150) to reach the screen's corner.
    g->SetClipRect(-mX, -mY, screenWidth, screenHeight);
    Dialog::Draw(g);
    if (mPhase == kEcho) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, int(mEchoAlpha)));
        DrawTransformed(*g, mGreyDigits.get(), mEchoTransform);
        g->SetTintImages(false);
    }
    if (mRedBuilt && (mPhase == kShrinking || mPhase == kEcho || mPhase == kDone))
        DrawTransformed(*g, mRedDigits.get(), mRedTransform);
    g->PopState();
}

void PenaltyDialog::OnButtonClicked(int id)
{
    if (gGameApp != nullptr)
        gGameApp->PlaySoundByName("MouseDown", true);
    if (id != kOkButton)
        return;
    // Stops the animation: the grey copy disappears at once, and the red digits stay only if their
    // transform was built.
    mPhase = kDone;
    mPendingResult = kOkButton;
    mState = kFlyingOut;
}

void PenaltyDialog::KeyUp(int keyCode)
{
    FlyWindow::KeyUp(keyCode);
    // Going through the button handler gives the keys the click sound and the same way of closing.
    if (keyCode == platform::VK_ESCAPE || keyCode == platform::VK_RETURN)
        OnButtonClicked(kOkButton);
}

} // namespace Mivo
