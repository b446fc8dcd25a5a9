/*
 * Runs one particle emitter, from reading its settings to drawing it. Each tick, Update first
 * settles whether the cycle is over, then tops up the particle list and refreshes every particle's
 * keyed values; UpdateSmooth moves the particles between ticks, and Draw paints them from the
 * values last stored. The particle list is shared by all of these and stays in order of age, which
 * trimming and drawing rely on.
 */
#include "game/effects/EffectItem_t.h"

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/EffectMath.h"
#include "game/effects/GradientNoise.h"
#include "game/effects/ImageDrawing.h"
#include "game/shell/IniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Mivo {

// The order must match the EffectGraph enum: Load uses one index for both the key and the graph
// slot.
const char* const kEffectGraphKeys[GRAPH_COUNT] = {
    "NUMBER", "NUMBER_VAR", "EMISSION_RANGE", "LIFE",   "LIFE_VAR",   "WIDTH",       "HEIGHT",        "START_SPREAD",
    "START_DIRECTION", "TRAJECTORY_SPEED", "SIZE", "SIZE_VAR", "SPIN", "SPIN_VAR", "ALPHA", "VELOCITY", "WEIGHT",
    "WEIGHT_VAR", "MOTION_RAND", "TANGENT_ACCEL", "VELOCITY_VAR", "MOTION_RAND_VAR"};

namespace {

bool ReadFlag(const IniSection& section, const char* key, bool def)
{
    // Any value other than 1 counts as false, even 2; the default applies only through GetInt.
    return section.GetInt(key, def ? 1 : 0) == 1;
}

Rect ReadRect(const IniSection& section, const char* key)
{
    std::string text;
    section.GetString(key, "", text);
    Rect rect;
    // sscanf stops at the first field it cannot read, so "0,0,32" sets three fields and leaves the
    // height as Rect built it.
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &rect.mX, &rect.mY, &rect.mWidth, &rect.mHeight);
    return rect;
}

int Channel(int value)
{
    return std::clamp(value, 0, 255);
}

// Graph values are not bounded; the blitters want channels of 0..255.
Color DrawableColor(const Color& color)
{
    return Color(Channel(color.GetRed()), Channel(color.GetGreen()), Channel(color.GetBlue()),
                 Channel(color.GetAlpha()));
}

} // namespace

EffectItem_t::EffectItem_t()
{
    InitNoiseTable();
}

// Each setting is read with its own default, so nothing of an earlier load is kept. Particles,
// clocks and position are not touched; Restart handles those. Only the picture names are read
// here, not the pictures.
void EffectItem_t::Load(const IniSection& section)
{
    mIntense = ReadFlag(section, "Intense", true);
    mShape = section.GetInt("Shape", 0);
    mAngle = section.GetFloat("Angle", 0);
    mAngleType = section.GetInt("AngleType", 0);
    mUseDeltaAngle = ReadFlag(section, "UseDeltaAngle", false);
    mDrawReverse = ReadFlag(section, "DrawReverse", false);
    mPivotX = section.GetInt("PivotX", 0);
    mPivotY = section.GetInt("PivotY", 0);
    mDrawAdditive = ReadFlag(section, "DrawAdditive", false);
    mFixSize = ReadFlag(section, "FixSize", true);
    mNeverEnding = ReadFlag(section, "NeverEnding", false);
    section.GetString("Image", "", mImageName);
    section.GetString("ShapeName", "", mShapeName);
    mTextureRect = ReadRect(section, "TextRect");
    mFlipX = ReadFlag(section, "FlipX", false);
    mFlipY = ReadFlag(section, "FlipY", false);
    mStartAll = ReadFlag(section, "StartAll", false);
    mRandomFrame = ReadFlag(section, "RandomFrame", false);
    mStartFrame = section.GetInt("StartFrame", 0);
    mFrameDelay = section.GetInt("FrameDelay", 0);
    mFramesCount = section.GetInt("FramesCount", 1);
    std::string text;
    for (int graph = 0; graph < GRAPH_COUNT; ++graph) {
        section.GetString(kEffectGraphKeys[graph], "", text);
        mGraphs[graph].Parse(text);
    }
    section.GetString("COLOR", "", text);
    mColorGraph.Parse(text);
}

void EffectItem_t::Restart(float x, float y)
{
    mOutlineCounter = 0;
    mX = x;
    mY = y;
    mCycleTime = 0;
    mDone = false;
    mParticles.clear();
}

