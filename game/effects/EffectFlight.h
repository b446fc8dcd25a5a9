#pragma once
// What the flying effects share: a carrier sprite on a named path of the shared trajectory
// set, a sparkle scene placed at the screen centre and dropped when it ends, sparks thrown
// from a point with a random offset.
// Threads: main thread only.

#include "game/effects/EffectScene_t.h"
#include "game/effects/ImageParticle.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/SparkBurst.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

// A sprite in exact mode on the shared set's path `pathName`, with the path's length as
// speed, reading `animFile`. Without the path (or the set) the sprite has no path and is at
// its end at once.
std::unique_ptr<PathAnimSprite> MakeNamedPathSprite(const std::string& pathName, const std::string& animFile);

// Half the application's screen size; (0, 0) without an application.
float ScreenCentreX();
float ScreenCentreY();

// The zoom before a flight: `source` of `image` (whole for width 0) scaled about (x, y),
// tinted white at (int)alpha; the tint flag and colour stay set for the caller's pop.
void DrawZoomedPicture(Graphics& g, Image* image, const Rect& source, float scale, float alpha, float x, float y);
// A flying sprite, when its sheet has a picture.
void DrawFlyingSprite(Graphics& g, PathAnimSprite& sprite);

// The scene file loaded and placed at the screen centre.
std::unique_ptr<EffectScene_t> MakeCentredScene(const std::string& fileName);
// One tick of the scene; the scene is dropped once it reports done.
void TickScene(std::unique_ptr<EffectScene_t>& scene);

// `count` sparks of `burst` at (x, y), each moved by (NextRandom mod (40 - cell width),
// NextRandom mod (50 - cell height)) of the burst's picture; a range of 0 or less gives 0.
void FireOffsetSparks(std::vector<std::unique_ptr<ImageParticle>>& sparks, const SparkBurst& burst, const Color& color,
                      float x, float y, int count);

} // namespace Mivo
