#pragma once
// The spark burst of the named effects: particles thrown from one point in random directions
// with random gravities, each class with constants of its own (usually tunable), and the
// per-frame pass that moves an effect's particles and drops the finished ones.
//
// Each spark draws two numbers from the program's `NextRandom`: angle = (n mod 360) x the
// angle factor, velocity = (cos(angle) x speed x, -(sin(angle) x speed y)), gravity =
// (m mod 100) / the gravity divisor. Sparks start white at alpha 255.
//
// Ownership: the effect owns its particles in a vector of unique pointers. Threads: main
// thread only.

#include "game/effects/ImageParticle.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Mivo {

class Image;

// Radians per step of the angle draw: a full turn; half of it keeps sparks rising.
constexpr float kSparkFullTurn = 0.017453292f;
constexpr float kSparkHalfTurn = 0.008726646f;

struct SparkMotion {
    float vx = 0;
    float vy = 0;
    float gravity = 0;
};

struct SparkBurst {
    float angleFactor = kSparkFullTurn;
    float speedX = 0;
    float speedY = 0;
    float gravityDivisor = 1;
    // Not owned; the `ImageParticle` picture.
    Image* image = nullptr;
    float alphaLoss = 3;
    bool additive = true;

    // One spark's velocity and gravity, from two draws of `NextRandom`.
    SparkMotion NextMotion() const;
    // Appends `count` `ImageParticle`s placed at (x, y).
    void Fire(std::vector<std::unique_ptr<ImageParticle>>& sparks, float x, float y, int count) const;
};

// Every particle's `UpdateSmooth`, then the finished ones deleted; the others keep their order.
template <typename Particle>
void MoveParticles(std::vector<std::unique_ptr<Particle>>& particles, float frameTime)
{
    for (auto& particle : particles)
        particle->UpdateSmooth(frameTime);
    std::erase_if(particles, [](const std::unique_ptr<Particle>& particle) { return particle->IsDone(); });
}

} // namespace Mivo
