#include "framework/graphics/D3DInterface.h"

#include "framework/app/Matrix3x3.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"

namespace Mivo {

namespace {
std::string gLastD3DErrorText;
}

bool D3DInterface::sRenderTargetLost = false;

bool D3DCheckResult(int32_t result, const char* step)
{
    (void)step;
    return result < 0;
}

const std::string& LastD3DErrorText() { return gLastD3DErrorText; }

void ClearLastD3DErrorText() { gLastD3DErrorText.clear(); }

D3DInterface::D3DInterface() = default;

D3DInterface::~D3DInterface() { Cleanup(); }

bool D3DInterface::Init(DDInterface* display)
{
    mDisplay = display;
    return false;
}

void D3DInterface::Cleanup() { mInScene = false; }

bool D3DInterface::EnsureSceneReady() { return false; }

void D3DInterface::EndScene() { mInScene = false; }

void D3DInterface::FillRectangle(const Rect&, const Color&, int) {}

void D3DInterface::DrawLineSegment(double, double, double, double, const Color&, int) {}

void D3DInterface::FillConvexPolygon(const Point*, int, const Rect*, const Color&, int, int, int) {}

void D3DInterface::BlitAt(MemoryImage*, float, float, const Rect&, const Color&, int, bool) {}

void D3DInterface::BlitAtSubpixel(MemoryImage*, float, float, const Rect&, const Rect&, const Color&, int) {}

void D3DInterface::BlitMirrored(MemoryImage*, float, float, const Rect&, const Color&, int, bool) {}

void D3DInterface::BlitRotated(MemoryImage*, float, float, const Rect&, const Color&, int, double, float, float,
                               const Rect&)
{
}

void D3DInterface::BlitStretched(MemoryImage*, const Rect&, const Rect&, const Rect&, const Color&, int, bool, bool)
{
}

void D3DInterface::BlitTransformed(MemoryImage*, const Rect*, const Color&, int, const Rect&, const Matrix3x3&, bool,
                                   float, float, bool)
{
}

void D3DInterface::BlitTexturedTriangles(const RasterVertex*, int, const Color&, int, MemoryImage*, float, float,
                                         bool)
{
}

bool D3DInterface::PrepareTextures(MemoryImage*) { return false; }

void D3DInterface::RemoveImageTextures(MemoryImage*) {}

bool D3DInterface::RefreshTexture(MemoryImage*, uint32_t*) { return false; }

void D3DInterface::SetBlendMode(int) {}

void D3DInterface::SetLinearFilter(bool) {}

} // namespace Mivo
