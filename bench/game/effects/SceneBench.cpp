// The particle system's and the effect scenes' hot paths against the bare draws they come
// down to, in the same run, on a 1024 x 768 frame:
//   - two full particle systems (500 16 x 16 rects each, scaled, spinning, additive) stepped
//     and drawn, against the same 1,000 `DrawImageTransformed` calls; targets: at most 25 %
//     of a 60 Hz frame and 1.2x the draws;
//   - 30 scenes of two intense items with 20 particles each ticked, moved and drawn, against
//     the same 2,400 transformed draws (each particle and its glow); targets: at most 30 % of
//     a frame and 1.3x the draws;
//   - building those 30 scenes from a parsed file and placing them; target: under 1 ms.
// The side-by-side cases report `ours_over_baseline` and `frame_percent` (SideBySide.h).

#include "game/effects/EffectScene_t.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/ParticleSystem_t.h"
#include "game/shell/IniFile.h"

#include "SideBySide.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/raster/Rasterizer.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using namespace bench;

constexpr int kSceneCount = 30;

// A system that keeps its 500 particles alive over most of the frame: long lives, a stream
// well above what dies, slow drift, each particle taking one of the four cells.
std::unique_ptr<ParticleSystem_t> MakeFullSystem(MemoryImage* cells)
{
    auto system = std::make_unique<ParticleSystem_t>("", 100);
    ParticleSystemInfo& info = system->mInfo;
    auto* picture = new MemoryImage(*cells); // the system deletes it
    info.image = picture;
    info.textureRects = {Rect(0, 0, 16, 16), Rect(16, 0, 16, 16), Rect(32, 0, 16, 16), Rect(48, 0, 16, 16)};
    info.emission = 2000;
    info.particleLifeMin = 2;
    info.particleLifeMax = 4;
    info.spread = 6.2831855f;
    info.speedMin = 0;
    info.speedMax = 0.2f;
    info.sizeStart = 0.8f;
    info.sizeEnd = 1.6f;
    info.spinStart = 1;
    info.spinEnd = 4;
    info.startColors = {{1, 0.8f, 0.4f, 0.9f}};
    info.endColors = {{0.4f, 0.6f, 1, 0.3f}};
    info.drawMode = DRAWMODE_ADDITIVE;
    info.appearMode = 1;
    info.appearWidth = kFrameWidth - 64;
    info.appearHeight = kFrameHeight - 64;
    system->FireAt(kFrameWidth / 2.0f, kFrameHeight / 2.0f);
    while (system->GetAliveCount() < ParticleSystem_t::kMaxParticles)
        system->UpdateSmooth(1);
    return system;
}

void TwoParticleSystems(benchmark::State& state)
{
    const auto cells = MakePicture(64, 16, 4);
    const auto frame = MakeFrame();
    std::unique_ptr<ParticleSystem_t> systems[] = {MakeFullSystem(cells.get()), MakeFullSystem(cells.get())};
    Graphics g(frame.get());
    SideBySide(
        state,
        [&] {
            for (auto& system : systems) {
                system->UpdateSmooth(1);
                system->Draw(g);
            }
        },
        [&] {
            g.SetTintImages(true);
            g.SetDrawMode(DRAWMODE_ADDITIVE);
            g.SetColor(Color(255, 220, 160, 200));
            for (auto& system : systems)
                for (int i = 0; i < system->GetAliveCount(); ++i) {
                    const SystemParticle& p = system->GetParticle(i);
                    PlaneTransform transform;
                    transform.Scale(p.size, p.size);
                    transform.Rotate(p.age * p.spin);
                    transform.Translate(p.x, p.y);
                    g.DrawImageTransformed(cells.get(), transform, p.source, 0, 0);
                }
            g.SetTintImages(false);
            g.SetDrawMode(DRAWMODE_NORMAL);
        });
}

MemoryImage* gCells = nullptr;

bool LookupCells(const std::string& name, Image*& image)
{
    image = name == "CELLS" ? gCells : nullptr;
    return image != nullptr;
}

