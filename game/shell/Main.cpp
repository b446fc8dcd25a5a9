// The program's entry: the program folder becomes the working folder, then the application
// object is made, initialised, run and deleted.
#include "framework/app/MivoAppBase.h"
#include "platform/FileSystem.h"

int main()
{
    platform::SetWorkingFolder(platform::ProgramFolder());
    auto* app = new Mivo::MivoAppBase();
    app->Init();
    app->Start();
    delete app;
    return 0;
}
