#pragma once
// What the effects' benchmarks share: a 1024 x 768 frame to draw on, a picture of soft 16 x 16
// round cells, and the side-by-side timing of our code against the bare draws it comes down
// to. Batches of ours and of the baseline alternate and the fastest of each counts, so a busy
// machine slows both alike.

#include "framework/images/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo::bench {

inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;
inline constexpr double kFrameSeconds = 1.0 / 60;

// Soft round cells every 16 pixels, tinted along x; `columns` cells across.
inline std::unique_ptr<MemoryImage> MakePicture(int width, int height, int columns)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x % 16 - 8, dy = y % 16 - 8;
            const uint32_t alpha = uint32_t(std::max(0, 255 - (dx * dx + dy * dy) * 4));
            pixels[size_t(y) * width + x] = alpha << 24 | uint32_t(x * 4 & 0xFF) << 16 | 0x8060;
        }
    auto image = std::make_unique<MemoryImage>();
    image->SetPixels(pixels.data(), width, height, true);
    image->mColumns = columns;
    return image;
}

// An opaque frame of scattered colours (a `MemoryImage` or a subclass).
template <typename Frame = MemoryImage>
std::unique_ptr<Frame> MakeFrame()
{
    std::vector<uint32_t> pixels(size_t(kFrameWidth) * kFrameHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    auto frame = std::make_unique<Frame>();
    frame->SetPixels(pixels.data(), kFrameWidth, kFrameHeight, true);
    return frame;
}

// Times `ours` (the reported time) and then `baseline` in every iteration, each after an
// untimed `prepare` (for state that the timed code uses up, such as effects that end).
// Reports `ours_over_baseline` (best over best) and `frame_percent` (our best in per cent of
// a 60 Hz frame); both are plain numbers, not times.
template <typename Prepare, typename Ours, typename Baseline>
void SideBySide(benchmark::State& state, Prepare prepare, Ours ours, Baseline baseline)
{
    using Clock = std::chrono::steady_clock;
    double bestOurs = 1e30, bestBaseline = 1e30;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        baseline();
        const auto end = Clock::now();
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        bestOurs = std::min(bestOurs, oursTime);
        bestBaseline = std::min(bestBaseline, std::chrono::duration<double>(end - middle).count());
        state.SetIterationTime(oursTime);
    }
    state.counters["ours_over_baseline"] = bestOurs / bestBaseline;
    state.counters["frame_percent"] = 100 * bestOurs / kFrameSeconds;
}

template <typename Ours, typename Baseline>
void SideBySide(benchmark::State& state, Ours ours, Baseline baseline)
{
    SideBySide(state, [] {}, ours, baseline);
}

} // namespace Mivo::bench