// Two never-ending intense items of 20 particles, one drifting up, one spinning on the
// outline of a box.
IniFile SceneFile()
{
    static const char kText[] = "[Main]\r\nTime=2\r\n"
                                "[Item1]\r\nImage=CELLS\r\nTextureRect=0,0,16,16\r\nNeverEnding=1\r\nIntense=1\r\n"
                                "NUMBER=0,20\r\nEMISSION_RANGE=0,1\r\nLIFE=0,1.5\r\nLIFE_VAR=0,0.5\r\n"
                                "SIZE=0,1.2;1,0.6\r\nALPHA=0,255;1,60\r\nCOLOR=0,0xFFFFC040;1,0xFFFF4020\r\n"
                                "VELOCITY=0,0.4\r\nSTART_DIRECTION=0,0\r\nSTART_SPREAD=0,1\r\nSPIN=0,0.05\r\n"
                                "[Item2]\r\nImage=CELLS\r\nTextureRect=16,0,16,16\r\nNeverEnding=1\r\nIntense=1\r\n"
                                "DrawAdditive=1\r\nShape=2\r\nWIDTH=0,60\r\nHEIGHT=0,40\r\nNUMBER=0,20\r\n"
                                "EMISSION_RANGE=0,1\r\nLIFE=0,1\r\nSIZE=0,0.9\r\nALPHA=0,200;1,0\r\n"
                                "COLOR=0,0xFF60C0FF;1,0xFFC060FF\r\nMOTION_RAND=0,2\r\nSPIN=0,0.08\r\n";
    IniFile file;
    file.Parse(kText, std::strlen(kText));
    return file;
}

std::vector<std::unique_ptr<EffectScene_t>> BuildScenes(IniFile& file)
{
    std::vector<std::unique_ptr<EffectScene_t>> scenes;
    for (int i = 0; i < kSceneCount; ++i) {
        auto scene = std::make_unique<EffectScene_t>();
        scene->Load(file);
        scene->SetPosition(float(60 + i % 6 * 170), float(80 + i / 6 * 150));
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

void Scenes(benchmark::State& state)
{
    const auto cells = MakePicture(64, 16, 4);
    const auto frame = MakeFrame();
    gCells = cells.get();
    SetResourcePictureLookup(&LookupCells);
    IniFile file = SceneFile();
    auto scenes = BuildScenes(file);
    // Up to the steady count before measuring.
    for (int tick = 0; tick < 200; ++tick)
        for (auto& scene : scenes) {
            scene->Update();
            scene->UpdateSmooth(1);
        }
    Graphics g(frame.get());
    SideBySide(
        state,
        [&] {
            for (auto& scene : scenes) {
                scene->Update();
                scene->UpdateSmooth(1);
                scene->Draw(g);
            }
        },
        [&] {
            g.SetTintImages(true);
            for (auto& scene : scenes)
                for (auto& item : scene->mItems)
                    for (const EffectParticle& p : item->mParticles) {
                        PlaneTransform transform;
                        transform.Scale(p.size, p.size);
                        transform.Rotate(p.rotation);
                        transform.Translate(p.x, p.y);
                        g.SetColor(p.color);
                        g.SetDrawMode(DRAWMODE_NORMAL);
                        g.DrawImageTransformed(cells.get(), transform, item->mTextureRect, 0, 0);
                        PlaneTransform glow;
                        glow.Scale(0.4f * p.size, 0.4f * p.size);
                        glow.Rotate(p.rotation);
                        glow.Translate(p.x, p.y);
                        g.SetColor(Color(255, 255, 255, p.color.GetAlpha()));
                        g.SetDrawMode(DRAWMODE_ADDITIVE);
                        g.DrawImageTransformed(cells.get(), glow, item->mTextureRect, 0, 0);
                    }
            g.SetTintImages(false);
            g.SetDrawMode(DRAWMODE_NORMAL);
        });
    SetResourcePictureLookup(nullptr);
}

void BuildThirtyScenes(benchmark::State& state)
{
    const auto cells = MakePicture(64, 16, 4);
    gCells = cells.get();
    SetResourcePictureLookup(&LookupCells);
    IniFile file = SceneFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildScenes(file));
    SetResourcePictureLookup(nullptr);
}

BENCHMARK(TwoParticleSystems)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(Scenes)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildThirtyScenes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Mivo

int main(int argc, char** argv)
{
    Mivo::InitRasterizerTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
