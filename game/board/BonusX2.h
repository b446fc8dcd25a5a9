#pragma once
// The X2 bonus (kind 7, "X2", settings key "X2"): instant; the board doubles every score for
// the next 3000 updates. When charged a particle scene plays over the icon. Its uses are not
// counted. Threads: main thread only.

#include "game/board/Bonus.h"

#include <memory>

namespace Mivo {

class EffectScene_t;

class BonusX2 : public Bonus {
public:
    // Sized to its icon.
    BonusX2();
    ~BonusX2() override;

    // The base, then the scene.
    void Draw(Graphics& g) override;
    void UpdateSmooth(float frameTime) override;
    // The base, then the scene, which goes when done.
    void Update() override;
    void StartCharging() override;
    void Use(int x, int y) override;
    // "particles/x2.ini" at (x + 13, y + 11).
    void OnCharged() override;

    std::unique_ptr<EffectScene_t> mScene;
};

} // namespace Mivo
