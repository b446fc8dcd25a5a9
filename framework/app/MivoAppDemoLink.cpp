/*
 * Passes the demo calls of HTTP transfers on to the application and its demo stream, keeping no
 * demo state of its own. Construction registers the object and destruction clears the
 * registration, so a second link alive at once would replace the first, and either one's end would
 * unregister both.
 */
#include "framework/app/MivoAppDemoLink.h"

#include "framework/app/MivoAppBase.h"
#include "framework/app/demo/DemoStream.h"

namespace Mivo {

MivoAppDemoLink::MivoAppDemoLink(MivoAppBase& app) : mApp(app)
{
    HTTPTransfer::SetDemoLink(this);
}

MivoAppDemoLink::~MivoAppDemoLink()
{
    HTTPTransfer::SetDemoLink(nullptr);
}

bool MivoAppDemoLink::IsRecordingDemo() const { return mApp.mRecording; }

bool MivoAppDemoLink::IsPlayingDemo() const { return mApp.mPlaying; }

Buffer& MivoAppDemoLink::GetDemoStream() { return mApp.GetDemoStream().GetBuffer(); }

void MivoAppDemoLink::WriteDemoTimeStamp() { mApp.WriteDemoTimeStamp(); }

bool MivoAppDemoLink::ReadDemoEventHeader() { return mApp.ReadDemoEventHeader(); }

bool MivoAppDemoLink::IsPendingDemoMouse() const { return mApp.GetDemoStream().IsPendingMouse(); }

int MivoAppDemoLink::GetPendingDemoCode() const { return mApp.GetDemoStream().GetPendingCode(); }

void MivoAppDemoLink::SetDemoHeaderNeeded() { mApp.GetDemoStream().SetHeaderNeeded(); }

} // namespace Mivo
