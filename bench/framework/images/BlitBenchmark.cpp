// Software blits and fills against pixman on the same frames: normal blits of 64 x 64 and
// 256 x 256 sprites with mixed alpha onto a 1024 x 768 frame at random positions, additive
// blits of the same sprites, and a full-frame translucent fill. Each case runs our memory
// image and pixman (premultiplied sources, OVER / ADD) side by side, and the run ends with a
// table of speed ratios.

#include "framework/images/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Mivo::Color;
using Mivo::MemoryImage;
using Mivo::Rect;

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
constexpr int kPositions = 256;

// A disc: opaque inside, a soft partial rim, transparent corners; a colour gradient across.
std::vector<uint32_t> MakeSprite(int size)
{
    std::vector<uint32_t> pixels(size_t(size) * size);
    const double centre = size / 2.0, radius = size / 2.0 - 1;
    const double rim = std::max(2.0, size / 16.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double coverage = std::clamp((radius - d) / rim, 0.0, 1.0);
            const uint32_t alpha = uint32_t(coverage * 255 + 0.5);
            const uint32_t red = uint32_t(x * 255 / size), green = uint32_t(y * 255 / size), blue = 160;
            pixels[size_t(y) * size + x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    return pixels;
}

std::vector<uint32_t> Premultiply(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i], a = p >> 24;
        auto channel = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        out[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    return out;
}

std::vector<uint32_t> MakeFrame()
{
    std::vector<uint32_t> frame(size_t(kFrameWidth) * kFrameHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return frame;
}

std::vector<std::pair<int, int>> Positions(int size)
{
    std::mt19937 rng(1234);
    std::vector<std::pair<int, int>> positions;
    for (int i = 0; i < kPositions; ++i)
        positions.push_back({int(rng() % (kFrameWidth - size)), int(rng() % (kFrameHeight - size))});
    return positions;
}

// Runs batches of ours and of pixman's in turn and keeps the fastest batch of each, so a
// busy machine slows both sides alike. Reports our time per batch and pixman's over ours.
template <typename Ours, typename Theirs>
void SideBySide(benchmark::State& state, int batch, int64_t pixelsPerCall, Ours ours, Theirs theirs)
{
    using Clock = std::chrono::steady_clock;
    double bestOurs = 1e30, bestTheirs = 1e30;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            ours(i);
        const auto middle = Clock::now();
        for (int i = 0; i < batch; ++i)
            theirs(i);
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        bestOurs = std::min(bestOurs, oursTime);
        bestTheirs = std::min(bestTheirs, std::chrono::duration<double>(end - middle).count());
        state.SetIterationTime(oursTime);
    }
    state.SetItemsProcessed(state.iterations() * batch * pixelsPerCall);
    state.counters["pixman_time_over_ours"] = bestTheirs / bestOurs;
}

void Blit(benchmark::State& state, int mode, pixman_op_t op)
{
    const int size = int(state.range(0));
    const std::vector<uint32_t> sprite = MakeSprite(size);
    std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint32_t> pixmanSprite = Premultiply(sprite);
    std::vector<uint32_t> pixmanFrame = frame;

    MemoryImage dest, source;
    dest.SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    source.SetPixels(sprite.data(), size, size, true);
    pixman_image_t* pixmanDest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, pixmanFrame.data(), kFrameWidth * 4);
    pixman_image_t* pixmanSource =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, pixmanSprite.data(), size * 4);

    const auto positions = Positions(size);
    SideBySide(
        state, kPositions, int64_t(size) * size,
        [&](int i) {
            dest.BlitAt(&source, positions[i].first, positions[i].second, Rect(0, 0, size, size), Color::White, mode);
        },
        [&](int i) {
            pixman_image_composite32(op, pixmanSource, nullptr, pixmanDest, 0, 0, 0, 0, positions[i].first,
                                     positions[i].second, size, size);
        });
    pixman_image_unref(pixmanSource);
    pixman_image_unref(pixmanDest);
}

void Normal(benchmark::State& state) { Blit(state, Mivo::DRAWMODE_NORMAL, PIXMAN_OP_OVER); }
void Additive(benchmark::State& state) { Blit(state, Mivo::DRAWMODE_ADDITIVE, PIXMAN_OP_ADD); }

void TranslucentFill(benchmark::State& state)
{
    std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint32_t> pixmanFrame = frame;
    MemoryImage dest;
    dest.SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    pixman_image_t* pixmanDest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, pixmanFrame.data(), kFrameWidth * 4);
    // (40, 90, 200) at alpha 100; pixman takes premultiplied 16-bit channels.
    const Color color(40, 90, 200, 100);
    const pixman_color_t pixmanColor = {uint16_t(40 * 100 / 255 * 257), uint16_t(90 * 100 / 255 * 257),
                                        uint16_t(200 * 100 / 255 * 257), uint16_t(100 * 257)};
    const pixman_rectangle16_t rect = {0, 0, kFrameWidth, kFrameHeight};
    SideBySide(
        state, 4, int64_t(kFrameWidth) * kFrameHeight,
        [&](int) { dest.FillRectangle(Rect(0, 0, kFrameWidth, kFrameHeight), color, 0); },
        [&](int) { pixman_image_fill_rectangles(PIXMAN_OP_OVER, pixmanDest, &pixmanColor, 1, &rect); });
    pixman_image_unref(pixmanDest);
}

BENCHMARK(Normal)->Arg(64)->Arg(256)->UseManualTime()->Iterations(200);
BENCHMARK(Additive)->Arg(64)->Arg(256)->UseManualTime()->Iterations(200);
BENCHMARK(TranslucentFill)->UseManualTime()->Iterations(100);

// Collects the ratio of every case for a summary after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto ratio = run.counters.find("pixman_time_over_ours");
            if (run.run_type == Run::RT_Iteration && ratio != run.counters.end())
                mRatios[run.benchmark_name()] = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\npixman time / our time (above 1.0: ours is faster; targets: Normal >= 1.0, Additive >= 0.8)\n");
        for (const auto& [name, ratio] : mRatios)
            std::printf("  %-36s %5.2fx\n", name.c_str(), ratio);
    }

private:
    std::map<std::string, double> mRatios;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
