// What a frame of the whole game costs, and how long it takes to start.
//
// Frames: the real game (SceneDriver.h) at 1024 x 768 on the software display; each case
// times one frame of a scene (an update, the draw and the present) and, right after it, a
// memcpy of a 1024 x 768 x 4 frame, and reports the frame's cost as a multiple of the
// memcpy (median over median), against a budget of 25. The board case keeps a cascade
// running in every timed frame: full board, falling chips with their dust and scores, the
// bonus panel, HUD and timer.
//
// Start-up: the program started again as the game and as a bare SDL program
// (StartUpTimer.h); the case reports both times and their ratio.
//
// The program ends with a summary: one line per scene starting with "frame", one starting
// with "startup", which scripts/bench.sh gathers. In smoke mode (MIVO_BENCH_SMOKE) every case
// runs once. A case that could not run (a scene not reached, a child that did not start)
// makes the program's exit status 1.

#include "bench/game/shell/SceneDriver.h"
#include "bench/game/shell/StartUpTimer.h"
#include "bench/support/SideBySide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Mivo::bench {
namespace {

constexpr size_t kFramePixels = size_t(1024) * 768;
constexpr double kBudget = 25; // frame cost in memcpys of the frame

std::unique_ptr<SceneDriver> gDriver;

SceneDriver& Driver()
{
    if (!gDriver)
        gDriver = std::make_unique<SceneDriver>();
    return *gDriver;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void TimeFrames(benchmark::State& state, SceneDriver::Scene scene)
{
    using Clock = std::chrono::steady_clock;
    SceneDriver& driver = Driver();
    if (!driver.Enter(scene)) {
        state.SkipWithError(driver.Failure().c_str());
        return;
    }
    const std::vector<uint32_t> from(kFramePixels, 0xFF336699u);
    std::vector<uint32_t> to(kFramePixels);
    std::vector<double> frames, copies;
    int presented = 0;
    for (auto _ : state) {
        if (scene == SceneDriver::Scene::kBoard && !driver.KeepBoardBusy()) {
            state.SkipWithError(driver.Failure().c_str());
            break;
        }
        const auto start = Clock::now();
        presented += driver.Frame() ? 1 : 0;
        const auto middle = Clock::now();
        std::memcpy(to.data(), from.data(), kFramePixels * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        frames.push_back(std::chrono::duration<double>(middle - start).count());
        copies.push_back(std::chrono::duration<double>(end - middle).count());
        state.SetIterationTime(frames.back());
    }
    const double frame = Median(frames), copy = Median(copies);
    state.counters["frame_ms"] = 1e3 * frame;
    state.counters["memcpy_ms"] = 1e3 * copy;
    state.counters["memcpys"] = copy > 0 ? frame / copy : 0;
    // Frames that drew and presented something, of all timed (1: every one).
    state.counters["presented"] = frames.empty() ? 0 : double(presented) / double(frames.size());
}

void BoardFrame(benchmark::State& state) { TimeFrames(state, SceneDriver::Scene::kBoard); }
void RoomFrame(benchmark::State& state) { TimeFrames(state, SceneDriver::Scene::kRoom); }
void MapFrame(benchmark::State& state) { TimeFrames(state, SceneDriver::Scene::kMap); }

void StartUp(benchmark::State& state)
{
    std::vector<double> games, bares;
    for (auto _ : state) {
        std::string failure;
        const double game = TimeStartUp(kGameChild, failure);
        const double bare = game < 0 ? -1 : TimeStartUp(kBareChild, failure);
        if (bare < 0) {
            state.SkipWithError(failure.c_str());
            break;
        }
        games.push_back(game);
        bares.push_back(bare);
        state.SetIterationTime(game);
    }
    const double game = Median(games), bare = Median(bares);
    state.counters["game_s"] = game;
    state.counters["bare_sdl_s"] = bare;
    state.counters["game_over_bare"] = bare > 0 ? game / bare : 0;
}

// The start-up first, while this process runs no game of its own beside the children.
BENCHMARK(StartUp)->UseManualTime()->Iterations(SideBySide::Count(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BoardFrame)->UseManualTime()->Iterations(SideBySide::Count(400))->Unit(benchmark::kMicrosecond);
BENCHMARK(RoomFrame)->UseManualTime()->Iterations(SideBySide::Count(200))->Unit(benchmark::kMicrosecond);
BENCHMARK(MapFrame)->UseManualTime()->Iterations(SideBySide::Count(200))->Unit(benchmark::kMicrosecond);

// The console report, then the summary of every case that ran.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            mFailed = mFailed || run.error_occurred;
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto& counters = run.counters;
            if (counters.count("memcpys"))
                mFrames.push_back({run.run_name.function_name, counters.at("memcpys").value,
                                   counters.at("frame_ms").value, counters.at("memcpy_ms").value});
            else if (counters.count("game_over_bare"))
                mStartUp.push_back({counters.at("game_s").value, counters.at("bare_sdl_s").value,
                                    counters.at("game_over_bare").value});
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Whether a case could not run: a scene or a start-up child that did not come.
    bool Failed() const { return mFailed; }

    void PrintSummary() const
    {
        std::printf("\nframe cost (update, draw, present at 1024 x 768) / memcpy of the frame, budget %.0fx\n",
                    kBudget);
        for (const FrameRow& row : mFrames)
            std::printf("frame  %-12s %7.2fx %s  (frame %.3f ms, memcpy %.3f ms)\n", row.name.c_str(), row.memcpys,
                        row.memcpys <= kBudget ? "within" : "OVER  ", row.frameMs, row.memcpyMs);
        for (const StartUpRow& row : mStartUp)
            std::printf("startup  exec to Continue %.3f s, bare SDL window and audio %.3f s: %.1fx\n", row.game,
                        row.bare, row.ratio);
    }

private:
    struct FrameRow {
        std::string name;
        double memcpys, frameMs, memcpyMs;
    };
    struct StartUpRow {
        double game, bare, ratio;
    };
    std::vector<FrameRow> mFrames;
    std::vector<StartUpRow> mStartUp;
    bool mFailed = false;
};

} // namespace
} // namespace Mivo::bench

int main(int argc, char** argv)
{
    using namespace Mivo::bench;
    const size_t switchLength = std::strlen(kStartUpSwitch);
    if (argc == 2 && std::strncmp(argv[1], kStartUpSwitch, switchLength) == 0)
        return RunStartUpChild(argv[1] + switchLength);
    // The software display and a silent device unless the environment names other drivers;
    // the start-up children inherit them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gDriver.reset();
    reporter.PrintSummary();
    benchmark::Shutdown();
    // The smoke run fails when the game did not reach a scene or did not start.
    return reporter.Failed() ? 1 : 0;
}
