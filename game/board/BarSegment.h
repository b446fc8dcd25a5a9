#pragma once
// A head-up-display bar: one value shown as a partly filled picture that slides toward a new
// value step by step, with an optional glowing effect at the end of the fill.
//
// The owner gives the bar its picture, position, maximum and step size, calls `Update` once
// per logic update and `UpdateEndEffect` once per frame step, and draws it. A vertical bar
// fills from the bottom of its picture upward, a horizontal one from the left. The board uses
// bars for the room and menu ratings, the level-complete dialog and the room screen as well.
//
// The bar owns its end effect; the picture belongs to the caller. Main thread only.

#include "framework/graphics/Rect.h"
#include "game/effects/Sprite.h"

#include <memory>

namespace Mivo {

class BarSegment;
class Effect;
class Graphics;
class Image;

class SegmentListener {
public:
    virtual ~SegmentListener() = default;
    // The bar's value has reached its target.
    virtual void OnSegmentReached(BarSegment* segment) = 0;
};

class BarSegment {
public:
    // Makes the glow at the end of a fill: the fill's top-left (x, y) and the part of the bar
    // picture it shows. The glow is the rating-blick band (`EffectBandFlash`) unless another
    // maker is installed; null puts the band back.
    using EndEffectMaker = std::unique_ptr<Effect> (*)(int x, int y, const Rect& drawRect);
    static void SetEndEffectMaker(EndEffectMaker maker);

    // Vertical, everything else 0, no effect, no listener.
    BarSegment();
    ~BarSegment();
    BarSegment(const BarSegment&) = delete;
    BarSegment& operator=(const BarSegment&) = delete;

    // The bar picture (not owned; may be null) and the part of it the full bar shows. An
    // empty `source` (width 0) means the whole picture, or the sprite's own rectangle size
    // when that is set.
    void SetImage(Image* image, const Rect& source);
    // Immediately: value and target both become `value`. Otherwise the target becomes
    // `value` and the step keeps its size with the sign toward it; a value equal to the one
    // shown sets the step to 0 (the owner must give it a size again).
    void SetValue(float value, bool immediately);
    // One logic update: the value moves by the step and snaps at the target, telling the
    // listener; then the end effect's update.
    void Update();
    // One frame step of the end effect, which is deleted once it has finished.
    void UpdateEndEffect(float step);
    // Sets `FillLength` (pixels, at most the full size; all of it for a maximum of 0), `DrawRect`
    // and the fill's top-left (x, y) on the screen.
    void ComputeFill(float& x, float& y);
    // Replaces the end effect with a new glow at the current fill, when there is a fill.
    void StartEndEffect();
    // The filled part of the picture, then the end effect.
    void Draw(Graphics& g);

    bool Vertical = true;
    float X = 0; // top-left on the screen
    float Y = 0;
    int FillLength = 0;
    float OffsetY = 0; // added to Y when drawing
    float Step = 0;    // value change per update; its sign points toward the target
    float Maximum = 0; // the value that fills the bar
    float Value = 0;   // shown
    float Target = 0;
    Sprite BarSprite;
    Rect SourceRect;
    std::unique_ptr<Effect> EndEffect;
    Rect DrawRect;
    SegmentListener* Listener = nullptr; // not owned
};

} // namespace Mivo
