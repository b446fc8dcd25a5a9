// The 3D renderer service on SDL_Renderer.
//
// [X] A8R8G8B8, A4R4G4B4 and R5G6B5 textures (SDL converts where the back end's own formats
//     differ), render targets, lock for writing and reading through a shadow copy
// [X] normal and additive blending, point and linear filtering set per texture at draw time
// [X] triangle lists, strips and fans through SDL_RenderGeometry; upright copies of whole
//     texels through SDL_RenderCopyF (unmodulated R5G6B5 ones of the software renderer from a
//     32-bit copy of the texture made once, unblended), cut to the texels of nonzero alpha
//     when they land on whole pixels; line strips as SDL lines
// [X] read-back of the render target
// [ ] palettized textures: SDL has none; the device reports PAL8 as unsupported
// [ ] video memory and driver date: SDL cannot tell them
//
// SDL puts pixel centres at half coordinates while this service's callers put them at whole
// ones, so every position moves by half a pixel on its way in.
//
// SDL's software renderer samples a texture of width w at texel floor(u x (w - 1)) instead of
// floor(u x w), and refuses coordinates outside 0..1. Its textures therefore get one more
// column and row, copies of the last ones, so that u x w lands on the intended texel.

#include "platform/sdl/SdlRenderer3D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kSdlFormats = kTexA8R8G8B8 | kTexA4R4G4B4 | kTexR5G6B5;
// SDL's renderers state no aspect limit and the software one no size limit either.
constexpr int kUnlimitedTextureSize = 16384;

Uint32 SdlPixelFormat(uint32_t format)
{
    switch (format) {
    case kTexA8R8G8B8:
        return SDL_PIXELFORMAT_ARGB8888;
    case kTexA4R4G4B4:
        return SDL_PIXELFORMAT_ARGB4444;
    case kTexR5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    default:
        return SDL_PIXELFORMAT_UNKNOWN;
    }
}

