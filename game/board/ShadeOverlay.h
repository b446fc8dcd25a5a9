#pragma once
// The black veil over the board while it is paused, its menu is open or a found secret is
// shown: it fades in to a maximum alpha, and out to nothing when released, after which its
// owner deletes it.
//
// Owned by the board screen, one at a time; updated once per logic update and drawn over
// every widget. Main thread only.

namespace Mivo {

class Graphics;

class ShadeOverlay {
public:
    // Fades in toward `maximum` (0..255) by 4 per update.
    explicit ShadeOverlay(float maximum = 80.0f) : mMaximum(maximum) {}

    // Fading in: up by the step while below the maximum (the last step may pass it). Fading
    // out: down by the step; finished at 0.
    void Update();
    void FadeOut() { mFadingOut = true; }
    // Black over (0, 0, width, height) at the current alpha.
    void Draw(Graphics& g, int width, int height) const;
    bool IsFinished() const { return mFinished; }

    float mAlpha = 0;
    bool mFinished = false;
    bool mFadingOut = false;
    float mMaximum;
    float mStep = 4.0f;
};

} // namespace Mivo
