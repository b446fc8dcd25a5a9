#pragma once
// Side-by-side timing of this project's code and an anchor library (pixman, FreeType, a
// plain loop) on the same inputs in one process. Each iteration runs one batch of ours and
// then one batch of the anchor's; the fastest batch of each counts, so a machine busy with
// other work slows both sides alike. Every case reports "anchor time / our time" (above 1.0:
// ours is faster) and the program ends with a table of the ratios, one line per case that
// starts with "ratio", which scripts/bench.sh gathers from all programs.
//
// Smoke mode (the environment variable MIVO_BENCH_SMOKE set, as CTest runs the programs):
// every case runs one iteration of one call per side, so the programs are built and
// exercised in a few milliseconds; nothing is timed for real then.
//
// MIVO_BENCH_KERNELS=portable, sse2, avx2 or avx512 restricts the row kernels to that form, as
// the kernel-form tests do, so that a processor without the wider forms can be measured here.

#include "framework/images/BlitKernelsInternal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace SideBySide {

inline bool Smoke()
{
    static const bool smoke = std::getenv("MIVO_BENCH_SMOKE") != nullptr;
    return smoke;
}

// `wanted` outside smoke mode, 1 in it: for ->Iterations() and batch sizes.
inline int Count(int wanted)
{
    return Smoke() ? 1 : wanted;
}

constexpr const char* kRatioCounter = "anchor_time_over_ours";

// Runs `batch` calls of ours(i) and then of anchor(i) per iteration, i = 0 .. batch - 1.
// Our time per batch is the benchmark's time; `anchor` names the anchor in the report.
template <typename Ours, typename Anchor>
void Run(benchmark::State& state, const char* anchor, int batch, int64_t itemsPerCall, Ours ours, Anchor theirs)
{
    using Clock = std::chrono::steady_clock;
    batch = Count(batch);
    double bestOurs = 1e30, bestAnchor = 1e30;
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
        bestAnchor = std::min(bestAnchor, std::chrono::duration<double>(end - middle).count());
        state.SetIterationTime(oursTime);
    }
    state.SetItemsProcessed(state.iterations() * batch * itemsPerCall);
    state.counters[kRatioCounter] = bestOurs > 0 ? bestAnchor / bestOurs : 0;
    state.SetLabel(anchor);
}

// The console report, then the ratios of every side-by-side case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto ratio = run.counters.find(kRatioCounter);
            if (run.run_type == Run::RT_Iteration && ratio != run.counters.end())
                mRatios.push_back({CaseName(run), run.report_label, ratio->second.value});
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\nanchor time / our time (above 1.0: ours is faster)\n");
        for (const Ratio& r : mRatios)
            std::printf("ratio  %-40s %6.2fx  vs %s\n", r.name.c_str(), r.value, r.anchor.c_str());
    }

private:
    // The name without the suffixes the library adds for fixed iterations and manual time.
    static std::string CaseName(const Run& run)
    {
        const std::string& args = run.run_name.args;
        return run.run_name.function_name + (args.empty() ? "" : "/" + args);
    }

    struct Ratio {
        std::string name;
        std::string anchor;
        double value;
    };
    std::vector<Ratio> mRatios;
};

// Applies MIVO_BENCH_KERNELS; false for a form this build or processor lacks.
inline bool ChooseKernelForm()
{
    using Mivo::BlitKernels::KernelLevel;
    const char* wanted = std::getenv("MIVO_BENCH_KERNELS");
    if (!wanted)
        return true;
    const std::pair<const char*, KernelLevel> forms[] = {{"portable", KernelLevel::Portable},
                                                         {"sse2", KernelLevel::Sse2},
                                                         {"avx2", KernelLevel::Avx2},
                                                         {"avx512", KernelLevel::Avx512}};
    for (const auto& [name, level] : forms) {
        if (std::strcmp(wanted, name) == 0 && Mivo::BlitKernels::HasKernels(level)) {
            Mivo::BlitKernels::ForceKernels(level);
            std::printf("row kernels: %s\n", name);
            return true;
        }
    }
    std::fprintf(stderr, "MIVO_BENCH_KERNELS=%s: no such kernel form here\n", wanted);
    return false;
}

// A benchmark program's main: runs every case, then prints the ratios.
inline int Main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !ChooseKernelForm())
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace SideBySide