// FNV-1a over the text, twice with different seeds: a stable 16-byte identity.
void HashIdentity(const std::string& text, uint8_t* guid)
{
    uint64_t seeds[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (int half = 0; half < 2; ++half) {
        uint64_t h = seeds[half];
        for (unsigned char c : text) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
        for (int i = 0; i < 8; ++i)
            guid[half * 8 + i] = uint8_t(h >> (8 * i));
    }
}

class SdlTexture3D : public Texture3D {
public:
    SdlTexture3D(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, uint32_t format,
                 bool renderTarget, int padding)
        : Texture3D(width, height, format, renderTarget), mRenderer(renderer), mTexture(texture),
          mShadow(size_t(width) * size_t(height) * size_t(TexelBytes(format))), mPadding(padding),
          mInk{0, 0, width, height}
    {
    }
    ~SdlTexture3D() override
    {
        SDL_DestroyTexture(mTexture);
        if (mOpaqueCopy)
            SDL_DestroyTexture(mOpaqueCopy);
    }

    int32_t Lock(void** texels, int* pitch, bool readOnly) override
    {
        if (mLocked)
            return kRender3DSurfaceBusy;
        if (IsRenderTarget() && ReadTarget() != 0)
            return kRender3DGeneric;
        mLocked = true;
        mWriting = !readOnly;
        *texels = mShadow.data();
        *pitch = Pitch();
        return kRender3DOk;
    }

    int32_t Unlock() override
    {
        if (!mLocked)
            return kRender3DInvalidParams;
        mLocked = false;
        if (mWriting && Upload() != 0)
            return kRender3DGeneric;
        return kRender3DOk;
    }

    int32_t SetPalette(const uint32_t*) override { return kRender3DUnsupported; }
    int32_t GetPalette(uint32_t*) override { return kRender3DUnsupported; }

    SDL_Texture* Handle() const { return mTexture; }

    // The colour and alpha modulation of plain copies, changed only when it differs.
    void UseModulation(uint32_t argb)
    {
        if (argb == mModulation)
            return;
        SDL_SetTextureColorMod(mTexture, Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb));
        SDL_SetTextureAlphaMod(mTexture, Uint8(argb >> 24));
        mModulation = argb;
    }

    // The blending of the texture's copies and triangles, changed only when it differs.
    void UseBlend(SDL_BlendMode blend)
    {
        if (blend == mBlend)
            return;
        SDL_SetTextureBlendMode(mTexture, blend);
        mBlend = blend;
    }

    // The texels as SDL's normal blend of them leaves them on a 32-bit target, for unmodulated
    // plain copies without blending: null where there is none (only R5G6B5 textures of the
    // software renderer have one). That renderer converts R5G6B5 to 32 bits on every blended
    // copy, slowly; once here is enough.
    SDL_Texture* OpaqueCopy() const { return mOpaqueCopy; }

    // The smallest rectangle that holds every texel of nonzero alpha as last uploaded (empty
    // when there is none; the whole texture for render targets and formats without alpha).
    // Blended or added, a texel of alpha 0 leaves the pixel under it as it is, so a plain copy
    // need draw no more than this part of its source.
    const SDL_Rect& Ink() const { return mInk; }

    // The texture's sampling, changed only when it differs.
    void UseFilter(bool linear)
    {
        if (mLinear == linear)
            return;
        SDL_SetTextureScaleMode(mTexture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        mLinear = linear;
    }

private:
    int Pitch() const { return Width() * TexelBytes(Format()); }

    int Upload()
    {
        FindInk();
        if (mPadding == 0)
            return UploadTexels(mShadow.data(), Pitch());
        const size_t texel = size_t(TexelBytes(Format()));
        const size_t rowBytes = size_t(Pitch());
        const size_t paddedRow = rowBytes + texel;
        mPadded.resize(paddedRow * size_t(Height() + 1));
        for (int y = 0; y <= Height(); ++y) {
            const uint8_t* from = mShadow.data() + size_t(std::min(y, Height() - 1)) * rowBytes;
            uint8_t* to = mPadded.data() + size_t(y) * paddedRow;
            std::memcpy(to, from, rowBytes);
            std::memcpy(to + rowBytes, from + rowBytes - texel, texel);
        }
        return UploadTexels(mPadded.data(), int(paddedRow));
    }

    uint32_t AlphaAt(int x, int y) const
    {
        const uint8_t* texel = mShadow.data() + size_t(y) * size_t(Pitch()) + size_t(x) * size_t(TexelBytes(Format()));
        if (Format() == kTexA4R4G4B4) {
            uint16_t v;
            std::memcpy(&v, texel, sizeof v);
            return v >> 12;
        }
        uint32_t v;
        std::memcpy(&v, texel, sizeof v);
        return v >> 24;
    }

    void FindInk()
    {
        mInk = {0, 0, Width(), Height()};
        if (IsRenderTarget() || (Format() != kTexA8R8G8B8 && Format() != kTexA4R4G4B4))
            return;
        int left = Width(), right = -1, top = Height(), bottom = -1;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (AlphaAt(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = y;
                }
        mInk = right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
    }

    int UploadTexels(const uint8_t* texels, int pitch)
    {
        const int result = SDL_UpdateTexture(mTexture, nullptr, texels, pitch);
        if (result == 0 && Format() == kTexR5G6B5 && mPadding > 0) // padded: software, not a target
            UpdateOpaqueCopy(texels, pitch);
        return result;
    }

    // Converted through the same blended blit that SDL's software renderer copies with, so
    // the copy's texels are those that blit would write. Without it the plain copies blend.
    void UpdateOpaqueCopy(const uint8_t* texels, int pitch)
    {
        const int width = Width() + mPadding, height = Height() + mPadding;
        if (!mOpaqueCopy) {
            mOpaqueCopy = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
            if (!mOpaqueCopy)
                return;
            SDL_SetTextureBlendMode(mOpaqueCopy, SDL_BLENDMODE_NONE);
        }
        std::vector<uint32_t> converted32(size_t(width) * size_t(height), 0);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texels), width, height, 16, pitch,
                                                               SDL_PIXELFORMAT_RGB565);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(converted32.data(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
        bool converted = from && to && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND) == 0 &&
                         SDL_BlitSurface(from, nullptr, to, nullptr) == 0 &&
                         SDL_UpdateTexture(mOpaqueCopy, nullptr, converted32.data(), width * 4) == 0;
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        if (!converted) {
            SDL_DestroyTexture(mOpaqueCopy);
            mOpaqueCopy = nullptr;
        }
    }

    int ReadTarget()
    {
        SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
        int result = SDL_SetRenderTarget(mRenderer, mTexture);
        if (result == 0)
            result = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, mShadow.data(), Pitch());
        SDL_SetRenderTarget(mRenderer, previous);
        return result;
    }

    SDL_Renderer* mRenderer;
    SDL_Texture* mTexture;
    std::vector<uint8_t> mShadow;
    std::vector<uint8_t> mPadded;
    SDL_Texture* mOpaqueCopy = nullptr;
    int mPadding;
    SDL_Rect mInk;
    bool mLocked = false;
    bool mWriting = false;
    bool mLinear = false;
    uint32_t mModulation = 0xFFFFFFFF;
    SDL_BlendMode mBlend = SDL_BLENDMODE_BLEND; // as CreateTexture leaves it
};