void EffectItem_t::SetPosition(float x, float y, bool moveParticles)
{
    // The shift is measured from the old position, so the particles must move before mX and mY are
    // overwritten. Going from x 100 to 110 moves each by 10.
    if (moveParticles) {
        for (EffectParticle& particle : mParticles) {
            particle.x += x - mX;
            particle.y += y - mY;
        }
    }
    mX = x;
    mY = y;
}

void EffectItem_t::Update()
{
    if (mDone)
        return;
    bool emit = true;
    if (mCycleTime > mCycleLength) {
        // A never-ending item falls through with emission on, so the new cycle emits in this same
        // tick at fraction 0.
        if (mNeverEnding) {
            mCycleTime = 0;
        } else if (mParticles.empty()) {
            mCycleTime = 0;
            mDone = true;
            return;
        } else {
            // The remaining particles are still stepped below, and the cycle time keeps growing,
            // so this branch is met again each tick until the list is empty.
            emit = false;
        }
    }
    // Emission comes before stepping so that a new particle has its keyed size, colour and alpha
    // before it is first drawn, instead of the white, size 1 defaults.
    if (emit)
        Emit(CycleFraction());
    StepParticles();
    mCycleTime += mTimeStep;
}

void EffectItem_t::Emit(float r)
{
    const int number = TruncToInt(Graph(GRAPH_NUMBER, r));
    const float numberVar = Graph(GRAPH_NUMBER_VAR, r);
    // The number of particles to have alive, not to add. NUMBER 20, EMISSION_RANGE 0.5 and
    // NUMBER_VAR 4 give 10 plus a truncated draw from -2 to 2, then held to 0..20.
    const int wanted = TruncToInt(Graph(GRAPH_EMISSION_RANGE, r) * float(number)) +
                       TruncToInt(RandomFloat(-numberVar / 2, numberVar / 2));
    const size_t keep = size_t(std::max(number, 0));
    const size_t target = size_t(std::clamp(wanted, 0, int(keep)));
    // Too many particles: the oldest go, from the front. Nothing needs spawning, since the target
    // is never above keep.
    if (mParticles.size() > keep) {
        mParticles.erase(mParticles.begin(), mParticles.begin() + ptrdiff_t(mParticles.size() - keep));
        return;
    }
    const float life = Graph(GRAPH_LIFE, r);
    const float lifeVar = Graph(GRAPH_LIFE_VAR, r);
    // Tops up to the target, so 7 alive with a target of 10 spawns 3. Each particle must be added
    // before the next Spawn, because StartDirection may use the list size.
    while (mParticles.size() < target) {
        EffectParticle particle = Spawn();
        particle.life = life + RandomFloat(-lifeVar / 2, lifeVar / 2);
        mParticles.push_back(particle);
    }
}

void EffectItem_t::StepParticles()
{
    // A frame count below 1 counts as 1: the frame index is never drawn.
    const int framesCount = std::max(mFramesCount, 1);
    // Must run first: what is left has an age below its life, so the division by life below does
    // not meet a 0, even when LIFE_VAR pulled the life down to 0 or less.
    std::erase_if(mParticles, [](const EffectParticle& particle) { return particle.age >= particle.life; });
    for (EffectParticle& particle : mParticles) {
        const float p = particle.age / particle.life;
        // The counter has to exceed the delay before the frame moves, so a frame lasts mFrameDelay
        // + 2 ticks: 2 ticks for a delay of 0.
        if (particle.frameTicks > mFrameDelay) {
            particle.frame = (particle.frame + 1) % framesCount;
            particle.frameTicks = 0;
        } else {
            ++particle.frameTicks;
        }
        const float sizeVar = Graph(GRAPH_SIZE_VAR, p);
        // Drawn afresh each tick around the graph value, so the variation does not add up. Unlike
        // the other variations, it reaches the full value either way, not half.
        particle.size = std::max(Graph(GRAPH_SIZE, p) + RandomFloat(-sizeVar, sizeVar), 0.0f);
        particle.rotation += Graph(GRAPH_SPIN, p);
        // Not random: the sine of the graph value is added, so this term turns the particle by at
        // most 1 radian a tick.
        particle.rotation += std::sin(Graph(GRAPH_SPIN_VAR, p));
        const Color color = mColorGraph.Evaluate(p);
        // Alpha comes from the ALPHA graph; any alpha of the colour graph is dropped. Values out
        // of range are stored as they are and clamped when drawn.
        particle.color = Color(color.GetRed(), color.GetGreen(), color.GetBlue(), TruncToInt(Graph(GRAPH_ALPHA, p)));
        particle.age += mTimeStep;
    }
}

