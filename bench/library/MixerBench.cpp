// Mixing cost of the sound library's output: 32 looping voices (a mix of 16-bit stereo,
// 16-bit mono and 8-bit mono at 22050 and 44100 Hz, with volumes, pans and a few 3D
// voices) into 60 s of 48 kHz stereo, in 1024-frame device blocks. The counter
// "cpu_per_realtime" is the mixing time as a fraction of the audio's duration.

#include "platform/SoundSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr uint32_t kOutputRate = 48000;
constexpr uint32_t kSeconds = 60;
constexpr uint32_t kBlock = 1024;
constexpr int kVoices = 32;

std::vector<std::unique_ptr<platform::SoundBuffer>> MakeVoices(platform::SoundSystem& system)
{
    std::vector<std::unique_ptr<platform::SoundBuffer>> voices;
    for (int i = 0; i < kVoices; ++i) {
        platform::PcmFormat format;
        format.channels = i % 3 == 0 ? 1 : 2;
        format.bitsPerSample = i % 5 == 0 ? 8 : 16;
        format.samplesPerSec = i % 2 ? 44100 : 22050;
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

void BM_Mix32VoicesFor60Seconds(benchmark::State& state)
{
    auto system = platform::SoundSystem::CreateUnattached(kOutputRate, 2);
    auto voices = MakeVoices(*system);
    std::vector<int16_t> out(kBlock * 2);
    double cpuSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (uint32_t done = 0; done < kOutputRate * kSeconds; done += kBlock)
            system->Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cpu_per_realtime"] = cpuSeconds / state.iterations() / kSeconds;
}

} // namespace

BENCHMARK(BM_Mix32VoicesFor60Seconds)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
