// A program that ends itself through `ExitProgram` soon after `Start`, on the real window
// system and display, while its cursor and loading threads, the music's refill thread and
// the sound library's mixer run (the loading thread starts the sound library, as the game's
// does), with a desktop sound holding the audio output too. A run that leaves a thread
// working while the process ends aborts instead of exiting with 0; so does one whose exit
// finds more threads than the exiting ones (on the dummy video driver, where no graphics
// driver adds threads of its own).
//
// Without arguments the main thread exits a few updates in, while the loading thread may
// still run; with "loading" the loading thread asks for the exit itself.
#include "framework/app/MivoAppBase.h"
#include "library/Sound.h"
#include "platform/SystemSound.h"
#include "tests/library/SoundTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// The threads an exit may leave: the main thread and one waiting in `ExitProgram`.
int gThreadsAllowedAtExit = 1;

// The names of the threads of the process that can still run its code. A thread that has
// been joined can stay listed for a moment while the kernel finishes its exit (on a busy
// machine long enough to be seen here); it is marked as exiting (PF_EXITING among the
// flags of its "stat" line) and runs nothing of the program any more, so it does not count.
std::vector<std::string> RunningThreadNames()
{
    constexpr unsigned long kExitingFlag = 0x4;
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue; // gone since the listing
        // "tid (name) state ppid pgrp session tty tpgid flags ...": the name may hold blanks.
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream fields(line.substr(close + 1));
        std::string skipped;
        unsigned long flags = 0;
        for (int i = 0; i < 6; ++i)
            fields >> skipped;
        fields >> flags;
        if (!(flags & kExitingFlag))
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// A desktop sound of 0.1 s of silence, in a file of this run's own.
std::string WriteDesktopSound()
{
    const char* home = std::getenv("HOME");
    const std::string path = std::string(home ? home : "/tmp") + "/beep" + std::to_string(getpid()) + ".wav";
    std::ofstream(path, std::ios::binary) << soundtest::Wav16(std::vector<int16_t>(800), 1, 8000);
    return path;
}

// Runs first among the exit's handlers, before any static is destroyed. Only on the dummy
// video driver: a real display's graphics driver keeps threads of its own, which a count
// cannot tell from the program's.
void CheckThreadsAtExit()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "dummy")
        return;
    const std::vector<std::string> names = RunningThreadNames();
    if (int(names.size()) <= gThreadsAllowedAtExit)
        return;
    std::fprintf(stderr, "threads still there at exit:");
    for (const std::string& name : names)
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    std::_Exit(4);
}

class ExitingApp : public Mivo::MivoAppBase {
public:
    explicit ExitingApp(bool exitFromLoading) : mExitFromLoading(exitFromLoading)
    {
        mProductName = "ExitAfterStart" + std::to_string(getpid());
        mCommandLineParsed = true;
    }

    void OnInitDone() override
    {
        mDesktopSound = WriteDesktopSound();
        platform::PlaySystemSound(mDesktopSound);
    }
    void RunLoadingTasks() override
    {
        Sound::Init(nullptr, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        if (mExitFromLoading) {
            gThreadsAllowedAtExit = 2;
            Exit();
        }
    }
    void RunUpdates() override
    {
        MivoAppBase::RunUpdates();
        if (!mExitFromLoading && mUpdateCount == 5)
            Exit();
    }

private:
    void Exit()
    {
        std::filesystem::remove(mDesktopSound);
        std::atexit(CheckThreadsAtExit);
        ExitProgram(0);
    }

    bool mExitFromLoading;
    std::string mDesktopSound;
};

} // namespace

int main(int argc, char** argv)
{
    auto* app = new ExitingApp(argc > 1 && std::string(argv[1]) == "loading");
    app->Init();
    app->Start();
    delete app;
    return 3; // the exit never gets here
}
