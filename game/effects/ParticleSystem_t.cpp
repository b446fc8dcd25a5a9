// The run of a particle system: its fixed-step clock, the simulation step, new particles
// and drawing. The random draws of a new particle keep the order below, so a seed gives the
// same particles.

#include "game/effects/ParticleSystem_t.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/EffectMath.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/Vec2f.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

constexpr float kStopped = -2;
constexpr float kForever = -1;
constexpr float kHalfPi = 1.5707964f;
// The least alpha of a start or end colour: a particle never turns fully transparent.
constexpr float kLeastAlpha = 0.005f;

enum AppearMode { APPEAR_JITTER = 0, APPEAR_RECTANGLE = 1, APPEAR_ELLIPSE = 2 };

// The texture-rect index that every system of the process shares when rects are taken in
// turn (random rect off).
int gSharedRectIndex = 0;

// A colour channel of 0..1 as 0..255, truncated toward zero and kept inside the byte.
int ChannelByte(float channel)
{
    return std::clamp(TruncToInt(channel * 255), 0, 255);
}

} // namespace

void ParticleSystem_t::FireAt(float x, float y)
{
    mPrevX = mX = x;
    mPrevY = mY = y;
    mStepAccumulator = 0;
    mAge = mInfo.lifetime == kForever ? kForever : 0;
}

void ParticleSystem_t::UpdateSmooth(float frameTime)
{
    const float seconds = frameTime * 0.01f;
    if (mFixedStep == 0) {
        Step(seconds);
        return;
    }
    mStepAccumulator += seconds;
    if (mStepAccumulator < mFixedStep)
        return;
    Step(mFixedStep);
    // Whole steps beyond the first are dropped, not made up later.
    while (mStepAccumulator >= mFixedStep)
        mStepAccumulator -= mFixedStep;
}

void ParticleSystem_t::Step(float seconds)
{
    if (mAge >= 0) {
        mAge += seconds;
        if (mAge >= mInfo.lifetime)
            mAge = kStopped;
    }
    MoveParticles(seconds);
    if (mAge != kStopped)
        Emit(seconds);
    mPrevX = mX;
    mPrevY = mY;
}

void ParticleSystem_t::MoveParticles(float d)
{
    for (int i = 0; i < mAlive;) {
        SystemParticle& p = mParticles[i];
        p.age += d;
        if (p.age >= p.life) {
            // The last live particle takes the slot, which is then processed again.
            p = mParticles[--mAlive];
            continue;
        }
        const Vec2f n = Vec2f{p.x - mX, p.y - mY}.Normalized();
        const float ax = p.radialAccel * n.x - p.tangentialAccel * n.y;
        const float ay = p.radialAccel * n.y + p.tangentialAccel * n.x;
        p.vx += ax * d;
        p.vy += ay * d;
        p.vy += p.gravity * d;
        // Speeds are pixels per step, whatever the step's length.
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spinDelta * d;
        p.size += p.sizeDelta * d;
        p.r += p.dr * d;
        p.g += p.dg * d;
        p.b += p.db * d;
        p.a = std::max(p.a + p.da * d, 0.0f);
        ++i;
    }
}

void ParticleSystem_t::Emit(float seconds)
{
    const float needed = float(mInfo.emission) * seconds + mEmissionResidue;
    const int count = TruncToInt(needed);
    mEmissionResidue = needed - float(count);
    // Particles beyond the array's room are not made and not carried over.
    for (int made = 0; made < count && mAlive < kMaxParticles; ++made)
        Spawn(mParticles[mAlive++]);
}

void ParticleSystem_t::Spawn(SystemParticle& p)
{
    const ParticleSystemInfo& info = mInfo;
    p.age = 0;
    p.life = RandomFloat(info.particleLifeMin, info.particleLifeMax);
    SpawnPosition(p);
    float angle = float(platform::CRand()) * info.spread / float(platform::kCRandMax) + (info.direction - kHalfPi) -
                  info.spread / 2;
    if (info.relative)
        angle += std::atan2(mPrevY - mY, mPrevX - mX) + kHalfPi;
    const float speed = RandomFloat(info.speedMin, info.speedMax);
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.gravity = RandomFloat(info.gravityMin, info.gravityMax);
    p.radialAccel = RandomFloat(info.radialAccelMin, info.radialAccelMax);
    p.tangentialAccel = RandomFloat(info.tangentialAccelMin, info.tangentialAccelMax);
    p.size = RandomFloat(info.sizeStart, info.sizeStart + (info.sizeEnd - info.sizeStart) * info.sizeVar);
    p.sizeDelta = (info.sizeEnd - p.size) / p.life;
    p.spin = RandomFloat(info.spinStart, info.spinStart + (info.spinEnd - info.spinStart) * info.spinVar);
    p.spinDelta = (info.spinEnd - p.spin) / p.life;
    SpawnColor(p);
    SpawnSource(p);
}

