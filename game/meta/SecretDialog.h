#pragma once
// The secret dialog: a board has uncovered a part of the current secret picture. The window
// flies in ("UI/Secret.txt", a modal `FlyWindow`), shows the picture's frame with the parts
// found so far, and flies the new part from the board point where it was found to its place
// in the picture, spinning and glowing; a completed picture becomes the finished map with a
// burst of sparks. A dog in the screen's corner blinks and barks now and then. It changes
// nothing in the profile: the board has counted the part already.
//
//   phase 0 flying out: the part grows, glow A pulses          -> half way: 1
//   phase 1 flying in: the part shrinks to size, the glows fade -> at its place: its glow
//           blinks; 4 (placed), or for the last part 2
//   phase 2 completing: 100 updates -> 3 complete: "postcartcomplete", finished picture
//           and sparks
//   button 1, at any time: reports (dialog id, 1) to the listener, which closes the window
//
// The flight starts from the board point (moved 25 right and 25 down when it is within 50
// pixels of its place) once the window rests: every move of the window resets the flyer to
// it. The picture, the parts and the dog are placed in screen coordinates; the layout's
// "Text" (where the `IMAGE_SECRETPART_TEXT` heading goes) and "DogEye" points in the
// window's. A bark ("puppy" or "puppy2", by the parity of a `CRand` draw) every 500 updates.
//
// Ownership: the dialog owns its sprites, glow picture and effects; the secret map belongs
// to the catalogue; the application owns the dialog. Main thread only.

#include "game/effects/AnimSprite.h"
#include "game/effects/EffectBlinkImage.h"
#include "game/effects/ParticleSystem_t.h"
#include "game/effects/Sprite.h"
#include "game/effects/Vec2f.h"
#include "game/shell/BlinkSprite.h"
#include "game/shell/FlyWindow.h"

#include <memory>
#include <vector>

namespace Mivo {

struct SecretMapInfo;

class SecretDialog : public FlyWindow {
public:
    enum Phase { kFlyingOut = 0, kFlyingIn = 1, kCompleting = 2, kComplete = 3, kPlaced = 4 };
    static constexpr int kBarkInterval = 500;
    static constexpr int kCompleteDelay = 100;

    // `foundCount` parts of `map` found, the new one last (lowered to the number of parts);
    // the new part was uncovered at screen point (x, y).
    SecretDialog(int foundCount, const SecretMapInfo& map, int x, int y);
    ~SecretDialog() override;

    void Update() override;
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    using FlyWindow::Resize;
    // Button 1 reports at once; every button sounds "MouseDown".
    void OnButtonClicked(int id) override;

    // The number of part sprites drawn now.
    int VisibleParts() const;

    const SecretMapInfo* mMap = nullptr;
    std::vector<std::unique_ptr<Sprite>> mPartSprites;
    Sprite mFrameSprite;
    std::unique_ptr<Sprite> mMapSprite;
    int mFoundCount = 0;
    bool mComplete = false;
    Vec2f mStart;    // the board point
    Vec2f mFlyStart; // where the flight starts: the board point, or 25 right and down of it
    Vec2f mTarget;
    float mDistance = 0;
    float mStep = 0;
    float mSpin = 0;
    // The flying part ("data/empty.anim", drawing the part's picture) and its two glows
    // ("data/empty1.anim", drawing `IMAGE_GLOW`), each turning and scaling about its centre.
    AnimSprite mFlyer;
    AnimSprite mGlowA;
    AnimSprite mGlowB;
    Sprite mDog;
    BlinkSprite mDogEye;
    Sprite mText;
    std::unique_ptr<Image> mPartGlowImage;
    Vec2f mPartGlowOffset;
    std::unique_ptr<EffectBlinkImage> mGlowBlink;
    std::unique_ptr<ParticleSystem_t> mMapBurst;
    int mPhase = kFlyingOut;
    float mPulse = 0.2f;
    int mCompleteCounter = 0;
    int mIdleCounter = 0;

private:
    void PlacePart(Sprite& sprite, int part) const;
    void PlaceFlight(const Vec2f& p);
    void StepFlight();
    void ArriveAtTarget();
    void DrawPicture(Graphics& g);
};

} // namespace Mivo
