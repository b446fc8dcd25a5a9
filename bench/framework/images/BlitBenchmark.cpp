// Software blits and fills against pixman on the same frames: normal blits of 64 x 64 and
// 256 x 256 sprites with mixed alpha onto a 1024 x 768 frame at random positions, additive
// blits of the same sprites, and a full-frame translucent fill. Each case runs once with our
// memory image and once with pixman (premultiplied sources, OVER / ADD), and the run ends
// with a table of speed ratios (above 1.0: ours is faster).

#include "framework/images/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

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

void OursBlit(benchmark::State& state, int mode)
{
    const int size = int(state.range(0));
    const std::vector<uint32_t> frame = MakeFrame();
    MemoryImage dest, sprite;
    dest.SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    sprite.SetPixels(MakeSprite(size).data(), size, size, true);
    const auto positions = Positions(size);
    size_t next = 0;
    for (auto _ : state) {
        const auto [x, y] = positions[next++ % positions.size()];
        dest.BlitAt(&sprite, x, y, Rect(0, 0, size, size), Color::White, mode);
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void PixmanBlit(benchmark::State& state, pixman_op_t op)
{
    const int size = int(state.range(0));
    std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint32_t> sprite = Premultiply(MakeSprite(size));
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame.data(), kFrameWidth * 4);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, sprite.data(), size * 4);
    const auto positions = Positions(size);
    size_t next = 0;
    for (auto _ : state) {
        const auto [x, y] = positions[next++ % positions.size()];
        pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, x, y, size, size);
    }
    state.SetItemsProcessed(state.iterations() * size * size);
    pixman_image_unref(source);
    pixman_image_unref(dest);
}

void Ours_Normal(benchmark::State& state) { OursBlit(state, Mivo::DRAWMODE_NORMAL); }
void Pixman_Normal(benchmark::State& state) { PixmanBlit(state, PIXMAN_OP_OVER); }
void Ours_Additive(benchmark::State& state) { OursBlit(state, Mivo::DRAWMODE_ADDITIVE); }
void Pixman_Additive(benchmark::State& state) { PixmanBlit(state, PIXMAN_OP_ADD); }

void Ours_TranslucentFill(benchmark::State& state)
{
    const std::vector<uint32_t> frame = MakeFrame();
    MemoryImage dest;
    dest.SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    for (auto _ : state)
        dest.FillRectangle(Rect(0, 0, kFrameWidth, kFrameHeight), Color(40, 90, 200, 100), 0);
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}

void Pixman_TranslucentFill(benchmark::State& state)
{
    std::vector<uint32_t> frame = MakeFrame();
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame.data(), kFrameWidth * 4);
    // Premultiplied 16-bit channels of (40, 90, 200) at alpha 100.
    const pixman_color_t color = {uint16_t(40 * 100 / 255 * 257), uint16_t(90 * 100 / 255 * 257),
                                  uint16_t(200 * 100 / 255 * 257), uint16_t(100 * 257)};
    const pixman_rectangle16_t rect = {0, 0, kFrameWidth, kFrameHeight};
    for (auto _ : state)
        pixman_image_fill_rectangles(PIXMAN_OP_OVER, dest, &color, 1, &rect);
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
    pixman_image_unref(dest);
}

BENCHMARK(Ours_Normal)->Arg(64)->Arg(256);
BENCHMARK(Pixman_Normal)->Arg(64)->Arg(256);
BENCHMARK(Ours_Additive)->Arg(64)->Arg(256);
BENCHMARK(Pixman_Additive)->Arg(64)->Arg(256);
BENCHMARK(Ours_TranslucentFill);
BENCHMARK(Pixman_TranslucentFill);

// Remembers each run's time so the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\nspeed ratio (pixman time / our time; target: normal >= 1.0, additive >= 0.8)\n");
        for (const auto& [name, ours] : mTimes) {
            if (name.rfind("Ours_", 0) != 0)
                continue;
            auto theirs = mTimes.find("Pixman_" + name.substr(5));
            if (theirs != mTimes.end())
                std::printf("  %-28s %5.2fx\n", name.substr(5).c_str(), theirs->second / ours);
        }
    }

private:
    std::map<std::string, double> mTimes;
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
