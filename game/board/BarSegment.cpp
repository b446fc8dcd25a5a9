/*
 * Turns a value into a filled length of a picture and slides that value toward a target.
 * `SetValue` sets the target and the step's sign, `Update` moves the value, and `ComputeFill`
 * derives length, source part and screen position from it. Both `Draw` and `StartEndEffect` call
 * `ComputeFill` first, so they follow the current value without any order between them and
 * `Update`.
 */
#include "game/board/BarSegment.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectBandFlash.h"

#include <cmath>

namespace Mivo {

namespace {

std::unique_ptr<Effect> MakeBandFlash(int x, int y, const Rect& drawRect)
{
    return std::make_unique<EffectBandFlash>(x, y, drawRect);
}

BarSegment::EndEffectMaker gEndEffectMaker = &MakeBandFlash;

} // namespace

void BarSegment::SetEndEffectMaker(EndEffectMaker maker)
{
    // One maker serves every bar. It is never left null, because `StartEndEffect` calls it without
    // a test.
    gEndEffectMaker = maker != nullptr ? maker : &MakeBandFlash;
}

BarSegment::BarSegment()
{
    BarSprite.mCentred = false;
}

// Defined here because the header only declares `Effect`, and `unique_ptr` needs the complete type
// to delete it.
BarSegment::~BarSegment() = default;

void BarSegment::SetImage(Image* image, const Rect& source)
{
    BarSprite.SetImagePtr(image);
    if (source.mWidth != 0) {
        SourceRect = source;
    } else if (BarSprite.mSourceRect.mWidth != 0) {
        SourceRect = Rect(0, 0, BarSprite.mSourceRect.mWidth, BarSprite.mSourceRect.mHeight);
    } else {
        SourceRect = image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect();
    }
}

void BarSegment::SetValue(float value, bool immediately)
{
    if (immediately) {
        // With value and target equal, `Update` has nothing to move, so the listener is not told
        // of an immediate change.
        Value = Target = value;
        return;
    }
    if (value == Value) {
        Target = Value = value;
        Step = 0;
        return;
    }
    Step = value <= Value ? -std::fabs(Step) : std::fabs(Step);
    Target = value;
}

void BarSegment::Update()
{
    if (Value != Target) {
        Value += Step;
        // The step's sign decides which side counts as past the target: value 9, step 2 and target
        // 10 give 11, cut back to 10. A step of 0 passes neither test, so the value stays where it
        // is.
        if ((Step > 0 && Value >= Target) || (Step < 0 && Value <= Target)) {
            Value = Target;
            if (Listener)
                Listener->OnSegmentReached(this);
        }
    }
    if (EndEffect)
        EndEffect->Update();
}

void BarSegment::UpdateEndEffect(float step)
{
    if (!EndEffect)
        return;
    EndEffect->UpdateSmooth(step);
    if (EndEffect->IsDone())
        EndEffect.reset();
}

void BarSegment::ComputeFill(float& x, float& y)
{
    const int size = Vertical ? SourceRect.mHeight : SourceRect.mWidth;
    // A maximum of 0 is a goal already met: a full bar. A negative value and NaN give no
    // fill, a value above the maximum a full one, without converting an out-of-range float.
    const float fill = Maximum != 0 ? Value / Maximum * float(size) : float(size);
    // A value of 30 with a maximum of 120 on a 200-pixel bar fills 50 pixels. The fraction is cut
    // off, so less than one pixel counts as empty.
    FillLength = fill > 0 ? (fill < float(size) ? int(fill) : size) : 0;
    x = X;
    if (FillLength <= 0) {
        y = Y;
        DrawRect = Rect(SourceRect.mX, SourceRect.mY, 0, 0);
    } else if (Vertical) {
        // The top moves down by the unfilled part to keep the bottom edge fixed: 50 of 200 pixels
        // start 150 lower.
        y = Y + OffsetY + float(size - FillLength);
        DrawRect = Rect(SourceRect.mX, size - FillLength, SourceRect.mWidth, FillLength);
    } else {
        y = Y + OffsetY;
        DrawRect = Rect(SourceRect.mX, SourceRect.mY, FillLength, SourceRect.mHeight);
    }
}

void BarSegment::StartEndEffect()
{
    float x = 0;
    float y = 0;
    ComputeFill(x, y);
    EndEffect.reset();
    if (FillLength > 0)
        EndEffect = gEndEffectMaker(int(x), int(y), DrawRect);
}

void BarSegment::Draw(Graphics& g)
{
    float x = 0;
    float y = 0;
    ComputeFill(x, y);
    if (FillLength <= 0)
        return;
    BarSprite.mSourceRect = DrawRect;
    BarSprite.mX = x;
    BarSprite.mY = y;
    BarSprite.mCentred = false;
    BarSprite.mSmooth = false;
    BarSprite.Draw(g, 255);
    if (EndEffect)
        EndEffect->Draw(g);
}

} // namespace Mivo
