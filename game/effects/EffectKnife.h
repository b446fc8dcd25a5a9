#pragma once
// The knife bonus: a knife runs down and up four cuts across an item's picture, and each
// return releases a vertical strip of the picture that turns and falls while it fades; the
// last return releases the fifth strip too. Done when every strip is transparent.
//
// The item's picture comes through the item picture lookup (EffectField.h). Ownership: the
// knife and its current path are owned; the picture belongs to the catalogue.
// Threads: main thread only.

#include "game/effects/EffectField.h"
#include "game/effects/PathAnimSprite.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectKnife : public Effect {
public:
    // The record's first value is the item id, (x, y) the cell's centre.
    explicit EffectKnife(const ScoreRecord& record);
    // The strips, then the knife.
    void DrawOver(Graphics& g) override;
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    struct Strip {
        Rect source;
        float x = 0;
        float y = 0;
        float alpha = 255;
        float rotation = 0;
        // Per tick, and per unit of frame time for the fall.
        float alphaSpeed = 0;
        float rotationSpeed = 0;
        float fallSpeed = 0;
    };
    struct Cut {
        int x = 0;
        int top = 0;
        int bottom = 0;
    };

    Image* mPicture;
    std::vector<Strip> mStrips;
    std::vector<Cut> mCuts;
    std::unique_ptr<PathAnimSprite> mKnife;
    std::unique_ptr<TrajectoryPath> mPath;
    int mArrivals = 0;

private:
    // Sends the knife along cut `index`, down or up.
    void StartLine(int index, bool down);
    void Release(size_t strip, float rotationSpeed);
    void Arrive();
};

} // namespace Mivo
