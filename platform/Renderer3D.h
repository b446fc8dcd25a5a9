#pragma once
// The 3D renderer service: a device that draws textured and vertex-coloured primitives,
// given in screen coordinates, into a render-target texture.
//
// It offers what the program's 3D layer asks of a device: textures in a few formats that
// can be locked for writing and reading, two blend modes (normal "over" and additive), point
// or linear filtering, triangle lists, strips and fans, line strips, render targets with
// read-back, the texture limits, and the adapter's name and a stable 16-byte identity.
//
// Positions follow the pixel-centre convention of the program's 3D layer: pixel (x, y) is
// covered by the square from (x - 0.5, y - 0.5) to (x + 0.5, y + 0.5), so a quad from
// (-0.5, -0.5) to (w - 0.5, h - 0.5) covers exactly w x h pixels. Each back end maps that to
// its own convention.
//
// Results are 32-bit codes: 0 for success and negative values from the display layer's
// error family (framework/common/DirectXErrors names them).
//
// Ownership: textures belong to the device that made them and must be released before it.
// Threads: one thread uses a device at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

constexpr int32_t kRender3DOk = 0;
constexpr int32_t kRender3DUnsupported = int32_t(0x80004001);   // the device cannot do it
constexpr int32_t kRender3DGeneric = int32_t(0x80004005);       // the device failed
constexpr int32_t kRender3DOutOfMemory = int32_t(0x8007000E);
constexpr int32_t kRender3DInvalidParams = int32_t(0x80070057);
constexpr int32_t kRender3DSurfaceBusy = int32_t(0x887601AE);   // already locked
constexpr int32_t kRender3DOutOfVideoMemory = int32_t(0x8876017C);

// Texture formats, one bit each so that a device can report a set of them.
enum TextureFormat3D : uint32_t {
    kTexA8R8G8B8 = 1, // 32-bit 0xAARRGGBB
    kTexA4R4G4B4 = 2, // 16-bit, a nibble per channel, alpha in the high nibble
    kTexR5G6B5 = 4,   // 16-bit, no alpha
    kTexPal8 = 8,     // 8-bit indices into a 256-entry 0xAARRGGBB palette
};

// Bytes per texel of a format; 0 for an unknown one.
int TexelBytes(uint32_t format);

enum class Primitive3D { TriangleList, TriangleStrip, TriangleFan, LineStrip };
enum class Blend3D { Normal, Additive };

// A vertex in screen coordinates. The diffuse colour (0xAARRGGBB) modulates the texel, or is
// the colour itself when no texture is set.
struct Vertex3D {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

class Texture3D {
public:
    virtual ~Texture3D() = default;
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    uint32_t Format() const { return mFormat; }
    bool IsRenderTarget() const { return mRenderTarget; }

    // Texels of the whole texture in its own format; `readOnly` promises no writes, else
    // the texels are sent to the device at `Unlock`. A render target is read back first,
    // with all drawing finished. Fails while already locked.
    virtual int32_t Lock(void** texels, int* pitch, bool readOnly) = 0;
    virtual int32_t Unlock() = 0;
    // The 256 entries (0xAARRGGBB) of a PAL8 texture.
    virtual int32_t SetPalette(const uint32_t* colors) = 0;
    virtual int32_t GetPalette(uint32_t* colors) = 0;

protected:
    Texture3D(int width, int height, uint32_t format, bool renderTarget)
        : mWidth(width), mHeight(height), mFormat(format), mRenderTarget(renderTarget)
    {
    }

private:
    int mWidth;
    int mHeight;
    uint32_t mFormat;
    bool mRenderTarget;
};

// What a device tells about itself.
struct Renderer3DCaps {
    int minTextureWidth = 1;
    int minTextureHeight = 1;
    int maxTextureWidth = 0; // 0: the device states no limits
    int maxTextureHeight = 0;
    int maxTextureAspect = 0; // 0: any aspect
    uint32_t textureFormats = 0; // set of `TextureFormat3D` bits
};

// Who the adapter is.
struct AdapterIdentity3D {
    uint8_t guid[16] = {};
    std::string driver;      // driver file, may be empty
    std::string description; // human-readable adapter name
    int driverYear = 0;      // year of the driver's date; 0 when unknown
};

class Renderer3D {
public:
    virtual ~Renderer3D() = default;

    virtual Renderer3DCaps GetCaps() const = 0;
    virtual AdapterIdentity3D GetIdentity() const = 0;
    // Video memory in bytes; false when the device cannot tell.
    virtual bool GetVideoMemory(uint64_t* bytes) const = 0;

    // A texture of `format`, or a render target (A8R8G8B8) that the device can draw into.
    virtual int32_t CreateTexture(int width, int height, uint32_t format, bool renderTarget,
                                  std::unique_ptr<Texture3D>* texture) = 0;

    // Where the following primitives land; must be one of this device's render targets.
    virtual int32_t SetRenderTarget(Texture3D* target) = 0;
    virtual int32_t Clear(uint32_t argb) = 0;
    virtual int32_t BeginScene() = 0;
    virtual int32_t EndScene() = 0;

    virtual void SetBlend(Blend3D blend) = 0;
    // Point or linear sampling of the textures drawn from now on.
    virtual int32_t SetLinearFilter(bool linear) = 0;
    // Null draws untextured.
    virtual int32_t SetTexture(Texture3D* texture) = 0;
    virtual int32_t Draw(Primitive3D primitive, const Vertex3D* vertices, int count) = 0;

    // Copies a rectangle of the current render target into `argb` (0xAARRGGBB words,
    // `pitch` bytes per row); finishes all drawing first.
    virtual int32_t ReadPixels(int x, int y, int width, int height, uint32_t* argb, int pitch) = 0;
};

// A device on SDL's software renderer drawing into memory: the stand-in device of headless
// runs and tests. Its name is "software".
std::unique_ptr<Renderer3D> CreateSoftwareRenderer3D();

// A device that tells `identity` at once and makes the real one with `make` only when it is
// first asked for anything else, so that naming the adapter loads no driver. Until then it
// knows no video memory. `make` must not return null. `unmade`, when given, runs once the
// real device is destroyed, with this one; never when none was made.
std::unique_ptr<Renderer3D> CreateDeferredRenderer3D(AdapterIdentity3D identity,
                                                     std::function<std::unique_ptr<Renderer3D>()> make,
                                                     std::function<void()> unmade = {});

} // namespace platform
