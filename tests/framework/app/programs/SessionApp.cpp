// The application object as a program runs it, with a settings key of its own, for the
// end-to-end session: record, play back, crash and report. It takes the program's own
// switches ("-recnum", "-playnum", "-record", "-crash", ...).
#include "framework/app/MivoAppBase.h"

namespace {

class SessionApp : public Mivo::MivoAppBase {
public:
    SessionApp()
    {
        mProductName = "MivoSession";
        mRegKey = "MivoSession";
        mTitle = L"Mivo Session";
    }
};

} // namespace

int main()
{
    auto* app = new SessionApp();
    app->Init();
    app->Start();
    delete app;
    return 0;
}