// A strip of four vertices that is an upright rectangle showing an upright, unmirrored,
// unscaled rectangle of whole texels in one colour: SDL copies those far faster than it
// fills triangles. (Its scaled copies place their samples differently from its triangles.)
bool IsPlainCopy(const Vertex3D* v, int count, int textureWidth, int textureHeight, SDL_Rect& source,
                 SDL_FRect& dest)
{
    if (count != 4)
        return false;
    const bool upright = v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y && v[1].y == v[3].y &&
                         v[0].u == v[1].u && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v;
    const bool oneColour = v[0].diffuse == v[1].diffuse && v[0].diffuse == v[2].diffuse &&
                           v[0].diffuse == v[3].diffuse;
    if (!upright || !oneColour || v[2].x <= v[0].x || v[1].y <= v[0].y || v[2].u <= v[0].u || v[1].v <= v[0].v)
        return false;
    const float texels[4] = {v[0].u * float(textureWidth), v[0].v * float(textureHeight),
                             v[3].u * float(textureWidth), v[3].v * float(textureHeight)};
    int whole[4];
    for (int i = 0; i < 4; ++i) {
        whole[i] = int(std::lround(texels[i]));
        if (std::fabs(texels[i] - float(whole[i])) > 1e-3f)
            return false;
    }
    source = {whole[0], whole[1], whole[2] - whole[0], whole[3] - whole[1]};
    dest = {v[0].x + 0.5f, v[0].y + 0.5f, v[3].x - v[0].x, v[3].y - v[0].y};
    return dest.w == float(source.w) && dest.h == float(source.h);
}

// Cuts a plain copy to the texture's ink; false when nothing of it is left to draw. Only a
// copy at whole pixels is cut: SDL truncates a fractional destination toward zero, so moving
// one across zero would move its pixels.
bool CutToInk(const SDL_Rect& ink, SDL_Rect& source, SDL_FRect& dest)
{
    if (dest.x != std::floor(dest.x) || dest.y != std::floor(dest.y))
        return true;
    SDL_Rect cut;
    if (!SDL_IntersectRect(&source, &ink, &cut))
        return false;
    dest = {dest.x + float(cut.x - source.x), dest.y + float(cut.y - source.y), float(cut.w), float(cut.h)};
    source = cut;
    return true;
}

