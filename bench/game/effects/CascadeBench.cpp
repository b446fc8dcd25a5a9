// The effects a large cascade starts: 30 dust puffs, 30 floating scores, 10 "doneitem" scenes
// and 10 chain dusts (as at the start of play), read from the committed content. `Build`
// times making them (target: under 1 ms, the animation files cached as in the game);
// `Frame` times one update and draw of all of them on a 1024 x 768 frame, mid-cascade,
// against the very blits that frame made, replayed alone (targets: 20 % of a 60 Hz frame,
// within 1.3x).

#include "game/effects/DustEffect.h"
#include "game/effects/EffectChainDust.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"

#include "SideBySide.h"
#include "framework/common/Matrix3x3.h"
#include "framework/graphics/Graphics.h"
#include "framework/raster/Rasterizer.h"
#include "platform/CRandom.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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

// A frame that keeps every blit it is asked for, to replay them on another frame (the calls
// name `MemoryImage`'s own blits, so the replay on this frame draws and does not record).
class RecordingFrame : public MemoryImage {
public:
    using Blit = std::function<void(MemoryImage&)>;
    std::vector<Blit> mBlits;

    void BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        Keep([=](MemoryImage& to) { to.MemoryImage::BlitAt(source, x, y, srcRect, color, drawMode); });
    }
    void BlitAtSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                        int drawMode) override
    {
        Keep([=](MemoryImage& to) { to.MemoryImage::BlitAtSubpixel(source, x, y, srcRect, clip, color, drawMode); });
    }
    void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centerX, float centerY) override
    {
        Keep([=](MemoryImage& to) {
            to.MemoryImage::BlitRotated(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
        });
    }
    void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                       const Color& color, int drawMode, bool fast) override
    {
        Keep([=](MemoryImage& to) { to.MemoryImage::BlitStretched(source, destRect, srcRect, clip, color, drawMode, fast); });
    }
    void BlitTransformed(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                         const Color& color, int drawMode, const Rect& srcRect, bool linearFilter) override
    {
        Keep([=](MemoryImage& to) {
            to.MemoryImage::BlitTransformed(source, x, y, matrix, clip, color, drawMode, srcRect, linearFilter);
        });
    }
    void BlitTexturedTriangles(Image* source, const RasterVertex* vertices, int triangleCount, const Rect& clip,
                               const Color& color, int drawMode, float offsetX, float offsetY,
                               bool linearFilter) override
    {
        std::vector<RasterVertex> copy(vertices, vertices + 3 * triangleCount);
        Keep([=](MemoryImage& to) {
            to.MemoryImage::BlitTexturedTriangles(source, copy.data(), triangleCount, clip, color, drawMode, offsetX, offsetY,
                                     linearFilter);
        });
    }
    void FillRectangle(const Rect& rect, const Color& color, int drawMode) override
    {
        Keep([=](MemoryImage& to) { to.MemoryImage::FillRectangle(rect, color, drawMode); });
    }

private:
    void Keep(Blit blit)
    {
        blit(*this);
        mBlits.push_back(std::move(blit));
    }
};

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

// The cascade ten ticks in, its random draws from a fixed seed.
std::unique_ptr<EffectList> CascadeUnderWay()
{
    platform::CSrand(1);
    auto list = std::make_unique<EffectList>(true);
    BuildCascade(*list);
    for (int tick = 0; tick < 10; ++tick)
        list->Update();
    return list;
}

void Tick(EffectList& list, Graphics& g)
{
    list.Update();
    list.UpdateSmooth(1);
    list.Draw(g);
}

void Frame(benchmark::State& state)
{
    UseContent();
    const auto frame = MakeFrame();
    const auto recorder = MakeFrame<RecordingFrame>();
    Graphics g(frame.get());
    std::unique_ptr<EffectList> list;
    SideBySide(
        state,
        [&] {
            // Every iteration times a fresh cascade (the dust and scores end within a few
            // hundred ticks, and an emptied list would time nothing), and the baseline
            // replays what a twin of it drew in the same tick.
            recorder->mBlits.clear();
            Graphics recording(recorder.get());
            Tick(*CascadeUnderWay(), recording);
            list = CascadeUnderWay();
        },
        [&] { Tick(*list, g); },
        [&] {
            for (const RecordingFrame::Blit& blit : recorder->mBlits)
                blit(*frame);
        });
    state.counters["blits"] = double(recorder->mBlits.size());
}

BENCHMARK(Build)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Mivo

BENCHMARK_MAIN();
