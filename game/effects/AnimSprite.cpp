// The running part of `AnimSprite`: restart, ticks, the colour cycle, the transform and the
// two draw slots. Reading ".anim" files is in AnimSpriteParse.cpp.

#include "game/effects/AnimSprite.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"

#include <algorithm>
#include <cstdlib>

namespace Mivo {
namespace {

const Color kNoColor(0, 0, 0, 0);
const Color kOpaqueBlack(0, 0, 0, 255);

// Entry `i`, or the last entry for an index past the list; the list is not empty.
const Color& ColorAt(const std::vector<Color>& colors, size_t i)
{
    return colors[std::min(i, colors.size() - 1)];
}

// The colour between a and b at fraction f: hue, saturation and luminance interpolated as
// plain numbers (the hue does not wrap), the alpha straight.
Color BlendThroughHsl(const Color& a, const Color& b, float f)
{
    Color result = a;
    if (a.GetRed() != b.GetRed() || a.GetGreen() != b.GetGreen() || a.GetBlue() != b.GetBlue()) {
        const uint32_t ha = MivoAppBase::RGBToHSL(a.GetRed(), a.GetGreen(), a.GetBlue());
        const uint32_t hb = MivoAppBase::RGBToHSL(b.GetRed(), b.GetGreen(), b.GetBlue());
        auto mix = [f](uint32_t x, uint32_t y, int shift) {
            const int p = int(x >> shift & 0xFF), q = int(y >> shift & 0xFF);
            return int(float(p) + float(q - p) * f);
        };
        result = Color(int(MivoAppBase::HSLToRGB(mix(ha, hb, 0), mix(ha, hb, 8), mix(ha, hb, 16))));
    }
    result[3] = a.GetAlpha() + int(float(b.GetAlpha() - a.GetAlpha()) * f);
    return result;
}

} // namespace

AnimSprite::AnimSprite()
{
    mDone = true;
}

AnimSprite::~AnimSprite() = default;

// ---- Sheets ----

void AnimSprite::DropOwnedSheet()
{
    if (mOwnedSheet && mSheet == mOwnedSheet.get())
        mSheet = nullptr;
    mOwnedSheet.reset();
}

void AnimSprite::SetSheet(const std::string& name)
{
    DropOwnedSheet();
    mSheet = LoadImageSheet(name, true, true);
}

void AnimSprite::SetSheet(ImageSheet* sheet)
{
    DropOwnedSheet();
    mSheet = sheet;
}

void AnimSprite::CopySheet(const ImageSheet& sheet)
{
    auto copy = std::make_unique<ImageSheet>();
    copy->CopyFrom(sheet);
    DropOwnedSheet();
    mOwnedSheet = std::move(copy);
    mSheet = mOwnedSheet.get();
}

// ---- State ----

bool AnimSprite::IsStopped()
{
    return mStopped;
}

bool AnimSprite::IsPlaying()
{
    return !mDone && !mStopped;
}

void AnimSprite::SetPos(int x, int y)
{
    SetPos(float(x), float(y));
}

void AnimSprite::SetPos(float x, float y)
{
    mX = x;
    mY = y;
    UpdateTransform();
}

void AnimSprite::ResetFrames()
{
    mTotalTicks = 0;
    // A start frame past the frames would index past every key list.
    const int last = int(mFrames.size()) - 1;
    mFrameIndex = last < 0 ? 0 : std::clamp(mStartFrame, 0, last);
    mStopped = false;
    mDone = false;
    mTicksInFrame = 0;
}

void AnimSprite::Restart()
{
    ResetFrames();
    UpdateTransform();
}

void AnimSprite::Stop()
{
    mDone = true;
}

void AnimSprite::SetColor(const Color& color)
{
    if (mColors.empty())
        mColors.resize(std::max<size_t>(mFrames.size(), 1));
    std::fill(mColors.begin(), mColors.end(), color);
    mCurrentColor = color;
}

// Not copied: total ticks, angle, scale, current colour, alpha, held on last, delta angle,
// life time and layer.
void AnimSprite::CopyFrom(const AnimSprite& other)
{
    mDone = other.mDone;
    mStopped = other.mStopped;
    SetSheet(other.mSheet);
    mX = other.mX;
    mY = other.mY;
    UpdateTransform();
    mTicksInFrame = other.mTicksInFrame;
    mFrameIndex = other.mFrameIndex;
    mColors = other.mColors;
    mFrames = other.mFrames;
    mDelays = other.mDelays;
    mAngles = other.mAngles;
    mScales = other.mScales;
    mAdditive = other.mAdditive;
    mStartColor = other.mStartColor;
    mEndColor = other.mEndColor;
    mColorDelay = other.mColorDelay;
    mStartFrame = other.mStartFrame;
    mStayOnLast = other.mStayOnLast;
    mNeverEnding = other.mNeverEnding;
    mCentred = other.mCentred;
}

// ---- Ticks ----

bool AnimSprite::Update()
{
    if (StepFrames())
        UpdateTransform();
    return false;
}

bool AnimSprite::StepFrames()
{
    if (mStopped || mDone || mFrames.empty())
        return false;
    ++mTicksInFrame;
    ++mTotalTicks;
    if (mLifeTime != 0 && float(mTotalTicks) >= mLifeTime) {
        mDone = true;
        return false;
    }
    const size_t index = size_t(mFrameIndex);
    if (index >= mDelays.size() || mTicksInFrame >= mDelays[index]) {
        mTicksInFrame = 0;
        if (size_t(++mFrameIndex) >= mFrames.size()) {
            mFrameIndex = int(mFrames.size()) - 1;
            if (mStayOnLast) {
                mDone = false;
                mHeldOnLast = true;
            } else if (!mNeverEnding) {
                mDone = true;
            } else {
                mFrameIndex = 0;
            }
        }
    }
    if (!mDone)
        UpdateColor();
    return true;
}

// The cycle needs colours[k + 1] and a half period of at least one tick; shorter delays
// leave the colour as it is.
void AnimSprite::UpdateColor()
{
    const bool cycling = mColorDelay != 0 && mStartColor != kOpaqueBlack;
    if (cycling) {
        if (mHeldOnLast || mColorDelay < 2 || mColors.empty())
            return;
        const int period = mColorDelay, half = period / 2;
        const int k = mTotalTicks % period / half;
        const float f = float(mTotalTicks % half) / (float(period) * 0.5f);
        mCurrentColor = BlendThroughHsl(ColorAt(mColors, size_t(k)), ColorAt(mColors, size_t(k) + 1), f);
    } else if (!mColors.empty()) {
        mCurrentColor = ColorAt(mColors, size_t(mFrameIndex));
    }
}

int AnimSprite::InterpolationDelay(size_t i) const
{
    return i < mDelays.size() ? std::max(mDelays[i], 1) : 1;
}

void AnimSprite::UpdateTransform()
{
    if (mDone)
        return;
    mTransform.Reset();
    // Keys belong to frames: without frames there is nothing to interpolate between.
    const size_t i = size_t(mFrameIndex);
    const size_t frames = mFrames.size();
    const float ticks = float(mTicksInFrame);
    const float delay = float(InterpolationDelay(i));
    if (frames != 0 && mScales.size() > 1 && i < mScales.size()) {
        const float next = mScales[(i + 1) % mScales.size()];
        mScale = mScales[i] + (next - mScales[i]) / delay * ticks;
    }
    if (mScale != 1)
        mTransform.Scale(mScale, mScale);
    if (frames != 0 && mAngles.size() > 1) {
        // The continuous step counts a turn as 360 although the angle is in radians.
        const float step = 360.0f / float(frames) / delay / float(std::abs(mDeltaAngle));
        if (mDeltaAngle >= 1)
            mAngle += step;
        else if (mDeltaAngle <= -1)
            mAngle -= step;
        else if (i < mAngles.size())
            mAngle = mAngles[i] + (mAngles[(i + 1) % frames] - mAngles[i]) / delay * ticks;
    }
    if (mAngle != 0)
        mTransform.Rotate(mAngle);
    mTransform.Translate(mX, mY);
}

// ---- Drawing ----

void AnimSprite::Draw(Graphics& g)
{
    DrawCell(g, false);
}

void AnimSprite::DrawOver(Graphics& g)
{
    DrawCell(g, true);
}

void AnimSprite::DrawCell(Graphics& g, bool transformed)
{
    if (!mSheet || mDone)
        return;
    // The frame's cell goes into the sheet itself, shared or not.
    if (!mFrames.empty() && !mSheet->SetActiveCell(mFrames[size_t(mFrameIndex) % mFrames.size()]))
        return;
    g.PushState();
    g.SetDrawMode(mAdditive ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
    if (mCurrentColor == kNoColor && mAlpha == 255) {
        g.SetTintImages(false);
    } else {
        g.SetTintImages(true);
        if (mCurrentColor == kNoColor)
            g.SetColor(Color(255, 255, 255, int(mAlpha)));
        else
            g.SetColor(Color(mCurrentColor.GetRed(), mCurrentColor.GetGreen(), mCurrentColor.GetBlue(),
                             int(float(mCurrentColor.GetAlpha()) * mAlpha / 255)));
    }
    if (transformed)
        mSheet->DrawTransformed(g, mTransform);
    else
        mSheet->Draw(g, mX, mY, mCentred);
    g.SetTintImages(false);
    g.PopState();
}

} // namespace Mivo
