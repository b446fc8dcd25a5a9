// A program that ends itself through `ExitProgram` soon after `Start`, on the real window
// system and display, while its cursor and loading threads, the music's refill thread and
// the sound library's mixer run (the loading thread starts the sound library, as the game's
// does). A run that leaves a thread working while the process ends aborts instead of
// exiting with 0; so does one whose exit finds more threads than the exiting ones (on the
// dummy video driver, where no graphics driver adds threads of its own).
//
// Without arguments the main thread exits a few updates in, while the loading thread may
// still run; with "loading" the loading thread asks for the exit itself.
#include "framework/app/MivoAppBase.h"
#include "library/Sound.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// The threads an exit may leave: the main thread and one waiting in `ExitProgram`.
int gThreadsAllowedAtExit = 1;

// The names of the threads of the process.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// Runs first among the exit's handlers, before any static is destroyed. Only on the dummy
// video driver: a real display's graphics driver keeps threads of its own, which a count
// cannot tell from the program's.
void CheckThreadsAtExit()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "dummy")
        return;
    const std::vector<std::string> names = ThreadNames();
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
        std::atexit(CheckThreadsAtExit);
        ExitProgram(0);
    }

    bool mExitFromLoading;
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
