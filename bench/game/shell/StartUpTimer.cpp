/*
 * Runs this executable again as a child and turns the clock reading the child prints into a
 * duration. `TimeStartUp` is the parent's half: it notes the start, spawns the child with its
 * standard output on a pipe, reads until that pipe closes and then reaps the child.
 * `RunStartUpChild` is the child's half and runs either the game or the bare SDL sequence, both of
 * which report through `ReportReady`. A time is returned only when the report parsed, the pipe
 * closed before the deadline and the child exited with 0.
 */
#include "bench/game/shell/StartUpTimer.h"

#include "bench/game/shell/UserFolders.h"
#include "game/shell/GameApp.h"
#include "game/shell/TitleScreen.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/WindowMessages.h"

#include <SDL.h>

#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Mivo::bench {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Covers the child's whole life and not just its report, since the parent reads until the output
// closes.
constexpr int kReportTimeoutMs = 120000;

int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The time is taken before the write, so delays in the pipe don't count. Standard output is fully
// buffered on a pipe, hence the flush, which sends the line before shutdown begins.
void ReportReady()
{
    std::printf("ready %" PRId64 "\n", NowNanoseconds());
    std::fflush(stdout);
}

// The game as the program runs it, ending itself once its title lets the player go on.
class StartUpGame : public GameApp {
public:
    void RunUpdates() override
    {
        if (mUpdateCount == 0) {
            // Packs x = 1 into the low 16 bits and y = 1 into the high ones, as Win32 mouse
            // messages carry a position: 1 | 65536 = 65537.
            const int64_t corner = int64_t(1) | int64_t(1) << 16;
            WindowProc(mMainWindow, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, corner);
            WindowProc(mMainWindow, platform::WM_LBUTTONUP, 0, corner);
            ProcessQueuedMessages(false);
        }
        GameApp::RunUpdates();
        // Null while there is no title screen or it is of another type, so the readiness test just
        // waits for a later update.
        auto* title = dynamic_cast<TitleScreen*>(mTitleScreen);
        // `mReady` keeps the report to a single line should updates still run after `Shutdown`,
        // and it decides the exit status in `RunGame`.
        if (!mReady && title != nullptr && title->IsReady()) {
            mReady = true;
            ReportReady();
            Shutdown();
        }
    }

    bool mReady = false;
};

int RunGame()
{
    // Declared before the game so that it is destroyed after it: the folders exist for the game's
    // whole life, teardown included.
    UserFolders folders;
    platform::SetProcessArguments({"mivo"});
    platform::SetWorkingFolder(platform::ProgramFolder());
    auto game = std::make_unique<StartUpGame>();
    game->Init();
    game->Start();
    return game->mReady ? 0 : 1;
}

void Silence(void*, Uint8* stream, int bytes)
{
    SDL_memset(stream, 0, size_t(bytes));
}

// The game's window, display and sound device as the platform layer opens them.
int RunBareSdl()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Mivo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                          SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALWAYS_ON_TOP);
    // Each step runs only if the one before it succeeded, so a null texture stands for a failure
    // anywhere in the chain.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                    : nullptr;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    const bool opened = texture != nullptr && device != 0;
    if (opened) {
        const std::vector<uint32_t> black(size_t(kWidth) * kHeight, 0xFF000000u);
        SDL_UpdateTexture(texture, nullptr, black.data(), kWidth * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // SDL opens audio devices paused; this starts the callback.
        SDL_PauseAudioDevice(device, 0);
        // Reported before the teardown below, which therefore stays out of the measured time.
        ReportReady();
    }
    if (device != 0)
        SDL_CloseAudioDevice(device);
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
    return opened ? 0 : 1;
}

// Everything the child writes until it closes its output or `deadline` passes; whether it
// closed it.
bool ReadUntilClosed(int fd, std::string& output, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    char buffer[4096];
    for (;;) {
        // Worked out anew each turn, so output arriving in pieces can't extend the deadline. The
        // cast truncates: with less than 1 ms left the count is 0 and the wait ends.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        // A timeout or an interrupting signal leads back to the deadline check.
        if (poll(&entry, 1, int(left.count())) <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        // 0 is end of file, reached once no process holds the write end; a negative count is a
        // read error and gives false.
        if (got <= 0)
            return got == 0;
        output.append(buffer, size_t(got));
    }
}

} // namespace

double TimeStartUp(const std::string& kind, std::string& failure)
{
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string argument = kStartUpSwitch + kind;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    int pipeEnds[2];
    // Close-on-exec keeps both original descriptors out of the child. The copy that dup2 makes as
    // its standard output doesn't inherit the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failure = "no pipe for the child";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    // Taken right before the spawn, so process creation and library loading are part of the
    // result.
    const int64_t start = NowNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go, or the read would never see end of file.
    close(pipeEnds[1]);
    std::string output;
    const bool closed = spawned == 0 &&
                        ReadUntilClosed(pipeEnds[0], output,
                                        std::chrono::steady_clock::now() + std::chrono::milliseconds(kReportTimeoutMs));
    close(pipeEnds[0]);
    // Must return before the kill below: `child` may still be 0, and `kill(0, ...)` signals the
    // caller's whole process group.
    if (spawned != 0) {
        failure = "the " + kind + " child did not start";
        return -1;
    }
    // Without this, `waitpid` could block for as long as a hung child lives.
    if (!closed)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    int64_t ready = 0;
    // Searches instead of reading from the start, so text printed ahead of the report does no
    // harm.
    const size_t at = output.find("ready ");
    if (at == std::string::npos || std::sscanf(output.c_str() + at, "ready %" SCNd64, &ready) != 1 || !closed ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = "the " + kind + " child did not report ready and end well";
        return -1;
    }
    // For example, start 5000000000 and ready 7500000000 give 2.5 seconds.
    return double(ready - start) * 1e-9;
}

int RunStartUpChild(const std::string& kind)
{
    if (kind == kGameChild)
        return RunGame();
    if (kind == kBareChild)
        return RunBareSdl();
    std::fprintf(stderr, "unknown start-up child \"%s\"\n", kind.c_str());
    return 2;
}

} // namespace Mivo::bench
