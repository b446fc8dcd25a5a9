// A program that ends itself through `ExitProgram` soon after `Start`, on the real window
// system and display, while its cursor and loading threads run. A run that leaves a thread
// working while the process ends aborts instead of exiting with 0.
//
// Without arguments the main thread exits a few updates in, while the loading thread may
// still run; with "loading" the loading thread asks for the exit itself.
#include "framework/app/MivoAppBase.h"

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class ExitingApp : public Mivo::MivoAppBase {
public:
    explicit ExitingApp(bool exitFromLoading) : mExitFromLoading(exitFromLoading)
    {
        mProductName = "ExitAfterStart" + std::to_string(getpid());
        mCommandLineParsed = true;
    }

    void RunLoadingTasks() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        if (mExitFromLoading)
            ExitProgram(0);
    }
    void RunUpdates() override
    {
        MivoAppBase::RunUpdates();
        if (!mExitFromLoading && mUpdateCount == 5)
            ExitProgram(0);
    }

private:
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
