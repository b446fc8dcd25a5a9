/*
 * Creates particles that start at one point, each with a random direction and gravity from
 * NextMotion.
 */
#include "game/effects/SparkBurst.h"

#include "framework/common/MersenneTwister.h"

#include <cmath>

namespace Mivo {

SparkMotion SparkBurst::NextMotion() const
{
    const float angle = float(NextRandom() % 360) * angleFactor;
    SparkMotion motion;
    motion.vx = std::cos(angle) * speedX;
    // The minus turns positive sines into upward speed: a draw of 90 with the full-turn factor
    // gives vx near 0 and vy near -speedY.
    motion.vy = -(std::sin(angle) * speedY);
    // A draw of 50 with divisor 100 gives 0.5.
    motion.gravity = float(NextRandom() % 100) / gravityDivisor;
    return motion;
}

void SparkBurst::Fire(std::vector<std::unique_ptr<ImageParticle>>& sparks, float x, float y, int count) const
{
    for (int i = 0; i < count; ++i) {
        const SparkMotion motion = NextMotion();
        auto spark = std::make_unique<ImageParticle>(motion.vx, motion.vy, motion.gravity, image);
        spark->mColor = Color::White;
        spark->mX = x;
        spark->mY = y;
        spark->mAlphaLoss = alphaLoss;
        spark->mAdditive = additive;
        sparks.push_back(std::move(spark));
    }
}

} // namespace Mivo
