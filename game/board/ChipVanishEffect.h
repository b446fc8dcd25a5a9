#pragma once
// The end of a cleared board: every cell of the field, chip and tile together, fades out in
// random order, at most `Batch` cells at a time, each over 10 to 20 updates. 100 updates
// after the last cell has gone the listener hears of it.
//
// Made by the board screen, which calls `Update` once per logic update and `UpdateSmooth`
// once per frame, and deletes it after `OnVanishFinished`. The field and listener are not
// owned; the pictures are the field's. Main thread only.

#include "game/effects/FadingImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {

class ChipField;
class Graphics;

class VanishListener {
public:
    virtual ~VanishListener() = default;
    virtual void OnVanishFinished() = 0;
};

struct VanishItem {
    FadingImage Tile;
    FadingImage Chip;
};

class ChipVanishEffect {
public:
    static constexpr int kIdleTicks = 100;

    // One item per active cell of the field's bounds, with or without a chip, shuffled.
    ChipVanishEffect(ChipField* field, VanishListener* listener);

    // Fades the first `Batch` items; an item whose tile is gone leaves the list.
    void Update();
    // Marks the end, and tells the listener once the idle time has passed; `step` unused.
    void UpdateSmooth(float step);
    // Last item first: tile, then chip.
    void Draw(Graphics* g);

    std::vector<std::unique_ptr<VanishItem>> Items;
    VanishListener* Listener;
    int32_t Batch = 10;
    bool Finished = false;
    int32_t IdleTicks = 0;
};

} // namespace Mivo
