// Mixing cost of the program's audio output: 32 looping voices (a mix of 16-bit stereo,
// 16-bit mono and 8-bit mono at 22050, 32000 and 48000 Hz, so that every one of them is
// interpolated, with volumes, pans and a few 3D voices) resampled by the mixer into 60 s of
// 44.1 kHz stereo, in 1024-frame device blocks. Beside it, in the same run, a plain loop
// that only adds 32 voices' 16-bit stereo samples, already at the output's rate, with one
// gain per channel: the floor any mixer pays. The counter "cpu_per_realtime" of each is
// the mixing thread's processor time as a fraction of the audio's duration (0.01 is 1 % of
// one core).

#include "platform/SoundSystem.h"

#include "bench/support/SideBySide.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr uint32_t kOutputRate = 44100;
// One second in smoke mode (CTest), where the program only has to run.
const uint32_t kSeconds = SideBySide::Smoke() ? 1 : 60;
constexpr uint32_t kBlock = 1024;
constexpr int kVoices = 32;

std::vector<std::unique_ptr<platform::SoundBuffer>> MakeVoices(platform::SoundSystem& system)
{
    static constexpr uint32_t kRates[] = {22050, 32000, 48000};
    std::vector<std::unique_ptr<platform::SoundBuffer>> voices;
    for (int i = 0; i < kVoices; ++i) {
        platform::PcmFormat format;
        format.channels = i % 3 == 0 ? 1 : 2;
        format.bitsPerSample = i % 5 == 0 ? 8 : 16;
        format.samplesPerSec = kRates[i % 3];
        uint32_t flags = i % 8 == 0 ? uint32_t(platform::SoundBuffer::k3D) : 0u;
        auto buffer = system.CreateBuffer(format, format.AvgBytesPerSec() * 2, flags);
        uint8_t *part1, *part2;
        uint32_t size1, size2;
        buffer->Lock(0, buffer->Bytes(), part1, size1, part2, size2);
        for (uint32_t b = 0; b < size1; ++b)
            part1[b] = static_cast<uint8_t>(b * 31 + i);
        buffer->Unlock();
        buffer->SetVolume(-100 * i);
        buffer->SetPan((i % 7 - 3) * 500);
        if (flags) {
            platform::Sound3DParams placed;
            placed.position = {float(i), 0, 5};
            buffer->Set3DParams(placed);
        }
        buffer->Play(true);
        voices.push_back(std::move(buffer));
    }
    return voices;
}

// Processor time of the calling thread: the mix's own cost, whatever else the machine runs.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs `mixBlock` over 60 s of output once per iteration and reports its share of real time.
template <typename MixBlock>
void MeasureSixtySeconds(benchmark::State& state, MixBlock&& mixBlock)
{
    double cpuSeconds = 0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        for (uint32_t done = 0; done < kOutputRate * kSeconds; done += kBlock)
            mixBlock();
        cpuSeconds += ThreadCpuSeconds() - start;
    }
    state.counters["cpu_per_realtime"] = cpuSeconds / double(state.iterations()) / kSeconds;
}

void BM_Mix32InterpolatedVoices(benchmark::State& state)
{
    auto system = platform::SoundSystem::CreateUnattached(kOutputRate, 2);
    auto voices = MakeVoices(*system);
    std::vector<int16_t> out(kBlock * 2);
    MeasureSixtySeconds(state, [&] {
        system->Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_Mix32VoicesPlainLoop(benchmark::State& state)
{
    // Two seconds of 16-bit stereo per voice, looped, with a gain per channel.
    std::vector<std::vector<int16_t>> voices(kVoices, std::vector<int16_t>(kOutputRate * 2 * 2));
    for (int v = 0; v < kVoices; ++v)
        for (size_t s = 0; s < voices[v].size(); ++s)
            voices[v][s] = static_cast<int16_t>(s * 31 + v);
    std::vector<float> mix(kBlock * 2);
    std::vector<int16_t> out(kBlock * 2);
    size_t cursor = 0;
    MeasureSixtySeconds(state, [&] {
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const int16_t* samples = voices[v].data() + cursor;
            float left = 0.5f + v * 0.01f, right = 0.5f - v * 0.01f;
            for (uint32_t i = 0; i < kBlock; ++i) {
                mix[2 * i] += samples[2 * i] * (left / 32768);
                mix[2 * i + 1] += samples[2 * i + 1] * (right / 32768);
            }
        }
        for (size_t i = 0; i < mix.size(); ++i)
            out[i] = static_cast<int16_t>(std::clamp(mix[i] * 32768.0f, -32768.0f, 32767.0f));
        cursor = (cursor + kBlock * 2) % (voices[0].size() - kBlock * 2);
        benchmark::DoNotOptimize(out.data());
    });
}

} // namespace

BENCHMARK(BM_Mix32InterpolatedVoices)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mix32VoicesPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
