// 10,000 sprites per frame through the 3D renderer against the same sprites copied with
// SDL_RenderCopy directly, both on SDL's software renderer into a 1024 x 768 render target.

#include <SDL.h>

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

#include "bench/support/SideBySide.h"

namespace Mivo {
namespace {

// Times one frame of 10,000 sprites drawn in two ways and leaves the comparison to the
// side-by-side runner. One pixel array fills both the memory image and the SDL texture, and one
// position list drives both callables, so the two sides draw equal work. Each callable finishes
// its own frame, by ending the scene or by flushing SDL's queue. The image reaches the 3D
// interface through a small registry, which needs its pointer set before the image is used.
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
            // The disc has radius 14 around (16, 16), with no partial alpha: at x = 16, y = 2
            // gives 196 and is transparent, y = 3 gives 169 and is opaque.
            const uint32_t alpha = dx * dx + dy * dy < 196 ? 255 : 0;
            pixels[size_t(y * kSprite + x)] = alpha << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x80;
        }
    return pixels;
}

std::vector<std::pair<int, int>> Positions()
{
    // The fixed seed repeats the same positions on every run. The remainders keep x in 0..991 and
    // y in 0..735, so no sprite is clipped at an edge.
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> positions(kSprites);
    for (auto& p : positions)
        p = {int(random() % (kWidth - kSprite)), int(random() % (kHeight - kSprite))};
    return positions;
}

class RendererRegistry : public ImageRegistry {
public:
    bool IsHardwareRendering() const override { return true; }
    // Uses mD3D without a null check, so the pointer must be set before an image can drop its
    // textures.
    void DropTextureData(MemoryImage* image) override { mD3D->RemoveImageTextures(image); }
    D3DInterface* mD3D = nullptr;
};

// The same sprites through our 3D renderer and through SDL_RenderCopy, each onto a target of
// its own on SDL's software renderer.
void Sprites(benchmark::State& state)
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

    // SDL's software renderer needs a surface to be created on; one pixel is enough because
    // drawing is redirected to sdlTarget.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* sdlTarget =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_SetRenderTarget(renderer, sdlTarget);
    SDL_Texture* sdlSprite =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(sdlSprite, nullptr, pixels.data(), kSprite * 4);
    SDL_SetTextureBlendMode(sdlSprite, SDL_BLENDMODE_BLEND);

    const auto positions = Positions();
    const Rect all(0, 0, kSprite, kSprite);
    SideBySide::Run(
        state, "SDL_RenderCopy", 1, int64_t(kSprites) * kSprite * kSprite,
        [&](int) {
            for (const auto& [x, y] : positions)
                d3d.BlitAt(&sprite, float(x), float(y), all, Color::White, DRAWMODE_NORMAL, false);
            d3d.EndScene();
        },
        [&](int) {
            for (const auto& [x, y] : positions) {
                const SDL_Rect dest{x, y, kSprite, kSprite};
                SDL_RenderCopy(renderer, sdlSprite, nullptr, &dest);
            }
            // SDL may queue copies, so the flush makes the drawing happen inside the timed
            // callable.
            SDL_RenderFlush(renderer);
        });

    // Textures go before the renderer that owns them, and the surface outlasts the renderer that
    // was created on it.
    SDL_DestroyTexture(sdlSprite);
    SDL_DestroyTexture(sdlTarget);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    d3d.Cleanup();
}

BENCHMARK(Sprites)->UseManualTime()->Iterations(SideBySide::Count(10));

} // namespace
} // namespace Mivo

int main(int argc, char** argv)
{
    return SideBySide::Main(argc, argv);
}
