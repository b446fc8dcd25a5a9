#pragma once
// A placed picture with a colour: chips, locks, menu pictures and the still frames of
// effects are drawn through it.
//
// The colour tints the picture only when its alpha is not 255; then the owner's alpha factor
// (0..255) scales that alpha. An opaque colour leaves the context untouched, so the factor has
// no effect on it. Not an `Effect`. Ownership as `PictureHolder`. Threads: main thread only.

#include "framework/graphics/Color.h"
#include "game/effects/PictureHolder.h"

namespace Mivo {

class Sprite : public PictureHolder {
public:
    // Nothing without a picture; see above for the colour.
    void Draw(Graphics& g, float factor);
    // Colour = white with alpha `alpha` truncated to int.
    void SetAlpha(float alpha);
    // x (y), plus half the source rectangle's width (height) when centred with a source
    // rectangle set.
    float GetAnchorX() const;
    float GetAnchorY() const;

    float mX = 0;
    float mY = 0;
    // (x, y) is the centre of the picture (or of its source rectangle), not its corner.
    bool mCentred = false;
    // In 3D mode draw at the float position; otherwise truncated.
    bool mSmooth = true;
    Color mColor = Color::White;
};

} // namespace Mivo
