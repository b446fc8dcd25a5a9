#pragma once
// One emitter of an effect scene (EffectScene_t.h): a list of small image particles whose
// every quantity is keyed over time by graphs (ParamGraph_t.h, ColorGraph_t.h).
//
// Cycle graphs are read at the item's cycle fraction r = cycle time / cycle length and steer
// emission: how many particles live (NUMBER, NUMBER_VAR, EMISSION_RANGE), how long (LIFE,
// LIFE_VAR), where they appear (WIDTH and HEIGHT of the emission box) and in which direction
// they start (START_SPREAD, START_DIRECTION); TRAJECTORY_SPEED is the speed along the line
// the scene moves the item on. Particle graphs are read at a particle's life fraction p =
// age / life: SIZE, SIZE_VAR, SPIN, SPIN_VAR, COLOR, ALPHA, VELOCITY, WEIGHT, WEIGHT_VAR,
// MOTION_RAND (a noise wobble, GradientNoise.h) and TANGENT_ACCEL. A missing graph reads 0
// (a missing ALPHA makes the particles invisible, a missing COLOR black).
//
// Clocks. `Update` (one logic tick): the cycle advances by the time step (0.01, set by the
// scene), particles are emitted and trimmed, and each particle's size, spin, colour and age
// move on. `UpdateSmooth` (one drawn frame, frame time in ticks): particles move. The cycle
// is over when its time exceeds its length (strictly): a never-ending item starts a new
// cycle, any other stops emitting and is done in the first tick it finds the cycle over and
// no particle left.
//
// Where particles appear ("Shape"): 0 a random point of the box, 1 a random non-transparent
// pixel of the shape picture stretched over the box (also used by shape 0 when a shape
// picture is set), 2 the box outline, one side after the other clockwise from the top, 3 the
// ellipse in the box, alternately its lower and upper half. A shape picture with no pixel the
// sampling accepts gives up after 1,000 draws and keeps the box point (the emitter for 1).
//
// Every construction builds the noise table (`InitNoiseTable`) from its own seed; the C
// library's generator goes on where it was.
//
// Ownership: the item owns its particles and graphs; its pictures belong to the scene and its
// line to the scene. Threads: main thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/effects/ColorGraph_t.h"
#include "game/effects/ParamGraph_t.h"
#include "game/effects/Vec2f.h"

#include <string>
#include <vector>

namespace Mivo {

class EffectLine_t;
class Graphics;
class Image;
class IniSection;

// The float graphs of an item, in the order of `kEffectGraphKeys`; cycle graphs first.
enum EffectGraph {
    GRAPH_NUMBER,
    GRAPH_NUMBER_VAR,
    GRAPH_EMISSION_RANGE,
    GRAPH_LIFE,
    GRAPH_LIFE_VAR,
    GRAPH_WIDTH,
    GRAPH_HEIGHT,
    GRAPH_START_SPREAD,
    GRAPH_START_DIRECTION,
    GRAPH_TRAJECTORY_SPEED,
    GRAPH_SIZE,
    GRAPH_SIZE_VAR,
    GRAPH_SPIN,
    GRAPH_SPIN_VAR,
    GRAPH_ALPHA,
    GRAPH_VELOCITY,
    GRAPH_WEIGHT,
    GRAPH_WEIGHT_VAR,
    GRAPH_MOTION_RAND,
    GRAPH_TANGENT_ACCEL,
    // Read and kept; they change nothing.
    GRAPH_VELOCITY_VAR,
    GRAPH_MOTION_RAND_VAR,
    GRAPH_COUNT
};

// The key of each float graph in an item section ("NUMBER", ...); the colour graph's is
// "COLOR".
extern const char* const kEffectGraphKeys[GRAPH_COUNT];

struct EffectParticle {
    float x = 0;
    float y = 0;
    // Unit vector of the start direction.
    Vec2f direction;
    // Seconds.
    float age = 0;
    float life = 1;
    float size = 1;
    // Radians.
    float rotation = 0;
    Color color{255, 255, 255, 255};
    // Counted and never drawn.
    int frame = 0;
    int frameTicks = 0;
};

class EffectItem_t {
public:
    // Builds the noise table; the C library's generator's sequence is left as it was.
    EffectItem_t();

    // Reads the settings and graphs of an item section. Flags are true only for the value 1.
    void Load(const IniSection& section);
    // Starts again at (x, y): no particles, cycle time 0, not done, outline counter 0.
    void Restart(float x, float y);
    // Moves the emitter to (x, y), shifting the particles along when `moveParticles`.
    void SetPosition(float x, float y, bool moveParticles);

    // One drawn frame of `frameTime` ticks: the particles move.
    void UpdateSmooth(float frameTime);
    // One logic tick: the cycle, emission and the particles' keyed values.
    void Update();
    // The particles, oldest first (newest first with "DrawReverse"); nothing without a
    // picture. The context's state is restored afterwards.
    void Draw(Graphics& g);

    // The cycle fraction r.
    float CycleFraction() const { return mCycleTime / mCycleLength; }
    bool IsDone() const { return mDone; }

    // -- Settings ("Intense", "Shape", ... as the keys are named). --
    bool mIntense = true;
    int mShape = 0;
    float mAngle = 0;
    int mAngleType = 0;
    bool mUseDeltaAngle = false;
    bool mDrawReverse = false;
    int mPivotX = 0;
    int mPivotY = 0;
    bool mDrawAdditive = false;
    bool mFixSize = true;
    bool mNeverEnding = false;
    std::string mImageName;
    std::string mShapeName;
    // "TextRect"; a width of 0 becomes the picture's size when the scene resolves it.
    Rect mTextureRect;
    bool mFlipX = false;
    bool mFlipY = false;
    bool mStartAll = false;
    bool mRandomFrame = false;
    int mStartFrame = 0;
    int mFrameDelay = 0;
    int mFramesCount = 1;

    // -- Graphs; owners may add keys after loading. --
    ParamGraph_t mGraphs[GRAPH_COUNT];
    ColorGraph_t mColorGraph;

    // -- State. --
    // Not owned; null draws nothing.
    Image* mImage = nullptr;
    Image* mShapeImage = nullptr;
    float mCycleTime = 0;
    // Seconds; the scene's time.
    float mCycleLength = 1;
    // Seconds per tick; 0.01 once the scene sets it.
    float mTimeStep = 0;
    float mX = 0;
    float mY = 0;
    // Oldest first.
    std::vector<EffectParticle> mParticles;
    bool mDone = false;
    int mOutlineCounter = 0;
    // The step between evenly spread start directions; set by the first such spawn.
    float mDirectionStep = 0;
    // The line the item follows, not owned; null for none.
    EffectLine_t* mLine = nullptr;
    // The particles move with the item along its line.
    bool mMoveParticles = false;

private:
    float Graph(EffectGraph graph, float at) const { return mGraphs[graph].Evaluate(at); }
    void Emit(float r);
    void StepParticles();
    // A new particle at the current cycle fraction (EffectItemSpawn.cpp).
    EffectParticle Spawn();
    Vec2f SpawnPosition(float r);
    // A random accepted pixel of the shape picture stretched over the w x h box; false when
    // the picture has none within the draw limit.
    bool SampleShape(int w, int h, Vec2f& at) const;
    Vec2f StartDirection(float r);
    void DrawParticle(Graphics& g, const EffectParticle& particle, bool in3D);
};

} // namespace Mivo
