#pragma once
// A picture card that turns over to show a second picture: it narrows to nothing while it
// grows a little taller, swaps faces, and widens again. Postcards and the picture puzzle use
// it.
//
// A turn takes 60 ticks of `Update`: 30 narrowing (the card grows 5 % taller) and 30 widening
// with the other face. The listener hears `OnEffectEvent` when a turn starts (at
// construction and at every `FlipBack`) and `OnEffectDone` when it ends.
//
// Ownership: the three pictures and the listener belong to the caller and must outlive the
// card. Not an `Effect`. Threads: main thread only.

#include "framework/common/PlaneTransform.h"

namespace Mivo {

class EffectListener;
class Graphics;
class Image;

class ImageFlipper {
public:
    enum State { Shrinking = 0, Growing = 1, Still = 2 };

    // Shows `front`, centred on (x, y), and starts turning to `back` at once. `shadow` (may be
    // null for a grey rectangle) is drawn under the card; `listener` may be null.
    ImageFlipper(Image* front, Image* back, Image* shadow, float x, float y, EffectListener* listener);

    // One tick of the turn; nothing once still.
    void Update();
    // Swaps the faces and turns the card back to the other one.
    void FlipBack();
    // The shadow at (x + 10, y + 10), then the card; both on the float path in every mode.
    void Draw(Graphics& g);
    // Whether (px, py) lies on the unscaled current face.
    bool HitTest(int px, int py) const;

    EffectListener* mListener;
    float mX;
    float mY;
    Image* mShadowImage;
    Image* mFrontImage;
    Image* mBackImage;
    Image* mCurrentImage;
    PlaneTransform mTransform;
    float mXScale = 1;
    float mYScale = 1;
    float mXStep = 1.0f / 30;
    float mYStep = 1.0f / 600;
    int mState = Shrinking;

private:
    // The transform of the current scales at (x, y).
    void RebuildTransform();
};

} // namespace Mivo
