#include "game/meta/RoomEffects.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectListener.h"
#include "game/effects/ImageDrawing.h"
#include "game/meta/DishFlight.h"
#include "game/shell/ResourceId.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

// A star picture on a straight line at a fixed speed.
class StarStandIn : public Effect {
public:
    StarStandIn(Point from, Point to, EffectListener* listener) : mFrom(from), mTo(to), mListener(listener)
    {
        float dx = float(to.mX - from.mX);
        float dy = float(to.mY - from.mY);
        mTicks = std::max(1, int(std::ceil(std::sqrt(dx * dx + dy * dy) / kSpeed)));
    }

    bool Update() override
    {
        if (mDone)
            return true;
        if (++mTick >= mTicks) {
            mDone = true;
            if (mListener)
                mListener->OnEffectDone();
        }
        return mDone;
    }

    void Draw(Graphics& g) override
    {
        Image* star = Res::IMAGE_RATING_BLICK;
        if (!star || mDone)
            return;
        float t = float(mTick) / float(mTicks);
        float x = float(mFrom.mX) + float(mTo.mX - mFrom.mX) * t - float(star->GetWidth()) / 2;
        float y = float(mFrom.mY) + float(mTo.mY - mFrom.mY) * t - float(star->GetHeight()) / 2;
        DrawImageWithAlpha(g, star, x, y, Rect(), 255);
    }

private:
    static constexpr float kSpeed = 12.0f; // pixels per tick

    Point mFrom;
    Point mTo;
    EffectListener* mListener;
    int mTicks;
    int mTick = 0;
};

// A glow stretched over an area, fading out.
class GlowStandIn : public Effect {
public:
    GlowStandIn(float width, float height, float x, float y)
        : mArea(int(x - width / 2), int(y - height / 2), int(width), int(height))
    {
    }

    bool Update() override
    {
        mDone = ++mTick >= kTicks;
        return mDone;
    }

    void Draw(Graphics& g) override
    {
        Image* glow = Res::IMAGE_GLOW;
        if (!glow || mDone)
            return;
        g.PushState();
        g.SetDrawMode(1);
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, 255 * (kTicks - mTick) / kTicks));
        g.DrawImage(glow, mArea, Rect(0, 0, glow->GetWidth(), glow->GetHeight()));
        g.PopState();
    }

private:
    static constexpr int kTicks = 40;

    Rect mArea;
    int mTick = 0;
};

} // namespace

RoomEffects& RoomEffects::Default()
{
    static RoomEffects effects;
    return effects;
}

std::unique_ptr<Effect> RoomEffects::MakeRatingStar(Point from, Point to, EffectListener* listener)
{
    return std::make_unique<StarStandIn>(from, to, listener);
}

std::unique_ptr<Effect> RoomEffects::MakeScene(const std::string& file, float width, float height, float x, float y)
{
    (void)file;
    return std::make_unique<GlowStandIn>(width, height, x, y);
}

std::unique_ptr<DishFlight> RoomEffects::MakeDishFlight(float fromX, float fromY, float toX, float toY, int phase,
                                                        DishFlightListener* listener)
{
    return std::make_unique<DishFlightStandIn>(fromX, fromY, toX, toY, phase, listener);
}

} // namespace Mivo
