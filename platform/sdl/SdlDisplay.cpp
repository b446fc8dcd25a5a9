#include "platform/sdl/SdlDisplay.h"

#include "platform/Debug.h"
#include "platform/sdl/SdlRenderer3D.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/sdl/X11WindowPlace.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// How long a window manager may take to make a window full screen.
constexpr uint32_t kFullScreenPatienceMs = 1500;

// The window's one renderer, made on first use; the presentation and the 3D renderer share it.
SDL_Renderer* RendererOf(SDL_Window* native)
{
    if (SDL_Renderer* renderer = SDL_GetRenderer(native))
        return renderer;
    return SDL_CreateRenderer(native, -1, 0);
}

// The first byte at which two rows of `size` bytes differ; they must differ somewhere.
// Eight bytes are compared at a time (little-endian: the lowest set bit of their difference
// is in the first differing byte).
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t size)
{
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y)
            return at + size_t(std::countr_zero(x ^ y) / 8);
    }
    while (a[at] == b[at])
        ++at;
    return at;
}

// One past the last byte at which two rows of `size` bytes differ; they must differ somewhere.
size_t EndOfDifference(const uint8_t* a, const uint8_t* b, size_t size)
{
    size_t end = size;
    for (; end >= 8; end -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a + end - 8, 8);
        std::memcpy(&y, b + end - 8, 8);
        if (x != y)
            return end - size_t(std::countl_zero(x ^ y) / 8);
    }
    while (a[end - 1] == b[end - 1])
        --end;
    return end;
}

