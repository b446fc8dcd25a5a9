/*
 * Grows and fades a set of rings that share one tick count but have their own place, picture and
 * growth. The constructor shuffles the picture names, loads them and builds the rings; Update then
 * steps scale and alpha together, and Draw only reads the result.
 */
#include "game/effects/EffectChangeRings.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/EffectMath.h"
#include "game/effects/ImageDrawing.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Mivo {

EffectChangeRings::EffectChangeRings(const std::vector<int>& points, EffectListener* listener) : mListener(listener)
{
    std::array<std::string, 5> names = {"images/change/ringblue", "images/change/ringgreen", "images/change/ringred",
                                        "images/change/ringpurple", "images/change/ringyellow"};
    // Shuffles from the back: each slot swaps with a random one at or before it, so each name
    // stays in the list exactly once.
    for (size_t i = names.size() - 1; i > 0; --i)
        std::swap(names[i], names[size_t(RandomPick(int(i) + 1))]);
    for (size_t i = 0; i < names.size(); ++i)
        mPictures[i].SetImage(names[i]);
    // Testing i + 1 leaves out a last value that has no partner.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        Ring ring;
        ring.picture = RandomPick(5);
        ring.x = float(points[i]);
        ring.y = float(points[i + 1]);
        ring.scale = RandomFloat(0.15f, 0.2f);
        ring.growth = RandomFloat(0.02f, 0.03f);
        mRings.push_back(ring);
    }
}

bool EffectChangeRings::Update()
{
    if (mDone)
        return true;
    // The equality makes the change happen once. Ticks 1 to 39 take 1 each, leaving 216; from tick
    // 40 on 3 go per tick, so the rings are transparent at tick 111.
    if (++mTickCount == 40) {
        for (Ring& ring : mRings)
            ring.alphaLoss = 3;
    }
    // Starts true, so an effect without rings is finished on its first tick.
    bool faded = true;
    for (Ring& ring : mRings) {
        ring.scale += ring.growth;
        ring.alpha = std::max(ring.alpha - ring.alphaLoss, 0.0f);
        faded = faded && ring.alpha == 0;
    }
    return ReportDone(faded, mListener);
}

void EffectChangeRings::Draw(Graphics& g)
{
    g.PushState();
    g.SetDrawMode(DRAWMODE_NORMAL);
    g.SetTintImages(true);
    for (const Ring& ring : mRings) {
        PlaneTransform transform;
        // Scaling before the translation keeps the growth from shifting the ring's place.
        transform.Scale(ring.scale, ring.scale);
        transform.Translate(ring.x, ring.y);
        g.SetColor(Color(255, 255, 255, int(ring.alpha)));
        DrawImageTransformedAt(g, mPictures[size_t(ring.picture)].mImage, transform, Rect());
    }
    g.PopState();
}

} // namespace Mivo
