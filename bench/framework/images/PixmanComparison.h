#pragma once
// What the blit benchmarks share: sprites with mixed alpha, a noisy frame, repeatable
// positions, side-by-side timing of ours and pixman's, and a reporter that ends the run with
// a table of speed ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace PixmanComparison {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
constexpr int kPositions = 256;

// A disc: opaque inside, a soft partial rim, transparent corners; a colour gradient across.
inline std::vector<uint32_t> MakeSprite(int size)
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

inline std::vector<uint32_t> Premultiply(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i], a = p >> 24;
        auto channel = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        out[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    return out;
}

inline std::vector<uint32_t> MakeFrame()
{
    std::vector<uint32_t> frame(size_t(kFrameWidth) * kFrameHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return frame;
}

inline std::vector<std::pair<int, int>> Positions(int size)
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

// Collects the ratio of every case for a summary after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(const char* targets) : mTargets(targets) {}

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
        std::printf("\npixman time / our time (above 1.0: ours is faster; targets: %s)\n", mTargets);
        for (const auto& [name, ratio] : mRatios)
            std::printf("  %-36s %5.2fx\n", name.c_str(), ratio);
    }

private:
    const char* mTargets;
    std::map<std::string, double> mRatios;
};

// The benchmark program's main: runs everything, then prints the ratios.
inline int RunAndReport(int argc, char** argv, const char* targets)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(targets);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace PixmanComparison
