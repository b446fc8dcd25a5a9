// The program's entry: the program folder becomes the working folder, then the game's
// application object is made, initialised, run and deleted. A run that reported a fatal
// error and then shut down ends with a failing exit code.
#include "game/shell/GameApp.h"
#include "platform/FileSystem.h"

int main()
{
    platform::SetWorkingFolder(platform::ProgramFolder());
    auto* app = new Mivo::GameApp();
    app->Init();
    app->Start();
    const int code = app->GetExitCode();
    delete app;
    return code;
}