class SdlRenderer3D : public Renderer3D {
public:
    SdlRenderer3D(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* ownedSurface)
        : mRenderer(renderer), mOwnsRenderer(ownsRenderer), mOwnedSurface(ownedSurface)
    {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(mRenderer, &info);
        mName = info.name ? info.name : "unknown";
        mMaxWidth = info.max_texture_width > 0 ? info.max_texture_width : kUnlimitedTextureSize;
        mMaxHeight = info.max_texture_height > 0 ? info.max_texture_height : kUnlimitedTextureSize;
        mCanTarget = SDL_RenderTargetSupported(mRenderer) == SDL_TRUE;
        mPadTextures = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    ~SdlRenderer3D() override
    {
        if (mOwnsRenderer)
            SDL_DestroyRenderer(mRenderer);
        if (mOwnedSurface)
            SDL_FreeSurface(mOwnedSurface);
    }

    Renderer3DCaps GetCaps() const override
    {
        Renderer3DCaps caps;
        caps.maxTextureWidth = mMaxWidth;
        caps.maxTextureHeight = mMaxHeight;
        caps.textureFormats = kSdlFormats;
        return caps;
    }

    AdapterIdentity3D GetIdentity() const override { return SdlRendererIdentity(mName); }

    bool GetVideoMemory(uint64_t*) const override { return false; }

    int32_t CreateTexture(int width, int height, uint32_t format, bool renderTarget,
                          std::unique_ptr<Texture3D>* texture) override
    {
        texture->reset();
        if (width <= 0 || height <= 0 || width > mMaxWidth || height > mMaxHeight)
            return kRender3DInvalidParams;
        if (renderTarget && (!mCanTarget || format != kTexA8R8G8B8))
            return kRender3DUnsupported;
        Uint32 sdlFormat = SdlPixelFormat(format);
        if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN)
            return kRender3DUnsupported;
        int access = renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        int padding = mPadTextures && !renderTarget ? 1 : 0;
        SDL_Texture* handle = SDL_CreateTexture(mRenderer, sdlFormat, access, width + padding, height + padding);
        if (!handle)
            return kRender3DOutOfVideoMemory;
        SDL_SetTextureScaleMode(handle, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        *texture = std::make_unique<SdlTexture3D>(mRenderer, handle, width, height, format, renderTarget, padding);
        return kRender3DOk;
    }

    int32_t SetRenderTarget(Texture3D* target) override
    {
        auto* sdlTarget = dynamic_cast<SdlTexture3D*>(target);
        if (!sdlTarget || !target->IsRenderTarget())
            return kRender3DInvalidParams;
        return SDL_SetRenderTarget(mRenderer, sdlTarget->Handle()) == 0 ? kRender3DOk : kRender3DGeneric;
    }

    int32_t Clear(uint32_t argb) override
    {
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24));
        return SDL_RenderClear(mRenderer) == 0 ? kRender3DOk : kRender3DGeneric;
    }

    int32_t BeginScene() override { return kRender3DOk; }
    int32_t EndScene() override { return SDL_RenderFlush(mRenderer) == 0 ? kRender3DOk : kRender3DGeneric; }

    void SetBlend(Blend3D blend) override
    {
        mBlend = blend == Blend3D::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }

    int32_t SetLinearFilter(bool linear) override
    {
        mLinear = linear;
        return kRender3DOk;
    }

    int32_t SetTexture(Texture3D* texture) override
    {
        // A sprite after sprite sets the same texture: no type check again.
        if (!texture || texture == mTexture) {
            mTexture = static_cast<SdlTexture3D*>(texture);
            return kRender3DOk;
        }
        mTexture = dynamic_cast<SdlTexture3D*>(texture);
        return mTexture ? kRender3DOk : kRender3DInvalidParams;
    }

    int32_t Draw(Primitive3D primitive, const Vertex3D* vertices, int count) override
    {
        if (count < 2 || (primitive != Primitive3D::LineStrip && count < 3))
            return kRender3DInvalidParams;
        if (primitive == Primitive3D::LineStrip)
            return DrawLines(vertices, count);
        return DrawTriangles(primitive, vertices, count);
    }

    int32_t ReadPixels(int x, int y, int width, int height, uint32_t* argb, int pitch) override
    {
        SDL_Rect rect{x, y, width, height};
        return SDL_RenderReadPixels(mRenderer, &rect, SDL_PIXELFORMAT_ARGB8888, argb, pitch) == 0
                   ? kRender3DOk
                   : kRender3DGeneric;
    }

