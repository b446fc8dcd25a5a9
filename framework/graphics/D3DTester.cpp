#include "framework/graphics/D3DTester.h"

namespace Mivo {

bool D3DTester::sTestTexturesA8R8G8B8 = true;

void D3DTestImage::Resize(int width, int height)
{
    mBits.clear();
    mWidth = 0;
    mHeight = 0;
    if (width > 0 && height > 0) {
        mBits.assign(size_t(width) * size_t(height), 0);
        mWidth = width;
        mHeight = height;
    }
}

D3DTester::D3DTester(MivoAppBase* app) : mApp(app) {}

D3DTester::~D3DTester() { ReleaseAll(); }

void D3DTester::Run(uintptr_t window, platform::Renderer3D* device)
{
    (void)window;
    (void)device;
    mFailureReason = "not tested";
}

void D3DTester::DXError(int32_t result, const char* step)
{
    if (result < 0)
        throw TestException(std::string("DXError - ") + step);
}

uint32_t D3DTester::ExpandPixel(uint32_t pixel, uint32_t, uint32_t, uint32_t) { return pixel; }

int D3DTester::ColorDistance(uint32_t, uint32_t) { return 0; }

bool D3DTester::RunTests(uintptr_t, platform::Renderer3D*) { return false; }

void D3DTester::RunRenderTests() {}

bool D3DTester::ReadCachedResults() { return false; }

void D3DTester::WriteResults() {}

void D3DTester::ReleaseAll() {}

bool D3DTester::IsCardSupported(const std::string&) { return true; }

std::string D3DTester::SettingsKey() const { return {}; }

} // namespace Mivo
