// The 3D probe (D3DTestProbe.h): a hidden window of its own and the 3D renderer the display
// would make on it, the device part of the start-up 3D test, and the outcome as one record
// on standard output. Exits with 0 once the record is written, with 1 when there is no
// window or no device to test.
#include "framework/graphics/D3DTestProbe.h"
#include "platform/Debug.h"
#include "platform/DisplaySurface.h"
#include "platform/WindowSystem.h"

#include <cstdio>
#include <memory>

namespace {

// The outcome, or false when there was nothing to test. The device goes before its window.
bool TestDeviceOf(platform::WindowHandle window, Mivo::D3DTester::DeviceOutcome& outcome)
{
    std::unique_ptr<platform::Renderer3D> device = platform::ActiveDisplayBackend().CreateRenderer3D(window);
    if (!device)
        return false;
    outcome = Mivo::D3DTester::TestDevice(*device);
    return true;
}

} // namespace

int main()
{
    platform::WindowDesc desc;
    desc.className = Mivo::D3DTestProbe::kProgramName;
    desc.title = L"3D test";
    desc.width = 100;
    desc.height = 100;
    platform::WindowSystem& windows = platform::ActiveWindowSystem();
    const platform::WindowHandle window = windows.CreateWindow(desc);
    Mivo::D3DTester::DeviceOutcome outcome;
    const bool tested = window && TestDeviceOf(window, outcome);
    windows.DestroyWindow(window);
    if (!tested) {
        platform::DebugOutput(std::string("3D probe: no ") + (window ? "device" : "window") + " to test\n");
        return 1;
    }
    const std::string record = Mivo::D3DTestProbe::Encode(outcome);
    return std::fwrite(record.data(), 1, record.size(), stdout) == record.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
