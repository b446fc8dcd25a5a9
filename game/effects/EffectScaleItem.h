#pragma once
// Items scale in when a level starts: every active cell's item plays "data/scaleitem.anim"
// on its own copy of the item sheet ("data/item.anim", which the game caches while loading),
// each from a random tick between 2 and 99. Done, and the listener told, when every sprite
// holds its last frame. Without the item sheet cached the effect draws nothing and ends in
// its first tick.
// Ownership: the sprites are owned; the listener (may be null) is not. Threads: main thread.

#include "game/effects/AnimSprite.h"
#include "game/effects/Sprite.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectField;

class EffectScaleItem : public Effect {
public:
    // Reads the field's cells now; keeps no reference to it.
    EffectScaleItem(const EffectField& field, EffectListener* listener);
    // Each playing sprite: scaled under its transform, or at scale 1 the plain centred picture.
    void Draw(Graphics& g) override;
    bool Update() override;

    struct Item {
        std::unique_ptr<AnimSprite> sprite;
        int startTick = 0;
    };
    std::vector<Item> mItems;
    EffectListener* mListener;
    int mTickCount = 0;

private:
    Sprite mPlain;
};

} // namespace Mivo