// What the display keeps per SDL window: the streaming texture of the renderer path and the
// renderer's vsync, or the window surface of the direct path and whether all of it must be
// sent on the next present.
struct WindowState {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
    bool viaRenderer = false;  // the last frame went through the renderer
    int vsync = -1;            // the renderer's vsync as last asked for; -1 before
    bool vsyncRefused = false; // the renderer's driver would not wait for the blank
    SDL_Surface* surface = nullptr; // the window surface last drawn into; SDL owns it
    SurfaceRect picture;            // what it shows, and the part of the primary shown in it
    SurfaceRect area;
    bool wholeFrame = true;
    bool has3D = false; // a 3D renderer draws with the window's renderer, which must stay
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
        // The window surface is the system's own memory (shared memory on X11), not a texture
        // of a hidden OpenGL renderer, which without a GPU rasterizes every frame in software.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const char* driver = SDL_GetCurrentVideoDriver();
        mKeepFrames = driver && std::strcmp(driver, "dummy") == 0;
    }

    ~SdlDisplay() override
    {
        for (auto& [window, state] : mWindows)
            SDL_DestroyTexture(state.texture);
    }

    HResult EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel) override
    {
        if (SDL_Window* native = SdlWindowOf(window)) {
            const bool switched = mModeSwitch && SwitchMode(native, width, height, bitsPerPixel);
            if (!switched && SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                return DDERR_INVALIDMODE;
            if (!FullScreenGiven(native)) {
                SDL_SetWindowFullscreen(native, 0);
                SayOnceFullScreenRefused();
                return DDERR_INVALIDMODE;
            }
            // A picture to scale is shown through the window's renderer. SDL makes the window
            // a new native window when the renderer needs another kind, so the renderer is
            // made now, before the window first shows, rather than at the first frame.
            if (CoveredSize(native) != std::pair(width, height))
                RendererOf(native);
        }
        return MemoryDisplayBackend::EnterFullScreen(window, width, height, bitsPerPixel);
    }

    // Every screen of the desktop, side by side or apart, as the window system has them now.
    // On X11 the server's own box around them; elsewhere the screens SDL knows, which it
    // keeps in memory, so asking costs no call to the window system.
    ScreenRect GetDesktopBounds() override
    {
        ScreenRect bounds;
        if (X11DesktopSize(bounds.right, bounds.bottom) && bounds.right > 0 && bounds.bottom > 0)
            return bounds;
        bounds = {};
        for (int screen = 0; screen < SDL_GetNumVideoDisplays(); ++screen) {
            SDL_Rect place{};
            if (SDL_GetDisplayBounds(screen, &place) == 0) {
                bounds.right = std::max(bounds.right, place.x + place.w);
                bounds.bottom = std::max(bounds.bottom, place.y + place.h);
            }
        }
        return bounds.right > 0 && bounds.bottom > 0 ? bounds : MemoryDisplayBackend::GetDesktopBounds();
    }

    void Present(WindowHandle window, const PresentedFrame& frame) override
    {
        SDL_Window* native = SdlWindowOf(window);
        if (mKeepFrames || !native)
            MemoryDisplayBackend::Present(window, frame);
        if (native)
            Show(native, frame);
    }

    // Only a renderer can wait for the blank; the window surface cannot.
    bool PresentWaitsForBlank(WindowHandle window) override
    {
        SDL_Window* native = SdlWindowOf(window);
        const auto found = native ? mWindows.find(native) : mWindows.end();
        return found != mWindows.end() && found->second.viaRenderer && !found->second.vsyncRefused;
    }

    // The window's renderer is made only when the device first draws: a start-up 3D test
    // that finds its stored result needs only the name, and a game drawing in software then
    // never loads the machine's 3D driver. Once the device is gone (3D switched off, the
    // display made again in software), the window's frames may go to its surface again.
    std::unique_ptr<Renderer3D> CreateRenderer3D(WindowHandle window) override
    {
        return CreateDeferredRenderer3D(
            SdlRendererIdentity(FirstRendererName()),
            [this, window] {
                if (SDL_Renderer* renderer = SdlRendererOf(window)) {
                    mWindows[SdlWindowOf(window)].has3D = true;
                    return CreateSdlRenderer3D(renderer, false);
                }
                return MemoryDisplayBackend::CreateRenderer3D(window);
            },
            [this, window] {
                const auto found = mWindows.find(SdlWindowOf(window));
                if (found != mWindows.end())
                    found->second.has3D = false;
            });
    }

    // SDL's dummy video driver has no OpenGL, and its software renderer is part of SDL itself.
    bool Renderer3DLoadsDriver() override { return !mKeepFrames && FirstRendererName() != "software"; }

    void Forget(SDL_Window* window)
    {
        ForgetScaling(window);
        const auto found = mWindows.find(window);
        if (found == mWindows.end())
            return;
        SDL_DestroyTexture(found->second.texture);
        mWindows.erase(found);
    }

    void Invalidate(SDL_Window* window)
    {
        if (const auto found = mWindows.find(window); found != mWindows.end())
            found->second.wholeFrame = true;
    }

    bool WindowToPicture(SDL_Window* window, int& x, int& y) const
    {
        std::lock_guard lock(mScalingLock);
        const auto found = mScaling.find(window);
        if (found == mScaling.end())
            return false;
        const Scaling& s = found->second;
        if (s.shownWidth <= 0 || s.shownHeight <= 0)
            return false;
        // Truncated towards zero, as SDL maps the pointer's events.
        x = int(int64_t(x - s.left) * s.width / s.shownWidth);
        y = int(int64_t(y - s.top) * s.height / s.shownHeight);
        return true;
    }

private:
    // SDL records a full-screen window as covering its screen at once; the window system
    // may not make it so. Without a window manager that supports full screen nothing will;
    // with one, a window not shown yet is mapped full screen (the window system asks for it
    // before mapping), and a shown one gets its new place within a moment.
    static bool FullScreenGiven(SDL_Window* native)
    {
        SDL_Rect screen{};
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(native), 0), &screen) != 0 ||
            !X11ClientPlace(native, x, y, width, height))
            return true; // no way to tell: SDL's word holds
        if (!X11HasFullScreenManager(native))
            return false;
        if (!(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN))
            return true;
        const uint32_t start = SDL_GetTicks();
        while (!(x == screen.x && y == screen.y && width == screen.w && height == screen.h)) {
            if (SDL_GetTicks() - start > kFullScreenPatienceMs || !X11ClientPlace(native, x, y, width, height))
                return false;
            SDL_Delay(10);
        }
        return true;
    }

    // The size a full-screen window covers: the screen's mode it switches to, or the desktop's.
    static std::pair<int, int> CoveredSize(SDL_Window* native)
    {
        if ((SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP) {
            if (SDL_DisplayMode mode{}; SDL_GetWindowDisplayMode(native, &mode) == 0)
                return {mode.w, mode.h};
        }
        SDL_Rect screen{};
        SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(native), 0), &screen);
        return {screen.w, screen.h};
    }

    // The renderer SDL tries first for a window: the one the environment names, else the
    // first of its list.
    static std::string FirstRendererName()
    {
        if (const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER); named && *named)
            return named;
        SDL_RendererInfo info{};
        if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name)
            return info.name;
        return "unknown";
    }

    static void SayOnceFullScreenRefused()
    {
        static bool said = false;
        if (!std::exchange(said, true))
            DebugOutput("Display: the window system did not make the window full screen; it plays in a window\n");
    }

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

    // The frame goes straight into the window surface where its picture fills the window
    // one to one and no 3D renderer shares the window; otherwise the renderer scales it.
    void Show(SDL_Window* native, const PresentedFrame& frame)
    {
        const SurfaceRect& area = frame.area;
        const auto* first = static_cast<const uint8_t*>(frame.pixels) + ptrdiff_t(area.top) * frame.pitch +
                            area.left * frame.format.BytesPerPixel();
        WindowState& state = mWindows[native];
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(native, &width, &height);
        const uint32_t format = SdlFormatOf(frame.format);
        if (!state.has3D && width == frame.picture.Width() && height == frame.picture.Height()) {
            DropRenderer(native, state);
            if (ShowOnSurface(native, state, first, frame.pitch, format, frame))
                return;
        }
        ShowScaled(native, state, first, frame.pitch, format, frame);
    }

    // The renderer made for an earlier scaled picture goes, so that the window surface can
    // be used (SDL allows one or the other).
    void DropRenderer(SDL_Window* native, WindowState& state)
    {
        SDL_Renderer* renderer = SDL_GetRenderer(native);
        if (!renderer)
            return;
        ForgetScaling(native);
        SDL_DestroyTexture(state.texture);
        state.texture = nullptr;
        SDL_DestroyRenderer(renderer);
        state.surface = nullptr;
        state.viaRenderer = false;
        state.vsync = -1;
        state.vsyncRefused = false;
    }

    // Copies the rows of the changed part that differ from what the surface holds, at the
    // area's own place in the picture, and sends only those bands to the window system; a new
    // surface, one the window system lost (exposed, resized) or one that showed another part
    // of the primary is sent whole. The part of the window off the desktop is left alone.
    // False when the window has no usable surface.
    bool ShowOnSurface(SDL_Window* native, WindowState& state, const uint8_t* first, int32_t pitch, uint32_t format,
                       const PresentedFrame& frame)
    {
        const SurfaceRect& area = frame.area;
        const int width = area.Width();
        const int height = area.Height();
        SDL_Surface* surface = SDL_GetWindowSurface(native);
        if (!surface || surface->w != frame.picture.Width() || surface->h != frame.picture.Height() ||
            SDL_MUSTLOCK(surface))
            return false;
        if (surface->format->format != format) {
            mStaging.resize(size_t(surface->pitch) * size_t(height));
            if (SDL_ConvertPixels(width, height, format, first, pitch, surface->format->format, mStaging.data(),
                                  surface->pitch) != 0)
                return false;
            first = mStaging.data();
            pitch = surface->pitch;
        }
        const bool whole = state.wholeFrame || state.surface != surface || !(state.area == area) ||
                           !(state.picture == frame.picture);
        state.surface = surface;
        state.picture = frame.picture;
        state.area = area;
        state.wholeFrame = false;
        state.viaRenderer = false;
        const int top = whole ? 0 : std::clamp(frame.changed.top - area.top, 0, height);
        const int bottom = whole ? height : std::clamp(frame.changed.bottom - area.top, top, height);
        const SurfaceRect place{area.left - frame.picture.left, area.top - frame.picture.top,
                                area.right - frame.picture.left, area.bottom - frame.picture.top};
        CopyChangedRows(surface, place, first, pitch, top, bottom, whole);
        if (!mChanged.empty())
            SDL_UpdateWindowSurfaceRects(native, mChanged.data(), int(mChanged.size()));
        return true;
    }

    // Brings the rows top..bottom of the area up to the frame, at `place` on the surface, and
    // collects the changed part of the surface as one rectangle per run of changed rows,
    // spanning the columns that changed in any of them.
    void CopyChangedRows(SDL_Surface* surface, const SurfaceRect& place, const uint8_t* first, int32_t pitch,
                         int top, int bottom, bool whole)
    {
        mChanged.clear();
        const int bytes = surface->format->BytesPerPixel;
        const size_t rowBytes = size_t(place.Width()) * size_t(bytes);
        bool inRun = false;
        for (int y = top; y < bottom; ++y) {
            const uint8_t* from = first + ptrdiff_t(y) * pitch;
            auto* to = static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(place.top + y) * surface->pitch +
                       ptrdiff_t(place.left) * bytes;
            size_t begin = 0;
            size_t end = rowBytes;
            if (!whole) {
                if (std::memcmp(from, to, rowBytes) == 0) {
                    inRun = false;
                    continue;
                }
                begin = FirstDifference(from, to, rowBytes);
                end = EndOfDifference(from, to, rowBytes);
            }
            std::memcpy(to + begin, from + begin, end - begin);
            const int left = place.left + int(begin) / bytes;
            const int right = place.left + int((end + size_t(bytes) - 1) / size_t(bytes));
            if (inRun) {
                SDL_Rect& run = mChanged.back();
                const int runRight = std::max(run.x + run.w, right);
                run.x = std::min(run.x, left);
                run.w = runRight - run.x;
                ++run.h;
            } else {
                mChanged.push_back({left, place.top + y, right - left, 1});
                inRun = true;
            }
        }
    }

    // Copies the area into the window's streaming texture and shows the picture scaled to
    // the window, bars black, the area at its own place in it. The renderer's target is put
    // back afterwards for the 3D renderer.
    void ShowScaled(SDL_Window* native, WindowState& state, const uint8_t* first, int32_t pitch, uint32_t format,
                    const PresentedFrame& frame)
    {
        SDL_Renderer* renderer = RendererOf(native);
        if (!renderer)
            return;
        const int width = frame.area.Width();
        const int height = frame.area.Height();
        if (!state.texture || state.width != width || state.height != height || state.format != format) {
            SDL_DestroyTexture(state.texture);
            state.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
            state.width = width;
            state.height = height;
            state.format = format;
            if (!state.texture)
                return;
        }
        SDL_UpdateTexture(state.texture, nullptr, first, pitch);
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, frame.picture.Width(), frame.picture.Height());
        KeepScaling(native, renderer, frame.picture.Width(), frame.picture.Height());
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect place{frame.area.left - frame.picture.left, frame.area.top - frame.picture.top, width, height};
        SDL_RenderCopy(renderer, state.texture, nullptr, &place);
        AskVSync(renderer, state, frame.atBlank);
        SDL_RenderPresent(renderer);
        state.viaRenderer = true;
        SDL_SetRenderTarget(renderer, target);
    }

    // The renderer waits for the blank only for a frame asked to come at it: any other (the
    // cursor's moves between frames, a copy while a system box is up) shows at once. A
    // driver that will not wait leaves the frames after to the simulated beam
    // (`PresentWaitsForBlank`).
    static void AskVSync(SDL_Renderer* renderer, WindowState& state, bool on)
    {
        if (state.vsync == int(on))
            return;
        state.vsync = int(on);
        SDL_RendererInfo info{};
        const bool set = SDL_RenderSetVSync(renderer, on ? 1 : 0) == 0 && SDL_GetRendererInfo(renderer, &info) == 0;
        if (on && !(set && (info.flags & SDL_RENDERER_PRESENTVSYNC))) {
            state.vsyncRefused = true;
            SayOnceVSyncRefused();
        }
    }

    static void SayOnceVSyncRefused()
    {
        static bool said = false;
        if (!std::exchange(said, true))
            DebugOutput("Display: the renderer cannot wait for the vertical blank; presentations follow a "
                        "simulated beam\n");
    }

    // Where the renderer puts the picture on the window, taken while the window is its
    // target: SDL maps the pointer through whatever target is set, and a 3D renderer keeps
    // its texture as the target between frames, when the cursor thread asks.
    void KeepScaling(SDL_Window* native, SDL_Renderer* renderer, int width, int height)
    {
        constexpr int kStep = 1 << 12;
        float x0 = 0;
        float y0 = 0;
        float x1 = 0;
        float y1 = 0;
        SDL_RenderWindowToLogical(renderer, 0, 0, &x0, &y0);
        SDL_RenderWindowToLogical(renderer, kStep, kStep, &x1, &y1);
        const double scaleX = kStep / double(x1 - x0);
        const double scaleY = kStep / double(y1 - y0);
        const Scaling scaling{int(std::lround(-x0 * scaleX)), int(std::lround(-y0 * scaleY)),
                              int(std::lround(width * scaleX)), int(std::lround(height * scaleY)), width, height};
        std::lock_guard lock(mScalingLock);
        mScaling[native] = scaling;
    }

    void ForgetScaling(SDL_Window* native)
    {
        std::lock_guard lock(mScalingLock);
        mScaling.erase(native);
    }

    // The picture's width x height pixels fill shownWidth x shownHeight window pixels from
    // (left, top).
    struct Scaling {
        int left, top, shownWidth, shownHeight, width, height;
    };

    bool mKeepFrames = false;
    std::map<SDL_Window*, WindowState> mWindows;
    mutable std::mutex mScalingLock; // the main thread keeps, the cursor thread reads
    std::map<SDL_Window*, Scaling> mScaling;
    std::vector<uint8_t> mStaging; // the frame in the window surface's format, where they differ
    std::vector<SDL_Rect> mChanged;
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

void SdlDisplayInvalidateWindow(SDL_Window* window) { Instance().Invalidate(window); }

bool SdlDisplayWindowToPicture(SDL_Window* window, int& x, int& y) { return Instance().WindowToPicture(window, x, y); }

void SdlDisplayForgetWindow(SDL_Window* window)
{
    Instance().Forget(window);
    if (SDL_Renderer* renderer = SDL_GetRenderer(window))
        SDL_DestroyRenderer(renderer);
}

} // namespace platform