void EffectItem_t::UpdateSmooth(float frameTime)
{
    for (EffectParticle& particle : mParticles) {
        // StepParticles has already advanced the age, so this fraction can reach 1 or slightly
        // more until the next tick removes the particle.
        const float p = particle.age / particle.life;
        const float weightVar = Graph(GRAPH_WEIGHT_VAR, p);
        const float weight = Graph(GRAPH_WEIGHT, p) + RandomFloat(-weightVar / 2, weightVar / 2);
        const float velocity = Graph(GRAPH_VELOCITY, p);
        Vec2f wobble;
        const float motion = Graph(GRAPH_MOTION_RAND, p);
        if (motion != 0) {
            // The wobble's direction makes about one full turn over the particle's life. The noise
            // window is motion * 0.01 wide, and the factor 100 cancels that 0.01.
            const float theta = p * 6.28f;
            const float integral = NoiseIntegral(motion * particle.age, motion * (particle.age + 0.01f));
            wobble = {integral * std::cos(theta) * 100, integral * std::sin(theta) * 100};
        }
        Vec2f pull;
        const float tangent = Graph(GRAPH_TANGENT_ACCEL, p);
        if (tangent != 0) {
            const Vec2f n = Vec2f{particle.x - mX, particle.y - mY}.Normalized();
            // At right angles to the line from the emitter: a particle straight to its right has n
            // = (1, 0) and is pushed by (0, tangent), downwards for a positive value.
            pull = {-n.y * tangent, n.x * tangent};
        }
        particle.x += frameTime * (velocity * particle.direction.x + wobble.x + pull.x);
        // Weight acts on y only, as a speed for this frame; it does not build up from frame to
        // frame.
        particle.y += frameTime * (velocity * particle.direction.y + weight + wobble.y + pull.y);
    }
}

void EffectItem_t::Draw(Graphics& g)
{
    if (!mImage)
        return;
    g.PushState();
    const bool in3D = DrawsIn3D();
    if (mDrawReverse) {
        for (auto it = mParticles.rbegin(); it != mParticles.rend(); ++it)
            DrawParticle(g, *it, in3D);
    } else {
        for (const EffectParticle& particle : mParticles)
            DrawParticle(g, particle, in3D);
    }
    g.PopState();
}

void EffectItem_t::DrawParticle(Graphics& g, const EffectParticle& particle, bool in3D)
{
    // A size of 0 (a SIZE graph at or below 0) draws nothing.
    if (particle.size <= 0)
        return;
    const auto draw = [&](const PlaneTransform& transform) {
        if (in3D)
            g.DrawImageTransformedSubpixel(mImage, transform, mTextureRect, 0, 0);
        else
            g.DrawImageTransformed(mImage, transform, mTextureRect, 0, 0);
    };
    const float angle = particle.rotation;
    PlaneTransform transform;
    transform.Scale(particle.size, particle.size);
    transform.Rotate(angle);
    transform.Translate(particle.x, particle.y);
    if (mPivotX != 0 || mPivotY != 0) {
        const float scale = mFixSize ? particle.size : 1;
        // The pivot offset turns with the particle: PivotX 10 at angle 0 shifts it 10 to the
        // right, at a quarter turn 10 upwards. With FixSize the shift also grows with the size, so
        // 20 at size 2.
        transform.Translate((float(mPivotX) * std::cos(angle) + float(mPivotY) * std::sin(angle)) * scale,
                            (float(mPivotY) * std::cos(angle) - float(mPivotX) * std::sin(angle)) * scale);
    }
    const Color color = DrawableColor(particle.color);
    g.SetTintImages(true);
    g.SetColor(color);
    // Set for each particle because the glow below leaves its own colour and additive mode behind.
    g.SetDrawMode(mDrawAdditive ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
    draw(transform);
    if (!mIntense)
        return;
    // A white copy at 0.4 of the size, added on top with the same alpha, brightens the middle of
    // the particle.
    PlaneTransform glow;
    glow.Scale(0.4f * particle.size, 0.4f * particle.size);
    glow.Rotate(angle);
    glow.Translate(particle.x, particle.y);
    g.SetColor(Color(255, 255, 255, color.GetAlpha()));
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    draw(glow);
}

} // namespace Mivo
