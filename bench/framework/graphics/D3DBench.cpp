// 10,000 sprites per frame through the 3D renderer against the same sprites copied with
// SDL_RenderCopy directly, both on SDL's software renderer into a 1024 x 768 render target.
// The ratio (SDL time / our time, so above 1.0 means faster than SDL) is printed at the end.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DrawMode.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"
#include "platform/Renderer3D.h"

namespace Mivo {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprite = 32;
constexpr int kSprites = 10000;

std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const int dx = x - kSprite / 2, dy = y - kSprite / 2;
            const uint32_t alpha = dx * dx + dy * dy < 196 ? 255 : 0;
            pixels[size_t(y * kSprite + x)] = alpha << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x80;
        }
    return pixels;
}

std::vector<std::pair<int, int>> Positions()
{
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> positions(kSprites);
    for (auto& p : positions)
        p = {int(random() % (kWidth - kSprite)), int(random() % (kHeight - kSprite))};
    return positions;
}

class RendererRegistry : public ImageRegistry {
public:
    bool IsHardwareRendering() const override { return true; }
    void DropTextureData(MemoryImage* image) override { mD3D->RemoveImageTextures(image); }
    D3DInterface* mD3D = nullptr;
};

void OursSprites(benchmark::State& state)
{
    std::unique_ptr<platform::Renderer3D> device = platform::CreateSoftwareRenderer3D();
    std::unique_ptr<platform::Texture3D> target;
    device->CreateTexture(kWidth, kHeight, platform::kTexA8R8G8B8, true, &target);
    D3DInterface d3d;
    d3d.AttachDevice(device.get(), target.get());
    RendererRegistry registry;
    registry.mD3D = &d3d;
    MemoryImage sprite(&registry);
    const std::vector<uint32_t> pixels = SpritePixels();
    sprite.SetPixels(pixels.data(), kSprite, kSprite, true);
    const auto positions = Positions();
    const Rect all(0, 0, kSprite, kSprite);
    for (auto _ : state) {
        for (const auto& [x, y] : positions)
            d3d.BlitAt(&sprite, float(x), float(y), all, Color::White, DRAWMODE_NORMAL, false);
        d3d.EndScene();
    }
    d3d.Cleanup();
}

void SdlSprites(benchmark::State& state)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth,
                                            kHeight);
    SDL_SetRenderTarget(renderer, target);
    SDL_Texture* sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSprite,
                                            kSprite);
    const std::vector<uint32_t> pixels = SpritePixels();
    SDL_UpdateTexture(sprite, nullptr, pixels.data(), kSprite * 4);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    const auto positions = Positions();
    for (auto _ : state) {
        for (const auto& [x, y] : positions) {
            const SDL_Rect dest{x, y, kSprite, kSprite};
            SDL_RenderCopy(renderer, sprite, nullptr, &dest);
        }
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

BENCHMARK(OursSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(SdlSprites)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            (run.benchmark_name() == "OursSprites" ? mOurs : mSdl) = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const
    {
        if (mOurs > 0 && mSdl > 0)
            std::printf("\nSDL_RenderCopy time / our time for %d sprites (above 1.0: faster than SDL): %.2fx\n",
                        kSprites, mSdl / mOurs);
    }

private:
    double mOurs = 0;
    double mSdl = 0;
};

} // namespace
} // namespace Mivo

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Mivo::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
