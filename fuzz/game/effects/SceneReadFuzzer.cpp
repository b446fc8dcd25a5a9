// Reads the input as an effect-scene file and as a particle file, then runs and draws what it
// describes: the scene's items over small pictures (a shape picture included), its lines
// written out, read back, placed and edited, and the particle system fired, stepped and drawn.

#include "game/effects/EffectScene_t.h"
#include "game/effects/ParticleSystem_t.h"
#include "game/shell/IniFile.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Mivo;

MemoryImage& Picture(int width, int height, uint32_t fill)
{
    static std::map<uint32_t, MemoryImage> pictures;
    MemoryImage& picture = pictures[fill];
    if (picture.GetWidth() == 0) {
        std::vector<uint32_t> pixels(size_t(width) * height, fill);
        pixels[0] = 0xFF000000; // one accepted pixel for the shape sampling
        picture.SetPixels(pixels.data(), width, height, true);
    }
    return picture;
}

MemoryImage& Screen()
{
    static MemoryImage screen;
    if (screen.GetWidth() == 0)
        screen.CreateBlank(64, 64);
    return screen;
}

// The drawing context turns positions and scaled sizes into ints without a range check;
// particles far beyond any screen are not drawn here (that belongs to the context's checks).
bool Modest(float value)
{
    return std::isfinite(value) && std::abs(value) < 100000;
}

// A particle's picture is scaled by its size through a filtered stretch whose work grows with
// the scaled size, clipped or not: sizes that blow the picture up past half the screen are
// not drawn, so that the fuzzer's time goes to parsing and simulation.
constexpr int kParticlePicture = 8;

bool ModestScale(float size)
{
    return std::isfinite(size) && std::abs(size) < 4;
}

// Emission keeps NUMBER particles alive, one allocation each: counts far beyond any scene's
// are not simulated.
bool ModestCounts(const EffectItem_t& item)
{
    for (const auto& key : item.mGraphs[GRAPH_NUMBER].GetKeys())
        if (!(key.y < 2000))
            return false;
    for (const auto& key : item.mGraphs[GRAPH_NUMBER_VAR].GetKeys())
        if (!(std::abs(key.y) < 2000))
            return false;
    return true;
}

bool Drawable(const EffectItem_t& item)
{
    for (const EffectParticle& p : item.mParticles)
        if (!Modest(p.x) || !Modest(p.y) || !Modest(p.size) || !Modest(p.rotation))
            return false;
    return Modest(item.mTextureRect.mWidth) && Modest(item.mTextureRect.mHeight);
}

void EditLines(EffectScene_t& scene, Graphics& g)
{
    for (auto& line : scene.mLines) {
        std::string text;
        line->Format(text);
        auto copy = MakeEffectLine(line->GetType());
        copy->Parse(text);
        for (float r : {0.0f, 0.3f, 1.0f, -2.5f})
            copy->Place(r, true);
        const int hit = copy->HitTest(copy->mX, copy->mY);
        copy->MoveHandle(hit, copy->mX + 3, copy->mY - 2);
        copy->MoveHandle(-2, 5, 5);
        copy->AddPoint(7, 9);
        copy->RemovePoint(0);
        copy->Draw(g, true, 0);
        copy->ClearPoints();
        copy->Place(0.5f, true);
    }
}

void RunScene(IniFile& file, Graphics& g)
{
    EffectScene_t scene;
    scene.Load(file);
    for (auto& item : scene.mItems) {
        if (!ModestCounts(*item))
            return;
        item->mImage = &Picture(8, 8, 0xFFFFFFFF);
        item->mShapeImage = &Picture(6, 5, 0x000000FF);
        if (item->mTextureRect.mWidth == 0)
            item->mTextureRect = Rect(0, 0, 8, 8);
    }
    EditLines(scene, g);
    scene.SetPosition(20, 30);
    for (int tick = 0; tick < 120; ++tick) {
        scene.Update();
        scene.UpdateSmooth(1.5f);
        if (tick % 20 == 0) {
            bool drawable = true;
            for (auto& item : scene.mItems)
                drawable = drawable && Drawable(*item);
            if (drawable)
                scene.Draw(g);
        }
    }
    scene.MoveTo(5, 5, true);
    scene.ClearLines();
}

void RunParticleSystem(const uint8_t* data, size_t size, Graphics& g)
{
    // The scene may have added sections to its copy of the file.
    IniFile file;
    file.Parse(reinterpret_cast<const char*>(data), size);
    ParticleSystem_t system("", 50);
    system.LoadIni(file, "Default");
    auto* picture = new MemoryImage(); // the system owns and deletes it
    picture->CreateBlank(kParticlePicture, kParticlePicture);
    system.mInfo.image = picture;
    system.FireAt(30, 30);
    // A second of the system's time, drawn at the end: each drawn particle is a filtered
    // stretch of its own, and what one draw covers the next would repeat.
    for (int frame = 0; frame < 70; ++frame)
        system.UpdateSmooth(frame % 3 + 0.5f);
    bool drawable = true;
    for (int i = 0; i < system.GetAliveCount(); ++i) {
        const SystemParticle& p = system.GetParticle(i);
        drawable = drawable && Modest(p.x) && Modest(p.y) && ModestScale(p.size) && Modest(p.age * p.spin);
    }
    if (drawable)
        system.Draw(g);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile file;
    file.Parse(reinterpret_cast<const char*>(data), size);
    Graphics g(&Screen());
    RunScene(file, g);
    RunParticleSystem(data, size, g);
    return 0;
}
