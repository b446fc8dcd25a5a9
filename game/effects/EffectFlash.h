#pragma once
// A flash in a chip's colour at a point on the board: one of four particle scenes.
// Ownership: the scene is owned. Threads: main thread only.

#include "game/effects/EffectScene_t.h"

namespace Mivo {

class EffectFlash : public Effect {
public:
    // Chip colour 2 blue, 3 red, 4 green, any other yellow.
    EffectFlash(int chipColor, int x, int y);
    void Draw(Graphics& g) override;
    // Done with the scene.
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    EffectScene_t mScene;
};

} // namespace Mivo
