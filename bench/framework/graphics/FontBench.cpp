// Glyphs per second of the image font: measuring, drawing a line with one and two layers,
// and word-wrapping a paragraph, with the test fixture font.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/images/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Mivo;

namespace {

// Measures the image font with Google Benchmark, each case loading its own font before the timed
// loop so that file reading stays out of the result. Items are characters of the input string,
// which makes the reported rate characters per second. For the paragraph that count includes the
// 16 characters of its two colour codes.
const std::wstring kParagraph =
    L"The kitchen opens at dawn: crates of lemons, a basket of eggs and three loaves of bread wait by the door. "
    L"Every order that leaves the pass is checked twice, and the soup of the day is written on the board in "
    L"large, friendly letters so that nobody has to ask. ^FF8000^Specials^FFFFFF^ change with the market.";

ImageFont LoadFont(int layers)
{
    ImageFont font(static_cast<FontHost*>(nullptr), std::string(MIVO_FONT_FIXTURE_DIR) + "/fixture.txt");
    // The tag has to be in place before the active layers are built, since it decides which layers
    // the font ends up with.
    if (layers == 1)
        font.AddTag("NoShadow");
    font.EnsureActiveLayers();
    return font;
}

void BM_MeasureParagraph(benchmark::State& state)
{
    ImageFont font = LoadFont(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(font.StringWidth(kParagraph));
    state.SetItemsProcessed(state.iterations() * int64_t(kParagraph.size()));
}
BENCHMARK(BM_MeasureParagraph);

void BM_DrawLine(benchmark::State& state)
{
    ImageFont font = LoadFont(int(state.range(0)));
    // A wrong layer count would time different work under the same name. SkipWithError does not
    // return; the setup below still runs, but the timed loop then makes no passes.
    if (font.mActiveLayerList.size() != size_t(state.range(0)))
        state.SkipWithError("fixture font has other layers");
    MemoryImage canvas;
    std::vector<uint32_t> background(1024 * 32, 0xFF203040);
    canvas.SetPixels(background.data(), 1024, 32, true);
    Graphics g(&canvas);
    g.SetFont(&font);
    // The first 100 characters end before any colour code, so the line is plain text.
    const std::wstring line = kParagraph.substr(0, 100);
    for (auto _ : state)
        g.DrawString(line, 4, 20);
    state.SetItemsProcessed(state.iterations() * int64_t(line.size()));
}
BENCHMARK(BM_DrawLine)->Arg(1)->Arg(2);

void BM_DrawWrappedParagraph(benchmark::State& state)
{
    ImageFont font = LoadFont(int(state.range(0)));
    MemoryImage canvas;
    std::vector<uint32_t> background(320 * 240, 0xFF203040);
    canvas.SetPixels(background.data(), 320, 240, true);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.SetColor(Color::White);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.DrawWrappedText(Rect(4, 4, 312, 0), kParagraph));
    state.SetItemsProcessed(state.iterations() * int64_t(kParagraph.size()));
}
BENCHMARK(BM_DrawWrappedParagraph)->Arg(1)->Arg(2);

void BM_MeasureWrappedParagraph(benchmark::State& state)
{
    ImageFont font = LoadFont(2);
    Graphics g;
    g.SetFont(&font);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.MeasureWrappedHeight(312, kParagraph));
    state.SetItemsProcessed(state.iterations() * int64_t(kParagraph.size()));
}
BENCHMARK(BM_MeasureWrappedParagraph);

} // namespace

BENCHMARK_MAIN();
