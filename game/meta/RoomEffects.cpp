/*
 * Builds each effect and hands it over as the sole owner's pointer, without starting it or adding
 * it to a list.
 */
#include "game/meta/RoomEffects.h"

#include "game/effects/EffectRatingStar.h"
#include "game/effects/EffectScene_t.h"

namespace Mivo {

RoomEffects& RoomEffects::Default()
{
    // Created on the first call and shared by all later callers.
    static RoomEffects effects;
    return effects;
}

std::unique_ptr<Effect> RoomEffects::MakeRatingStar(Point from, Point to, EffectListener* listener)
{
    return std::make_unique<EffectRatingStar>(from.mX, from.mY, to.mX, to.mY, listener);
}

std::unique_ptr<Effect> RoomEffects::MakeScene(const std::string& file, float width, float height, float x, float y)
{
    auto scene = std::make_unique<EffectScene_t>();
    scene->Load(file);
    // A scene without items is still returned, just without a size.
    if (EffectItem_t* item = scene->GetItem(0)) {
        item->mGraphs[GRAPH_WIDTH].AddKey(0, width, true);
        item->mGraphs[GRAPH_HEIGHT].AddKey(0, height, true);
    }
    scene->SetPosition(x, y);
    return scene;
}

std::unique_ptr<EffectSinus> RoomEffects::MakeDishFlight(float fromX, float fromY, float toX, float toY, int phase,
                                                         SinusListener* listener)
{
    // Fractions are cut off, so 12.7 becomes 12.
    return std::make_unique<EffectSinus>(int(fromX), int(fromY), int(toX), int(toY), phase, listener);
}

} // namespace Mivo
