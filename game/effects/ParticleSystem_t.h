#pragma once
// A self-contained particle emitter: one section of a particle file describes how many
// particles per second it emits and for how long, how each starts (life, direction, speed,
// gravity, radial and tangential acceleration, size, spin, colour, texture rectangle) and
// where new ones appear; the system moves up to 500 particles and draws each as a scaled,
// rotated, tinted rectangle of one picture (layer 0). The puzzle and the map fire one each.
//
// Time. `UpdateSmooth` (once per drawn frame, frame time in ticks) turns the frame into
// seconds (x 0.01). With a rate, the simulation runs in fixed steps of 1 / rate seconds, at
// most one per frame: whole steps beyond the first are dropped, not made up later. Without
// one (rate 0) each frame is one step of its own length. Speeds are pixels per step.
//
// Life. Stopped after construction; `FireAt` makes it emit for ever (lifetime exactly -1) or
// for lifetime seconds, after which it is stopped again (`IsIdle`) while its particles live
// out their lives. It never sets its done flag: its owner deletes it, the map as soon as it
// is idle.
//
// Particle file keys (section "Default"): ImageFile (below "images/", "particles.png" by
// default), nEmission, fLifetime, fParticleLifeMin/Max, fDirection (0 points up), fSpread,
// bRelative, fSpeedMin/Max, fGravityMin/Max, fRadialAccelMin/Max, fTangentialAccelMin/Max,
// fSizeStart/End/Var, fSpinStart/End/Var, colColorStartR/G/B/A and colColorEndR/G/B/A or the
// lists colColorStart and colColorEnd ("r,g,b,a;r,g,b,a", channels 0..1), fColorVar,
// fAlphaVar, iDrawMode (non-zero: additive), TextureRect0, 1, ... ("x,y,w,h", inside the
// picture), bUseRandomRect, SizeX, SizeY, AppearMode (0 jitter, 1 rectangle, 2 ellipse).
//
// Ownership: the system owns its parameters, its particles (a fixed array inside it: emission
// and death never allocate) and the picture it loaded. Threads: main thread only.

#include "framework/graphics/Rect.h"
#include "game/effects/Effect.h"

#include <string>
#include <vector>

namespace Mivo {

class Image;
class IniFile;
class IniSection;

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

// The parameters read from a particle file; a creator may change them after construction
// (the puzzle sets the appear size).
struct ParticleSystemInfo {
    // Loaded from "images/" + imageName; owned by the system.
    Image* image = nullptr;
    std::string imageName = "particles.png";
    int emission = 50;
    // Seconds of emission after `FireAt`; exactly -1 for ever.
    float lifetime = -1;
    float particleLifeMin = 1, particleLifeMax = 3;
    // Radians; 0 points up, pi down.
    float direction = 3.1415927f;
    float spread = 3.1415927f;
    // The direction turns with the emitter's movement.
    bool relative = false;
    float speedMin = 1, speedMax = 1;
    float gravityMin = 0, gravityMax = 0;
    float radialAccelMin = 0, radialAccelMax = 0;
    float tangentialAccelMin = 0, tangentialAccelMax = 0;
    float sizeStart = 1, sizeEnd = 1, sizeVar = 0.5f;
    // Radians per second.
    float spinStart = 0, spinEnd = 0, spinVar = 0;
    // Empty lists hold one colour (1, 1, 1, 1) once the first particle needs them.
    std::vector<ParticleColor> startColors;
    std::vector<ParticleColor> endColors;
    float colorVar = 0.5f;
    float alphaVar = 0.5f;
    // 0 normal, 1 additive.
    int drawMode = 0;
    std::vector<Rect> textureRects;
    bool useRandomRect = true;
    float appearWidth = 0, appearHeight = 0;
    int appearMode = 0;
};

struct SystemParticle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float gravity = 0;
    float radialAccel = 0;
    float tangentialAccel = 0;
    float spin = 0, spinDelta = 0;
    float size = 0, sizeDelta = 0;
    float r = 0, g = 0, b = 0, a = 0;
    float dr = 0, dg = 0, db = 0, da = 0;
    float age = 0;
    float life = 0;
    Rect source;
};

class ParticleSystem_t : public Effect {
public:
    static constexpr int kMaxParticles = 500;

    // Defaults, stopped, no picture; section "Default" of `fileName` is read when the name
    // contains ".ini" or ".INI". `rate` (steps per second) 0 means no fixed step.
    ParticleSystem_t(const std::string& fileName, int rate);
    ~ParticleSystem_t() override;

    // Reads a section (a missing one keeps every default) over the current parameters;
    // colours are appended to the lists. False, changing nothing, when the file cannot be
    // read or holds no section.
    bool LoadIni(const std::string& fileName, const std::string& sectionName);
    // The same from a file already read; a missing section is added to it empty.
    bool LoadIni(IniFile& file, const std::string& sectionName);
    // Starts emitting at (x, y): the emitter jumps there (no particles along the jump), the
    // step accumulator empties and the age restarts. The emission residue is kept.
    void FireAt(float x, float y);
    // Before `FireAt` and after the lifetime ran out.
    bool IsIdle() const { return mAge == -2; }

    void UpdateSmooth(float frameTime) override;
    // Every live particle; nothing without a picture. The context's tint flag and draw mode
    // are restored afterwards.
    void Draw(Graphics& g) override;

    int GetAliveCount() const { return mAlive; }
    const SystemParticle& GetParticle(int index) const { return mParticles[index]; }

    ParticleSystemInfo mInfo;
    // Seconds per simulation step; 0 for none.
    float mFixedStep = 0;
    float mStepAccumulator = 0;
    // -2 stopped, -1 emitting for ever, else seconds since `FireAt`.
    float mAge = -2;
    float mEmissionResidue = 0;
    float mPrevX = 0, mPrevY = 0;
    float mX = 0, mY = 0;

private:
    void Step(float seconds);
    void MoveParticles(float seconds);
    void Emit(float seconds);
    // Fills a particle slot (ParticleSystemLoad.cpp holds the loading, this the run).
    void Spawn(SystemParticle& particle);
    void SpawnPosition(SystemParticle& particle);
    void SpawnColor(SystemParticle& particle);
    void SpawnSource(SystemParticle& particle);
    void ReadColors(const IniSection& section);
    void ReadTextureRects(const IniSection& section);
    // The texture-rect text as a rectangle inside the picture; false when rejected.
    bool ParseTextureRect(const std::string& text, Rect& rect) const;
    void LoadImage();

    int mAlive = 0;
    SystemParticle mParticles[kMaxParticles];
};

} // namespace Mivo
