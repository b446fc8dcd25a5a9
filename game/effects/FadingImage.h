#pragma once
// A placed picture whose alpha steps toward a target: logos and menus fade their pictures
// in and out with it, and effects use it for labels and locks.
//
// The owner calls `Step` once per tick until it returns true, and `Draw` with an alpha factor
// of its own (0..255). Not an `Effect`: the owner drives it from its own update and draw.
// Ownership as `PictureHolder`. Threads: main thread only.

#include "game/effects/PictureHolder.h"

namespace Mivo {

class FadingImage : public PictureHolder {
public:
    // Moves the alpha by the step, clamped at the target in the step's direction; true when
    // the alpha equals the target (a step of 0 only compares).
    bool Step();
    // Nothing without a picture or at alpha 0 or below. Otherwise the picture at (x, y),
    // tinted white with alpha (int)(trunc(alpha) x factor / 255). The context's tint flag is
    // restored; its colour is left as set.
    void Draw(Graphics& g, float factor);

    // (x, y) is the centre of the picture (or of its source rectangle), not its corner.
    bool mCentred = false;
    float mX = 0;
    float mY = 0;
    // In 3D mode draw at the float position; otherwise (and always in software) truncated.
    bool mSmooth = true;
    float mAlpha = 0;
    float mTarget = 255;
    // Alpha change per `Step`; negative to fade out.
    float mStep = 0.01f;
};

} // namespace Mivo
