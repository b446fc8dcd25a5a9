/*
 * Gives the texel size of the texture formats and wraps a renderer that is made on demand. Calls
 * that need the real device go through `Device()`, which runs the factory the first time and
 * returns the same device afterwards. Identity and video memory are answered without making one.
 * On destruction the real device goes first, then the `unmade` callback runs.
 */
#include "platform/Renderer3D.h"

#include <utility>

namespace platform {

// Expects a single format bit: a set such as `kTexA4R4G4B4 | kTexR5G6B5` (6) matches no case and
// gives 0.
int TexelBytes(uint32_t format)
{
    switch (format) {
    case kTexA8R8G8B8:
        return 4;
    case kTexA4R4G4B4:
    case kTexR5G6B5:
        return 2;
    case kTexPal8:
        return 1;
    default:
        return 0;
    }
}

namespace {

class DeferredRenderer3D final : public Renderer3D {
public:
    DeferredRenderer3D(AdapterIdentity3D identity, std::function<std::unique_ptr<Renderer3D>()> make,
                       std::function<void()> unmade)
        : mIdentity(std::move(identity)), mMake(std::move(make)), mUnmade(std::move(unmade))
    {
    }

    ~DeferredRenderer3D() override
    {
        if (!mDevice)
            return;
        // Reset by hand because members are destroyed only after this body, which would run
        // `mUnmade` while the device still exists.
        mDevice.reset();
        if (mUnmade)
            mUnmade();
    }

    Renderer3DCaps GetCaps() const override { return Device().GetCaps(); }
    // The identity names the adapter in stored test results, so it stays the same before and
    // after the device is made.
    AdapterIdentity3D GetIdentity() const override { return mIdentity; }
    // Bypasses `Device()` so that asking does not make the device; until one exists, `bytes` is
    // left untouched.
    bool GetVideoMemory(uint64_t* bytes) const override { return mDevice && mDevice->GetVideoMemory(bytes); }

    int32_t CreateTexture(int width, int height, uint32_t format, bool renderTarget,
                          std::unique_ptr<Texture3D>* texture) override
    {
        // The texture comes straight from the real device, unwrapped, so `SetTexture` and
        // `SetRenderTarget` can pass it back as it is. It must be released before this wrapper,
        // which destroys that device.
        return Device().CreateTexture(width, height, format, renderTarget, texture);
    }
    int32_t SetRenderTarget(Texture3D* target) override { return Device().SetRenderTarget(target); }
    int32_t Clear(uint32_t argb) override { return Device().Clear(argb); }
    int32_t BeginScene() override { return Device().BeginScene(); }
    int32_t EndScene() override { return Device().EndScene(); }
    void SetBlend(Blend3D blend) override { Device().SetBlend(blend); }
    int32_t SetLinearFilter(bool linear) override { return Device().SetLinearFilter(linear); }
    int32_t SetTexture(Texture3D* texture) override { return Device().SetTexture(texture); }
    int32_t Draw(Primitive3D primitive, const Vertex3D* vertices, int count) override
    {
        return Device().Draw(primitive, vertices, count);
    }
    int32_t ReadPixels(int x, int y, int width, int height, uint32_t* argb, int pitch) override
    {
        return Device().ReadPixels(x, y, width, height, argb, pitch);
    }

private:
    // Const because `GetCaps` is const and may be the first call, hence the mutable `mDevice`.
    // Takes no lock, so it relies on one thread using the renderer at a time.
    Renderer3D& Device() const
    {
        if (!mDevice)
            mDevice = mMake();
        return *mDevice;
    }

    AdapterIdentity3D mIdentity;
    std::function<std::unique_ptr<Renderer3D>()> mMake;
    std::function<void()> mUnmade;
    mutable std::unique_ptr<Renderer3D> mDevice;
};

} // namespace

std::unique_ptr<Renderer3D> CreateDeferredRenderer3D(AdapterIdentity3D identity,
                                                     std::function<std::unique_ptr<Renderer3D>()> make,
                                                     std::function<void()> unmade)
{
    return std::make_unique<DeferredRenderer3D>(std::move(identity), std::move(make), std::move(unmade));
}

} // namespace platform
