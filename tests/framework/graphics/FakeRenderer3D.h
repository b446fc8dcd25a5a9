/*
 * Test code sets result fields on the renderer, runs the code under test, then reads back counters
 * and recorded draws. State setters only remember the blend, filter and texture; each draw copies
 * those together with its vertices, so a log entry shows the state at that moment. Textures keep
 * their texels in ordinary vectors and refer back to the renderer for failure codes and the live
 * count. Negative results mean failure throughout.
 */
#pragma once
// A 3D device in memory for the renderer's tests: textures of every format (palettes
// included), steps that fail on request, and a log of every primitive drawn.

#include "platform/Renderer3D.h"

#include <algorithm>
#include <vector>

namespace Mivo::test {

// A texture made by the renderer must be released before that renderer goes away, because it reads
// two of its fields by reference and its destructor writes to its live count.
class FakeTexture3D : public platform::Texture3D {
public:
    FakeTexture3D(int width, int height, uint32_t format, bool renderTarget, const int32_t& lockResult,
                  const int32_t& paletteResult, int* live = nullptr)
        : Texture3D(width, height, format, renderTarget),
          mTexels(size_t(width) * size_t(height) * size_t(platform::TexelBytes(format))),
          mPalette(format == platform::kTexPal8 ? 256 : 0), mLockResult(lockResult), mPaletteResult(paletteResult),
          mLive(live)
    {
        if (mLive)
            ++*mLive;
    }
    ~FakeTexture3D() override
    {
        if (mLive)
            --*mLive;
    }

    int32_t Lock(void** texels, int* pitch, bool) override
    {
        // A failing lock leaves both outputs untouched. Only negative values fail; zero or a
        // positive value gives a normal lock.
        if (mLockResult < 0)
            return mLockResult;
        *texels = mTexels.data();
        *pitch = Width() * platform::TexelBytes(Format());
        return platform::kRender3DOk;
    }
    int32_t Unlock() override { return platform::kRender3DOk; }
    int32_t SetPalette(const uint32_t* colors) override
    {
        // The requested failure wins over the format check; without one, a texture that has no
        // palette answers unsupported.
        if (mPaletteResult < 0 || mPalette.empty())
            return mPaletteResult < 0 ? mPaletteResult : platform::kRender3DUnsupported;
        mPalette.assign(colors, colors + 256);
        return platform::kRender3DOk;
    }
    int32_t GetPalette(uint32_t* colors) override
    {
        std::copy(mPalette.begin(), mPalette.end(), colors);
        return platform::kRender3DOk;
    }

    // The texel (x, y) of a 32-bit, 16-bit or 8-bit texture as a number.
    uint32_t Texel(int x, int y) const
    {
        // The index counts texels, not bytes, which works because rows have no padding. In a
        // texture 10 wide, (3, 2) is texel 23, at byte 46 when texels take 2 bytes.
        const size_t i = size_t(y) * size_t(Width()) + size_t(x);
        switch (platform::TexelBytes(Format())) {
        case 4:
            return reinterpret_cast<const uint32_t*>(mTexels.data())[i];
        case 2:
            return reinterpret_cast<const uint16_t*>(mTexels.data())[i];
        default:
            return mTexels[i];
        }
    }

    std::vector<uint8_t> mTexels;
    std::vector<uint32_t> mPalette;

private:
    // Held by reference so that a test can change the renderer's field after creation and make
    // existing textures start or stop failing.
    const int32_t& mLockResult;
    const int32_t& mPaletteResult;
    int* mLive;
};

class FakeRenderer3D : public platform::Renderer3D {
public:
    struct DrawCall {
        platform::Primitive3D primitive;
        std::vector<platform::Vertex3D> vertices;
        // Not owned, so it is only good for comparing addresses once the texture has been
        // released.
        platform::Texture3D* texture;
        platform::Blend3D blend;
        bool linear;
    };

    FakeRenderer3D()
    {
        mCaps.maxTextureWidth = 1024;
        mCaps.maxTextureHeight = 1024;
        // Tests may narrow these through mCaps; CreateTexture itself does not check size or format
        // against them.
        mCaps.textureFormats = platform::kTexA8R8G8B8 | platform::kTexA4R4G4B4 | platform::kTexR5G6B5 |
                               platform::kTexPal8;
    }

    platform::Renderer3DCaps GetCaps() const override { return mCaps; }
    platform::AdapterIdentity3D GetIdentity() const override { return mIdentity; }
    bool GetVideoMemory(uint64_t*) const override { return false; }

    int32_t CreateTexture(int width, int height, uint32_t format, bool renderTarget,
                          std::unique_ptr<platform::Texture3D>* texture) override
    {
        // A refused creation is not counted and leaves the caller's pointer as it was.
        if (mCreateResult < 0)
            return mCreateResult;
        ++mCreated;
        auto made = std::make_unique<FakeTexture3D>(width, height, format, renderTarget, mLockResult, mPaletteResult,
                                                    &mLiveTextures);
        if (renderTarget)
            std::fill_n(reinterpret_cast<uint32_t*>(made->mTexels.data()), width * height, mTargetFill);
        *texture = std::move(made);
        return platform::kRender3DOk;
    }
    int32_t SetRenderTarget(platform::Texture3D*) override { return mTargetResult; }
    int32_t Clear(uint32_t) override { return platform::kRender3DOk; }
    int32_t BeginScene() override
    {
        ++mScenes;
        return platform::kRender3DOk;
    }
    int32_t EndScene() override { return platform::kRender3DOk; }
    void SetBlend(platform::Blend3D blend) override { mBlend = blend; }
    int32_t SetLinearFilter(bool linear) override
    {
        // Counts calls, not real changes: setting the same value twice adds 2.
        ++mFilterChanges;
        mLinear = linear;
        return platform::kRender3DOk;
    }
    int32_t SetTexture(platform::Texture3D* texture) override
    {
        // The texture is remembered even when the call reports failure, so a later draw would
        // still log it.
        mTexture = texture;
        return mSetTextureResult;
    }
    int32_t Draw(platform::Primitive3D primitive, const platform::Vertex3D* vertices, int count) override
    {
        // The vertices are copied, so the caller may reuse its buffer. The draw is logged before
        // the result is returned, so failed draws appear too.
        mDraws.push_back({primitive, {vertices, vertices + count}, mTexture, mBlend, mLinear});
        return mDrawResult;
    }
    int32_t ReadPixels(int, int, int, int, uint32_t*, int) override { return platform::kRender3DUnsupported; }

    platform::Renderer3DCaps mCaps;
    platform::AdapterIdentity3D mIdentity;
    uint32_t mTargetFill = 0xFF000000; // what render targets hold: nothing is rendered here
    int32_t mCreateResult = 0;
    int32_t mLockResult = 0;
    int32_t mPaletteResult = 0;
    int32_t mTargetResult = 0;
    int32_t mSetTextureResult = 0;
    int32_t mDrawResult = 0;
    // Rises with each successful creation and never falls, unlike the live count.
    int mCreated = 0;
    int mLiveTextures = 0; // made here and not yet released
    int mScenes = 0;
    int mFilterChanges = 0;
    std::vector<DrawCall> mDraws;

private:
    platform::Blend3D mBlend = platform::Blend3D::Normal;
    bool mLinear = false;
    platform::Texture3D* mTexture = nullptr;
};

} // namespace Mivo::test
