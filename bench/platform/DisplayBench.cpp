// Presenting a 1024 x 768 frame: the draw surface copied onto the primary and shown in an
// SDL window through the display's streaming texture (SDL's dummy video driver unless
// another is chosen), against a plain memcpy of the same frame. The ratio (our time / memcpy
// time) is printed at the end.

#include "platform/DisplaySurface.h"
#include "platform/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Window, device, surfaces and clipper are all set up ahead of the loop, so the timed part is the
// `Blt` alone.
void Present(benchmark::State& state)
{
    WindowDesc windowDesc;
    windowDesc.width = kWidth;
    windowDesc.height = kHeight;
    const WindowHandle window = ActiveWindowSystem().CreateWindow(windowDesc);
    DisplayDevice* device = nullptr;
    ActiveDisplayBackend().CreateDevice(&device);
    device->SetCooperativeLevel(window, DDSCL_NORMAL);
    SurfaceDesc desc;
    desc.caps = DDSCAPS_PRIMARYSURFACE;
    DisplaySurface* primary = nullptr;
    DisplaySurface* draw = nullptr;
    device->CreateSurface(desc, &primary);
    // The descriptor is reused: its caps are replaced, and the size, left unset for the primary,
    // is filled in.
    desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.width = kWidth;
    desc.height = kHeight;
    device->CreateSurface(desc, &draw);
    DisplayClipper* clipper = nullptr;
    device->CreateClipper(&clipper);
    clipper->SetWindow(window);
    primary->SetClipper(clipper);
    clipper->Release();

    const ScreenRect client = ActiveWindowSystem().GetClientRect(window);
    // Placed at the client area's origin and exactly as large as the draw surface, so the copy
    // needs no scaling.
    const SurfaceRect dest{client.left, client.top, client.left + kWidth, client.top + kHeight};
    for (auto _ : state) {
        if (Failed(primary->Blt(&dest, draw, nullptr, DDBLT_WAIT, nullptr))) {
            // The library doesn't leave a range-based loop by itself after an error, hence the
            // `break`; a `return` would skip the releases below.
            state.SkipWithError("the copy onto the primary failed");
            break;
        }
    }
    // 1024 x 768 x 4 = 3145728 bytes per iteration, the same as `Memcpy` reports.
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
    draw->Release();
    primary->Release();
    device->Release();
    ActiveWindowSystem().DestroyWindow(window);
}

void Memcpy(benchmark::State& state)
{
    std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x336699);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        // These two calls keep the compiler from dropping a copy whose result nothing reads.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size() * sizeof(uint32_t)));
}

// Both cases share one unit because the reporter divides their adjusted times: 600 us over 200 us
// prints as 3.00x.
BENCHMARK(Present)->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Only the exact name "Present" selects the first field; other runs land in the memcpy
        // one.
        for (const Run& run : runs)
            (run.benchmark_name() == "Present" ? mPresent : mMemcpy) = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const
    {
        // A time stays 0 when its case didn't run, for instance when a filter left it out; then no
        // ratio is printed and nothing is divided by 0.
        if (mPresent > 0 && mMemcpy > 0)
            std::printf("\nPresenting a %d x %d frame takes %.2fx the time of a memcpy of it\n", kWidth, kHeight,
                        mPresent / mMemcpy);
    }

private:
    double mPresent = 0;
    double mMemcpy = 0;
};

} // namespace
} // namespace platform

int main(int argc, char** argv)
{
    // The last argument, 0, keeps a driver already set in the environment. It has to come before
    // the benchmarks run, as `Present` creates its window there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    platform::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