void ParticleSystem_t::SpawnPosition(SystemParticle& p)
{
    const ParticleSystemInfo& info = mInfo;
    // A point on the emitter's path of this step.
    const float t0 = RandomFloat(0, 1);
    p.x = mPrevX + (mX - mPrevX) * t0;
    p.y = mPrevY + (mY - mPrevY) * t0;
    const float a = info.appearWidth / 2, b = info.appearHeight / 2;
    switch (info.appearMode) {
    case APPEAR_JITTER:
        p.x += float(platform::CRand()) * 4 / float(platform::kCRandMax) - 2;
        p.y += float(platform::CRand()) * 4 / float(platform::kCRandMax) - 2;
        break;
    case APPEAR_RECTANGLE:
        p.x += RandomFloat(-a, a);
        p.y += RandomFloat(-b, b);
        break;
    case APPEAR_ELLIPSE: {
        float ex = 0, ey = 0;
        do {
            ex = RandomFloat(-a, a);
            ey = RandomFloat(-b, b);
            // A flat ellipse (zero width or height) takes its first pair: the zero axis gives 0.
        } while (a != 0 && b != 0 && ex * ex / (a * a) + ey * ey / (b * b) > 1);
        p.x += ex;
        p.y += ey;
        break;
    }
    default:
        break;
    }
}

void ParticleSystem_t::SpawnColor(SystemParticle& p)
{
    ParticleSystemInfo& info = mInfo;
    // An empty list holds the per-channel default.
    if (info.startColors.empty())
        info.startColors.push_back({});
    if (info.endColors.empty())
        info.endColors.push_back({});
    const int i = RandomPick(int(info.startColors.size()));
    const int j = info.startColors.size() == info.endColors.size() ? i : RandomPick(int(info.endColors.size()));
    ParticleColor& start = info.startColors[size_t(i)];
    ParticleColor& end = info.endColors[size_t(j)];
    p.r = RandomFloat(start.r, start.r + (end.r - start.r) * info.colorVar);
    p.g = RandomFloat(start.g, start.g + (end.g - start.g) * info.colorVar);
    p.b = RandomFloat(start.b, start.b + (end.b - start.b) * info.colorVar);
    // Raised in the stored list itself, so every later particle starts from the raised value.
    start.a = std::max(start.a, kLeastAlpha);
    end.a = std::max(end.a, kLeastAlpha);
    p.a = RandomFloat(start.a, start.a + (end.a - start.a) * info.alphaVar);
    const float perSecond = 1 / p.life;
    p.dr = (end.r - p.r) * perSecond;
    p.dg = (end.g - p.g) * perSecond;
    p.db = (end.b - p.b) * perSecond;
    p.da = (end.a - p.a) * perSecond;
}

void ParticleSystem_t::SpawnSource(SystemParticle& p)
{
    const std::vector<Rect>& rects = mInfo.textureRects;
    if (!rects.empty()) {
        if (mInfo.useRandomRect) {
            p.source = rects[unsigned(platform::CRand()) % rects.size()];
            return;
        }
        gSharedRectIndex = gSharedRectIndex + 1 < int(rects.size()) ? gSharedRectIndex + 1 : 0;
        p.source = rects[size_t(gSharedRectIndex)];
        return;
    }
    // Without rects the whole picture; without a picture either, the slot's old rect stays.
    if (mInfo.image)
        p.source = Rect(0, 0, mInfo.image->GetWidth(), mInfo.image->GetHeight());
}

void ParticleSystem_t::Draw(Graphics& g)
{
    Image* image = mInfo.image;
    if (!image)
        return;
    const bool tint = g.GetTintImages();
    const int drawMode = g.GetDrawMode();
    g.SetTintImages(true);
    g.SetDrawMode(mInfo.drawMode);
    const bool in3D = DrawsIn3D();
    const int width = image->GetWidth(), height = image->GetHeight();
    for (int i = 0; i < mAlive; ++i) {
        const SystemParticle& p = mParticles[i];
        if (p.source.mX + p.source.mWidth > width || p.source.mY + p.source.mHeight > height)
            continue;
        PlaneTransform transform;
        transform.Scale(p.size, p.size);
        const float angle = p.age * p.spin;
        if (angle != 0)
            transform.Rotate(angle);
        transform.Translate(p.x, p.y);
        g.SetColor(Color(ChannelByte(p.r), ChannelByte(p.g), ChannelByte(p.b), ChannelByte(p.a)));
        if (in3D)
            g.DrawImageTransformedSubpixel(image, transform, p.source, 0, 0);
        else
            g.DrawImageTransformed(image, transform, p.source, 0, 0);
    }
    g.SetTintImages(tint);
    g.SetDrawMode(drawMode);
}

} // namespace Mivo