private:
    static SDL_Vertex ToSdl(const Vertex3D& v)
    {
        SDL_Vertex out;
        out.position = {v.x + 0.5f, v.y + 0.5f};
        out.color = {Uint8(v.diffuse >> 16), Uint8(v.diffuse >> 8), Uint8(v.diffuse), Uint8(v.diffuse >> 24)};
        out.tex_coord = {v.u, v.v};
        return out;
    }

    // Strips and fans become indexed triangle lists.
    void BuildIndices(Primitive3D primitive, int count)
    {
        mIndices.clear();
        if (primitive == Primitive3D::TriangleList)
            return;
        for (int i = 2; i < count; ++i) {
            if (primitive == Primitive3D::TriangleFan)
                mIndices.insert(mIndices.end(), {0, i - 1, i});
            else
                mIndices.insert(mIndices.end(), {i - 2, i - 1, i});
        }
    }

    int32_t DrawTriangles(Primitive3D primitive, const Vertex3D* vertices, int count)
    {
        if (primitive == Primitive3D::TriangleList)
            count -= count % 3;
        SDL_Texture* handle = nullptr;
        if (mTexture) {
            mTexture->UseFilter(mLinear);
            handle = mTexture->Handle();
            mTexture->UseBlend(mBlend);
            SDL_Rect source;
            SDL_FRect dest;
            if (primitive == Primitive3D::TriangleStrip &&
                IsPlainCopy(vertices, count, mTexture->Width(), mTexture->Height(), source, dest)) {
                if (!CutToInk(mTexture->Ink(), source, dest))
                    return kRender3DOk;
                if (mBlend == SDL_BLENDMODE_BLEND && vertices[0].diffuse == 0xFFFFFFFF && mTexture->OpaqueCopy())
                    return SDL_RenderCopyF(mRenderer, mTexture->OpaqueCopy(), &source, &dest) == 0 ? kRender3DOk
                                                                                                   : kRender3DGeneric;
                mTexture->UseModulation(vertices[0].diffuse);
                return SDL_RenderCopyF(mRenderer, handle, &source, &dest) == 0 ? kRender3DOk : kRender3DGeneric;
            }
            mTexture->UseModulation(0xFFFFFFFF);
        } else {
            SDL_SetRenderDrawBlendMode(mRenderer, mBlend);
        }
        mVertices.resize(size_t(count));
        std::transform(vertices, vertices + count, mVertices.begin(), ToSdl);
        BuildIndices(primitive, count);
        const int* indices = mIndices.empty() ? nullptr : mIndices.data();
        int result = SDL_RenderGeometry(mRenderer, handle, mVertices.data(), count, indices, int(mIndices.size()));
        return result == 0 ? kRender3DOk : kRender3DGeneric;
    }

    int32_t DrawLines(const Vertex3D* vertices, int count)
    {
        std::vector<SDL_FPoint> points(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            points[size_t(i)] = {vertices[i].x + 0.5f, vertices[i].y + 0.5f};
        uint32_t c = vertices[0].diffuse;
        SDL_SetRenderDrawBlendMode(mRenderer, mBlend);
        SDL_SetRenderDrawColor(mRenderer, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24));
        return SDL_RenderDrawLinesF(mRenderer, points.data(), count) == 0 ? kRender3DOk : kRender3DGeneric;
    }

    SDL_Renderer* mRenderer;
    bool mOwnsRenderer;
    SDL_Surface* mOwnedSurface;
    std::string mName;
    int mMaxWidth;
    int mMaxHeight;
    bool mCanTarget;
    bool mPadTextures;
    SDL_BlendMode mBlend = SDL_BLENDMODE_BLEND;
    bool mLinear = false;
    SdlTexture3D* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
};

} // namespace

std::unique_ptr<Renderer3D> CreateSdlRenderer3D(SDL_Renderer* renderer, bool ownsRenderer)
{
    if (!renderer)
        return nullptr;
    return std::make_unique<SdlRenderer3D>(renderer, ownsRenderer, nullptr);
}

AdapterIdentity3D SdlRendererIdentity(const std::string& rendererName)
{
    AdapterIdentity3D identity;
    const char* video = SDL_GetCurrentVideoDriver();
    identity.description = rendererName;
    identity.driver = video ? video : "";
    HashIdentity(identity.description + "/" + identity.driver, identity.guid);
    return identity;
}

SDL_Texture* SdlTextureOf(Texture3D* texture)
{
    auto* sdlTexture = dynamic_cast<SdlTexture3D*>(texture);
    return sdlTexture ? sdlTexture->Handle() : nullptr;
}

std::unique_ptr<Renderer3D> CreateSoftwareRenderer3D()
{
    // The renderer draws into render targets only; its own surface is never shown.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer3D>(renderer, true, surface);
}

} // namespace platform
