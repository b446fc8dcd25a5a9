/*
 * Supplies building blocks for effects that fly something across the screen: making a sprite on a
 * named path, zooming a picture, running a scene and throwing sparks. They keep no state between
 * calls; the caller holds the sprites, scenes and spark lists and passes them in again.
 */
#include "game/effects/EffectFlight.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/MersenneTwister.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/ImageSheet.h"

namespace Mivo {

std::unique_ptr<PathAnimSprite> MakeNamedPathSprite(const std::string& pathName, const std::string& animFile)
{
    const TrajectorySet* set = TrajectorySet::GetShared();
    // A missing set and an unknown name both end as a null path with length 0, so callers still
    // get a sprite.
    const TrajectoryPath* path = set ? set->FindPath(pathName) : nullptr;
    const float length = path ? path->mTotalLength : 0;
    auto sprite = std::make_unique<PathAnimSprite>(length / 2, path, true);
    // Replaces the speed with the full length; the constructor was given half of it.
    sprite->mSpeed = length;
    sprite->LoadFromFile(animFile);
    return sprite;
}

float ScreenCentreX()
{
    // The halving is done on whole pixels: a width of 801 gives 400.
    return gMivoAppBase ? float(gMivoAppBase->mWidth / 2) : 0;
}

float ScreenCentreY()
{
    return gMivoAppBase ? float(gMivoAppBase->mHeight / 2) : 0;
}

void DrawZoomedPicture(Graphics& g, Image* image, const Rect& source, float scale, float alpha, float x, float y)
{
    // Changes the graphics state without saving it, so the caller needs a PushState before this
    // call.
    g.SetTintImages(true);
    g.SetColor(Color(255, 255, 255, int(alpha)));
    PlaneTransform transform;
    transform.Scale(scale, scale);
    transform.Translate(x, y);
    DrawImageTransformedAt(g, image, transform, source);
}

void DrawFlyingSprite(Graphics& g, PathAnimSprite& sprite)
{
    if (sprite.GetSheet() && sprite.GetSheet()->mImage)
        sprite.Draw(g);
}

std::unique_ptr<EffectScene_t> MakeCentredScene(const std::string& fileName)
{
    auto scene = std::make_unique<EffectScene_t>();
    scene->Load(fileName);
    scene->SetPosition(ScreenCentreX(), ScreenCentreY());
    return scene;
}

void TickScene(std::unique_ptr<EffectScene_t>& scene)
{
    if (!scene)
        return;
    scene->Update();
    // Resetting the caller's pointer makes null the sign of a finished scene; later ticks return
    // at the top.
    if (scene->IsDone())
        scene.reset();
}

namespace {

// NextRandom mod range, or 0 for a range of 0 or less.
float RandomOffset(int range)
{
    // The range test comes first because a modulo by 0 is undefined and a negative range would
    // turn into a huge unsigned one.
    return range > 0 ? float(NextRandom() % unsigned(range)) : 0;
}

} // namespace

void FireOffsetSparks(std::vector<std::unique_ptr<ImageParticle>>& sparks, const SparkBurst& burst, const Color& color,
                      float x, float y, int count)
{
    // The offset range shrinks with the picture: a cell 12 wide gives 0 to 27 in x, and one 40 or
    // wider gives no offset.
    const Rect cell = burst.image ? burst.image->GetCellRect(0) : Rect();
    for (int i = 0; i < count; ++i) {
        // Drawn anew for each spark, so the sparks of one call can part ways.
        const SparkMotion motion = burst.NextMotion();
        auto spark = std::make_unique<ImageParticle>(motion.vx, motion.vy, motion.gravity, burst.image);
        spark->mColor = color;
        spark->mX = x + RandomOffset(40 - cell.mWidth);
        spark->mY = y + RandomOffset(50 - cell.mHeight);
        spark->mAlphaLoss = burst.alphaLoss;
        spark->mAdditive = burst.additive;
        sparks.push_back(std::move(spark));
    }
}

} // namespace Mivo
