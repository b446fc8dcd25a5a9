#pragma once
// What HTTP transfers take from the application for demos: the event stream and its
// header state. Registered with `HTTPTransfer` while a demo records or plays.

#include "framework/app/crash/HTTPTransfer.h"

namespace Mivo {

class MivoAppBase;

class MivoAppDemoLink : public HTTPTransfer::DemoLink {
public:
    explicit MivoAppDemoLink(MivoAppBase& app);
    ~MivoAppDemoLink() override;
    MivoAppDemoLink(const MivoAppDemoLink&) = delete;
    MivoAppDemoLink& operator=(const MivoAppDemoLink&) = delete;

    bool IsRecordingDemo() const override;
    bool IsPlayingDemo() const override;
    Buffer& GetDemoStream() override;
    void WriteDemoTimeStamp() override;
    bool ReadDemoEventHeader() override;
    bool IsPendingDemoMouse() const override;
    int GetPendingDemoCode() const override;
    void SetDemoHeaderNeeded() override;

private:
    MivoAppBase& mApp;
};

} // namespace Mivo
