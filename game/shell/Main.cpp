// The program's entry: the program folder becomes the working folder, then the game's
// application object is made, initialised, run and deleted.
#include "game/shell/GameApp.h"
#include "platform/FileSystem.h"

int main()
{
    platform::SetWorkingFolder(platform::ProgramFolder());
    auto* app = new Mivo::GameApp();
    app->Init();
    app->Start();
    delete app;
    return 0;
}
