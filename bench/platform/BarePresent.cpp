// The floor for presenting a software frame: a bare SDL program that copies a whole
// 1024 x 768 frame into its window surface and sends it to the window system, at a given
// rate for a given time, then prints the CPU time it took per frame. scripts/idle.sh runs
// it beside the game on the same X server.
//   bare_present FRAMES_PER_SECOND SECONDS
#include <SDL.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

} // namespace

int main(int argc, char** argv)
{
    const double rate = argc > 1 ? std::atof(argv[1]) : 60;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    if (rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: bare_present FRAMES_PER_SECOND SECONDS\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_present", 0, 0, 1024, 768, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "bare_present: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<uint32_t> frame(size_t(1024) * 768);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
    const double start = CpuSeconds();
    const uint64_t period = uint64_t(SDL_GetPerformanceFrequency() / rate);
    uint64_t next = SDL_GetPerformanceCounter();
    int frames = 0;
    for (; frames < int(rate * seconds); ++frames) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        frame[size_t(frames) % frame.size()] ^= 0xFFFFFF; // a frame that is not the last one
        for (int y = 0; y < 768; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch, &frame[size_t(y) * 1024],
                        1024 * 4);
        SDL_UpdateWindowSurface(window);
        next += period;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay(uint32_t((next - now) * 1000 / SDL_GetPerformanceFrequency()));
    }
    const double used = CpuSeconds() - start;
    std::printf("bare_present: %d frames, %.3f ms CPU per frame, %.1f %% of a core\n", frames, used * 1000 / frames,
                used * 100 / seconds);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
