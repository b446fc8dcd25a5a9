// The program's entry: the program folder becomes the working folder, then the application
// object is made, initialised, shows the test frame, runs and is deleted.
#include "framework/app/MivoAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/TestFrame.h"
#include "platform/FileSystem.h"

int main()
{
    platform::SetWorkingFolder(platform::ProgramFolder());
    auto* app = new Mivo::MivoAppBase();
    app->Init();
    if (Mivo::DDInterface* display = app->mDDInterface; display && display->GetScreenImage()) {
        Mivo::Graphics g(display->GetScreenImage());
        Mivo::DrawTestFrame(g, display->mWidth, display->mHeight);
        display->Redraw(nullptr);
    }
    app->Start();
    delete app;
    return 0;
}
