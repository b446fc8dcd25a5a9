#pragma once
// The pulse the board's pointing arrows share: a picture centred between two cells that
// grows and shrinks by 10 % along the line between them. Main thread only.

#include "framework/common/PlaneTransform.h"

namespace Mivo {

class Graphics;
class Image;

struct ArrowPulse {
    // Centred between (x1, y1) and (x2, y2); pulses in height when x1 = x2, else in width.
    ArrowPulse(int x1, int y1, int x2, int y2);

    // One step of the pulse (the step turns at a scale of 1.1 and 0.9), then the transform
    // is rebuilt: scaled, then moved to the centre.
    void Step();
    // The picture under the transform; the sub-pixel form when the display renders in 3D.
    void Draw(Graphics& g, Image* image);
    bool IsVertical() const { return PulseAxis == 1; }

    float CentreX;
    float CentreY;
    PlaneTransform Transform;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    int PulseAxis; // 0 x, 1 y
    float PulseStep = 0.005f;
};

} // namespace Mivo
