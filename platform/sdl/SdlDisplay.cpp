#include "platform/sdl/SdlDisplay.h"

#include "platform/Debug.h"
#include "platform/sdl/SdlRenderer3D.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace platform {

namespace {

// The window's one renderer, made on first use; the presentation and the 3D renderer share it.
SDL_Renderer* RendererOf(SDL_Window* native)
{
    if (SDL_Renderer* renderer = SDL_GetRenderer(native))
        return renderer;
    return SDL_CreateRenderer(native, -1, 0);
}

struct WindowTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
};

uint32_t SdlFormatOf(const PixelFormat& format)
{
    if (format == PixelFormat::Rgb565())
        return SDL_PIXELFORMAT_RGB565;
    if (format == PixelFormat::Rgb555())
        return SDL_PIXELFORMAT_RGB555;
    if (format == PixelFormat::Rgb888())
        return SDL_PIXELFORMAT_RGB888;
    return SDL_MasksToPixelFormatEnum(format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask, 0);
}

PixelFormat FormatOfSdl(uint32_t format)
{
    if (format == SDL_PIXELFORMAT_RGB565)
        return PixelFormat::Rgb565();
    if (format == SDL_PIXELFORMAT_RGB555)
        return PixelFormat::Rgb555();
    return PixelFormat::Rgb888();
}

class SdlDisplay final : public MemoryDisplayBackend {
public:
    SdlDisplay()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            DebugOutput(std::string("SDL video could not start: ") + SDL_GetError() + "\n");
            return;
        }
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            mDesktopWidth = mode.w;
            mDesktopHeight = mode.h;
            mRefreshRate = uint32_t(mode.refresh_rate);
            mDesktopFormat = FormatOfSdl(mode.format);
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        mKeepFrames = driver && std::strcmp(driver, "dummy") == 0;
    }

    ~SdlDisplay() override
    {
        for (auto& [window, state] : mTextures)
            SDL_DestroyTexture(state.texture);
    }

    HResult EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel) override
    {
        if (SDL_Window* native = SdlWindowOf(window)) {
            const bool switched = mModeSwitch && SwitchMode(native, width, height, bitsPerPixel);
            if (!switched && SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                return DDERR_INVALIDMODE;
        }
        return MemoryDisplayBackend::EnterFullScreen(window, width, height, bitsPerPixel);
    }

    // The window's renderer presents in step with the vertical blank where the driver can; the
    // dummy driver has no blank and keeps the simulated beam.
    bool SetPresentVSync(WindowHandle window, bool on) override
    {
        SDL_Window* native = SdlWindowOf(window);
        SDL_Renderer* renderer = native && !mKeepFrames ? RendererOf(native) : nullptr;
        if (!renderer || SDL_RenderSetVSync(renderer, on ? 1 : 0) != 0)
            return false;
        SDL_RendererInfo info{};
        return on && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }

    void Present(WindowHandle window, const void* pixels, int32_t pitch, const PixelFormat& format,
                 const SurfaceRect& area) override
    {
        SDL_Window* native = SdlWindowOf(window);
        if (mKeepFrames || !native)
            MemoryDisplayBackend::Present(window, pixels, pitch, format, area);
        if (native)
            Show(native, pixels, pitch, format, area);
    }

    std::unique_ptr<Renderer3D> CreateRenderer3D(WindowHandle window) override
    {
        if (SDL_Renderer* renderer = SdlRendererOf(window))
            return CreateSdlRenderer3D(renderer, false);
        return MemoryDisplayBackend::CreateRenderer3D(window);
    }

    void Forget(SDL_Window* window)
    {
        const auto found = mTextures.find(window);
        if (found == mTextures.end())
            return;
        SDL_DestroyTexture(found->second.texture);
        mTextures.erase(found);
    }

private:
    // SDL's exclusive full screen in the screen's mode closest to the one asked for; false
    // (nothing changed) when the screen has no such mode or will not switch.
    static bool SwitchMode(SDL_Window* native, int width, int height, int bitsPerPixel)
    {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.format = bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        SDL_DisplayMode closest{};
        const int screen = std::max(SDL_GetWindowDisplayIndex(native), 0);
        return SDL_GetClosestDisplayMode(screen, &wanted, &closest) && SDL_SetWindowDisplayMode(native, &closest) == 0 &&
               SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN) == 0;
    }

    // Copies the area into the window's streaming texture and shows it scaled to the window,
    // bars black. The renderer's target is put back afterwards for the 3D renderer.
    void Show(SDL_Window* native, const void* pixels, int32_t pitch, const PixelFormat& format,
              const SurfaceRect& area)
    {
        SDL_Renderer* renderer = RendererOf(native);
        if (!renderer)
            return;
        WindowTexture& state = mTextures[native];
        const uint32_t sdlFormat = SdlFormatOf(format);
        if (!state.texture || state.width != area.Width() || state.height != area.Height() ||
            state.format != sdlFormat) {
            SDL_DestroyTexture(state.texture);
            state = {SDL_CreateTexture(renderer, sdlFormat, SDL_TEXTUREACCESS_STREAMING, area.Width(), area.Height()),
                     area.Width(), area.Height(), sdlFormat};
            if (!state.texture)
                return;
        }
        const auto* first =
            static_cast<const uint8_t*>(pixels) + ptrdiff_t(area.top) * pitch + area.left * format.BytesPerPixel();
        SDL_UpdateTexture(state.texture, nullptr, first, pitch);
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, area.Width(), area.Height());
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, state.texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        SDL_SetRenderTarget(renderer, target);
    }

    bool mKeepFrames = false;
    std::map<SDL_Window*, WindowTexture> mTextures;
};

SdlDisplay& Instance()
{
    static SdlDisplay display;
    return display;
}

} // namespace

DisplayBackend& SdlDisplayInstance() { return Instance(); }

SDL_Renderer* SdlRendererOf(WindowHandle window)
{
    SDL_Window* native = SdlWindowOf(window);
    return native ? RendererOf(native) : nullptr;
}

void SdlDisplayForgetWindow(SDL_Window* window)
{
    Instance().Forget(window);
    if (SDL_Renderer* renderer = SDL_GetRenderer(window))
        SDL_DestroyRenderer(renderer);
}

} // namespace platform
