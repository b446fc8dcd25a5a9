// The effects a large cascade starts: 30 dust puffs, 30 floating scores, 10 "doneitem" scenes
// and 10 chain dusts (as at the start of play), read from the committed content. `Build`
// times making them (target: under 1 ms, the animation files cached as in the game);
// `Frame` times one update and draw of all of them on a 1024 x 768 frame against the same
// sprite draws alone (targets: 20 % of a 60 Hz frame, within 1.3x).

#include "game/effects/DustEffect.h"
#include "game/effects/EffectChainDust.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"

#include "SideBySide.h"
#include "framework/graphics/Graphics.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace Mivo {
namespace {

using namespace bench;

std::unique_ptr<MemoryImage> gPicture;

ItemPictures StandInItem(int)
{
    return {gPicture.get(), gPicture.get()};
}

bool StandInResource(const std::string& name, Image*& image)
{
    image = gPicture.get();
    return name.rfind("IMAGE_", 0) == 0;
}

// The committed content as the working folder, stand-in pictures for every sheet.
void UseContent()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    std::filesystem::current_path(MIVO_CONTENT_DIR);
    gPicture = MakePicture(128, 128, 4);
    SetItemPictureLookup(StandInItem);
    SetResourcePictureLookup(StandInResource);
}

void BuildCascade(EffectList& list)
{
    for (int i = 0; i < 30; ++i) {
        const ScoreRecord record{i % 6, 10 * (i + 1), 100 + 25 * (i % 16), 100 + 50 * (i / 16)};
        list.Add(new DustEffect(record));
        list.Add(new FloatingScoreEffect(record));
    }
    for (int i = 0; i < 10; ++i) {
        auto* scene = new EffectScene_t();
        scene->Load("particles/doneitem.ini");
        scene->SetPosition(float(150 + 60 * i), 400);
        list.Add(scene);
        list.Add(new EffectChainDust(150 + 60 * i, 500));
    }
    for (const auto& [key, sheet] : ImageSheetCache::Get().GetSheets())
        sheet->mImage = gPicture.get();
}

void Build(benchmark::State& state)
{
    UseContent();
    {
        EffectList warm(true);
        BuildCascade(warm); // fills the animation cache, as loading does in the game
    }
    for (auto _ : state) {
        EffectList list(true);
        const auto start = std::chrono::steady_clock::now();
        BuildCascade(list);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void Frame(benchmark::State& state)
{
    UseContent();
    const auto frame = MakeFrame();
    Graphics g(frame.get());
    EffectList list(true);
    BuildCascade(list);
    for (int tick = 0; tick < 10; ++tick)
        list.Update(); // under way, as mid-cascade
    SideBySide(
        state,
        [&] {
            list.Update();
            list.UpdateSmooth(1);
            list.Draw(g);
        },
        [&] {
            g.PushState();
            g.SetTintImages(true);
            g.SetColor(Color(255, 255, 255, 200));
            for (int i = 0; i < 130; ++i)
                g.DrawImage(gPicture.get(), 100 + 7 * i, 100 + 3 * i, gPicture->GetCellRect(i % 4));
            g.PopState();
        });
}

BENCHMARK(Build)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Mivo

BENCHMARK_MAIN();
