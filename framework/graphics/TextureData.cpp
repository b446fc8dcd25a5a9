/*
 * Cuts a memory image into a grid of power-of-two device textures, fills them with its pixels and
 * can read them back. One process-wide set of limits steers both the piece sizes and the texel
 * format, so it has to be set before a layout is computed. CreateTextures drives the work: it
 * chooses a format, rebuilds the grid and textures if the size, format or flags differ, then
 * uploads piece by piece. Drawing code asks GetPiece for the texture under a source point and the
 * texture coordinates to use. ReadBack walks the same grid in the opposite direction.
 */
#include "framework/graphics/TextureData.h"

#include "framework/graphics/D3DInterface.h"
#include "framework/images/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Mivo {

using platform::Texture3D;

namespace {

constexpr int kPieceTableSize = 1024;
constexpr int kPaletteBytes = 1024;
constexpr int kMaxPieceSide = 1024;
constexpr int kUnlimitedAspect = 65536;

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int NextPowerOfTwo(int value)
{
    // Zero and negative values give 1, so the result can always serve as a divisor.
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// Traced by example: 450 gives 512, as only 62 pixels are wasted. 300 would waste 212, so 256 is
// tried and kept because the remainder is 44. 400 leaves 144 after 256, which is neither small nor
// a power of two, so the piece halves to 128 with remainder 16.
int BuildTableEntry(int dimension)
{
    const int power = NextPowerOfTwo(dimension);
    if (power - dimension <= 64)
        return power;
    int piece = power / 2;
    // The loop ends at 64 at the latest, since a remainder of 64 can't fall below 64. A larger
    // remainder is accepted if it is a power of two, as the edge piece then fits it exactly: 384
    // keeps 256 and leaves 128.
    while (dimension % piece >= 64 && !IsPowerOfTwo(dimension % piece))
        piece /= 2;
    return piece;
}

int FitDimension(int dimension, int maximum, bool roundUp)
{
    // The maximum is tested first; as it is capped at 1024, only dimensions below 1024 get to the
    // table.
    if (dimension >= maximum)
        return maximum;
    return roundUp ? NextPowerOfTwo(dimension) : TexturePieceTableEntry(dimension);
}

// Texel conversions between 0xAARRGGBB and the pieces' formats.
uint16_t ToA4R4G4B4(uint32_t argb)
{
    // Each channel keeps its top four bits: 0x80FF1234 becomes 0x8F13, which FromA4R4G4B4 turns
    // into 0x88F01030.
    return uint16_t((argb >> 16 & 0xF000) | (argb >> 12 & 0x0F00) | (argb >> 8 & 0x00F0) | (argb >> 4 & 0x000F));
}

uint16_t ToR5G6B5(uint32_t argb)
{
    return uint16_t((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}

// Alpha's nibble is spread over the byte (0xF gives 255, 0 gives 0), so a picture read back
// keeps its transparency; the colour nibbles come back with their low bits 0.
uint32_t FromA4R4G4B4(uint16_t texel)
{
    return uint32_t(texel >> 12) * 0x11000000u | uint32_t(texel & 0x0F00) << 12 | uint32_t(texel & 0x00F0) << 8 |
           uint32_t(texel & 0x000F) << 4;
}

uint32_t FromR5G6B5(uint16_t texel)
{
    // The format has no alpha, so texels come back opaque. The dropped low bits stay 0: white
    // returns as 0xFFF8FCF8.
    return 0xFF000000u | uint32_t(texel & 0xF800) << 8 | uint32_t(texel & 0x07E0) << 5 | uint32_t(texel & 0x001F) << 3;
}

// Writes row `count` texels of `format` from the picture's colours (or indices for PAL8).
void ConvertRow(uint8_t* to, int format, const uint32_t* colors, const uint8_t* indices, int count)
{
    for (int i = 0; i < count; ++i) {
        switch (format) {
        case platform::kTexA8R8G8B8:
            reinterpret_cast<uint32_t*>(to)[i] = colors[i];
            break;
        case platform::kTexA4R4G4B4:
            reinterpret_cast<uint16_t*>(to)[i] = ToA4R4G4B4(colors[i]);
            break;
        case platform::kTexR5G6B5:
            reinterpret_cast<uint16_t*>(to)[i] = ToR5G6B5(colors[i]);
            break;
        // PAL8 stores the index itself and ignores the colours, so `indices` must not be null
        // here. ChooseFormat picks PAL8 only if the image has a colour table, the same test that
        // makes Upload pass indices.
        default:
            to[i] = indices[i];
            break;
        }
    }
}

void ExpandRow(const uint8_t* from, int format, const uint32_t* palette, uint32_t* to, int count)
{
    for (int i = 0; i < count; ++i) {
        switch (format) {
        case platform::kTexA8R8G8B8:
            to[i] = reinterpret_cast<const uint32_t*>(from)[i];
            break;
        case platform::kTexA4R4G4B4:
            to[i] = FromA4R4G4B4(reinterpret_cast<const uint16_t*>(from)[i]);
            break;
        case platform::kTexR5G6B5:
            to[i] = FromR5G6B5(reinterpret_cast<const uint16_t*>(from)[i]);
            break;
        default:
            to[i] = palette[from[i]];
            break;
        }
    }
}

bool HasColorTable(const MemoryImage& image) { return image.mPaletteColors && image.mPaletteIndices; }

} // namespace

TextureLimits& GetTextureLimits()
{
    static TextureLimits limits;
    return limits;
}

void SetTextureLimits(const platform::Renderer3DCaps& caps)
{
    TextureLimits& limits = GetTextureLimits();
    if (caps.maxTextureWidth == 0) {
        limits = TextureLimits{};
    } else {
        // A minimum of at least 1 keeps sides from being 0, which the doubling loops in
        // GetTexturePieceSize and the divisions by piece size rely on.
        limits.minWidth = std::max(caps.minTextureWidth, 1);
        limits.minHeight = std::max(caps.minTextureHeight, 1);
        limits.maxWidth = std::min(caps.maxTextureWidth, kMaxPieceSide);
        limits.maxHeight = std::min(caps.maxTextureHeight, kMaxPieceSide);
        limits.maxAspect = caps.maxTextureAspect == 0 ? kUnlimitedAspect : caps.maxTextureAspect;
    }
    // Set after the branch because the reset to defaults clears the formats. This also brings back
    // a PAL8 bit that MakePieces had removed, if the caps list it.
    limits.formats = caps.textureFormats;
}

int TexturePieceTableEntry(int dimension)
{
    static const std::array<int, kPieceTableSize> table = [] {
        std::array<int, kPieceTableSize> entries{};
        for (int i = 0; i < kPieceTableSize; ++i)
            entries[size_t(i)] = BuildTableEntry(i);
        return entries;
    }();
    return table[size_t(std::clamp(dimension, 0, kPieceTableSize - 1))];
}

void GetTexturePieceSize(int& width, int& height, bool edgePiece, uint32_t textureFlags)
{
    const TextureLimits& limits = GetTextureLimits();
    const bool roundUp = edgePiece || (textureFlags & TEXTURE_MIN_SUBDIVIDE);
    // The minimum is applied after the maximum, so it wins if the two conflict.
    width = std::max(FitDimension(width, limits.maxWidth, roundUp), limits.minWidth);
    height = std::max(FitDimension(height, limits.maxHeight, roundUp), limits.minHeight);
    const int aspect = std::max(limits.maxAspect, 1);
    // The shorter side grows until the ratio is allowed: 256 x 16 with a maximum aspect of 8
    // becomes 256 x 32. Growing rather than shrinking means the piece still covers its part of the
    // picture.
    while (width > aspect * height)
        height *= 2;
    while (height > aspect * width)
        width *= 2;
}

void ImageTextureSet::ComputeLayout(int imageWidth, int imageHeight, uint32_t textureFlags)
{
    mPieceWidth = imageWidth;
    mPieceHeight = imageHeight;
    GetTexturePieceSize(mPieceWidth, mPieceHeight, false, textureFlags);

    // The last column starts from the full piece height and only its width is cut to the
    // remainder. With 256-wide pieces an image 300 wide leaves 44, which rounds up to 64 if the
    // limits allow. If the size divides evenly, the last column is an ordinary full piece.
    int lastColumnWidth = mPieceWidth;
    int lastColumnHeight = mPieceHeight;
    if (imageWidth % mPieceWidth != 0) {
        lastColumnWidth = imageWidth % mPieceWidth;
        GetTexturePieceSize(lastColumnWidth, lastColumnHeight, true, textureFlags);
    }
    int lastRowWidth = mPieceWidth;
    int lastRowHeight = mPieceHeight;
    if (imageHeight % mPieceHeight != 0) {
        lastRowHeight = imageHeight % mPieceHeight;
        GetTexturePieceSize(lastRowWidth, lastRowHeight, true, textureFlags);
    }
    // The corner takes its width from the last column and its height from the last row, then is
    // fitted again because that pair may break the aspect limit.
    int cornerWidth = lastColumnWidth;
    int cornerHeight = lastRowHeight;
    GetTexturePieceSize(cornerWidth, cornerHeight, true, textureFlags);

    // Rounds up, so a partial column or row counts as one: (300 + 255) / 256 gives 2.
    mColumns = (imageWidth + mPieceWidth - 1) / mPieceWidth;
    mRows = (imageHeight + mPieceHeight - 1) / mPieceHeight;
    mPieces.clear();
    mPieces.resize(size_t(mColumns * mRows));
    for (int row = 0; row < mRows; ++row) {
        for (int column = 0; column < mColumns; ++column) {
            TexturePiece& piece = PieceAt(column, row);
            const bool lastColumn = column == mColumns - 1;
            const bool lastRow = row == mRows - 1;
            if (lastColumn && lastRow) {
                piece.width = cornerWidth;
                piece.height = cornerHeight;
            } else if (lastColumn) {
                piece.width = lastColumnWidth;
                piece.height = lastColumnHeight;
            } else if (lastRow) {
                piece.width = lastRowWidth;
                piece.height = lastRowHeight;
            } else {
                piece.width = mPieceWidth;
                piece.height = mPieceHeight;
            }
        }
    }
    // The picture's size measured in full pieces, not in 0 to 1: 300 pixels over 256-wide pieces
    // give 1.171875.
    mUExtent = float(imageWidth) / float(mPieceWidth);
    mVExtent = float(imageHeight) / float(mPieceHeight);
}

// Later choices override earlier ones: an opaque image gets R5G6B5, but a colour table with PAL8
// support replaces that. Only an image still at A8R8G8B8 can drop to A4R4G4B4, by its flag or
// because the device lacks the 32-bit format. As a side effect mPalette is refilled, or left empty
// for other formats.
int ImageTextureSet::ChooseFormat(MemoryImage& image)
{
    TextureLimits& limits = GetTextureLimits();
    int format = platform::kTexA8R8G8B8;
    if (!image.mHasTrans && !image.mHasAlpha && (limits.formats & platform::kTexR5G6B5) &&
        !(image.mTextureFlags & TEXTURE_A8R8G8B8))
        format = platform::kTexR5G6B5;
    mPalette.clear();
    if (HasColorTable(image) && (limits.formats & platform::kTexPal8)) {
        // Copies exactly 256 entries, so the image's colour table must hold that many.
        mPalette.assign(image.mPaletteColors, image.mPaletteColors + 256);
        format = platform::kTexPal8;
    }
    if (format == platform::kTexA8R8G8B8) {
        const bool argb = limits.formats & platform::kTexA8R8G8B8;
        const bool wantsA4 = image.mTextureFlags & TEXTURE_A4R4G4B4;
        if ((wantsA4 && (limits.formats & platform::kTexA4R4G4B4)) || !argb)
            format = platform::kTexA4R4G4B4;
    }
    return format;
}

void ImageTextureSet::CreateTextures(platform::Renderer3D& device, MemoryImage& image)
{
    image.FreeDerivedData();
    // Must come before ChooseFormat, which reads the image's transparency flags.
    image.UpdateAlphaFlags();
    const int format = ChooseFormat(image);
    const bool remake = mWidth != image.GetWidth() || mHeight != image.GetHeight() || mFormat != format ||
                        mTextureFlags != image.mTextureFlags;
    // Moved out of the member because Release, called on a remake, clears mPalette; both branches
    // put it back.
    std::vector<uint32_t> palette = std::move(mPalette);
    if (remake) {
        Release();
        mFormat = format;
        mTextureFlags = image.mTextureFlags;
        ComputeLayout(image.GetWidth(), image.GetHeight(), mTextureFlags);
        if (!palette.empty())
            mTextureBytes += kPaletteBytes;
        mPalette = std::move(palette);
        if (!MakePieces(device)) {
            // Format 0 marks the failure and differs from what ChooseFormat returns, so the next
            // call builds the pieces again.
            mFormat = 0;
            return;
        }
    } else {
        mPalette = std::move(palette);
    }
    for (int row = 0; row < mRows; ++row)
        for (int column = 0; column < mColumns; ++column)
            Upload(image, PieceAt(column, row), column * mPieceWidth, row * mPieceHeight);
    mWidth = image.GetWidth();
    mHeight = image.GetHeight();
    // Recorded only once the upload loop has run; a failed remake returns earlier and leaves the
    // old count.
    mChangeCount = image.mChangeCount;
}

// Stops at the first failure, leaving the remaining pieces with null textures, which Upload and
// ReadBack skip. D3DCheckResult returns true for a failed call.
bool ImageTextureSet::MakePieces(platform::Renderer3D& device)
{
    for (TexturePiece& piece : mPieces) {
        if (D3DCheckResult(device.SetTexture(nullptr), "SetTexture NULL"))
            return false;
        if (device.CreateTexture(piece.width, piece.height, uint32_t(mFormat), false, &piece.texture) < 0)
            return false;
        if (mFormat == platform::kTexPal8 && piece.texture->SetPalette(mPalette.data()) < 0) {
            // The device takes no palettes after all: never offer it palettized pictures again.
            GetTextureLimits().formats &= ~uint32_t(platform::kTexPal8);
            return false;
        }
        mTextureBytes += piece.width * piece.height * platform::TexelBytes(uint32_t(mFormat));
    }
    return true;
}

void ImageTextureSet::Upload(MemoryImage& image, const TexturePiece& piece, int x, int y)
{
    if (!piece.texture)
        return;
    void* texels = nullptr;
    int pitch = 0;
    if (D3DCheckResult(piece.texture->Lock(&texels, &pitch, false), "Lock Texture"))
        return;
    // Edge pieces may be larger than what is left of the picture: at x = 256 of 300, a 64-wide
    // piece receives 44 texels.
    const int w = std::min(piece.width, image.GetWidth() - x);
    const int h = std::min(piece.height, image.GetHeight() - y);
    const int texelBytes = platform::TexelBytes(uint32_t(mFormat));
    const bool indexed = HasColorTable(image);
    const uint32_t* pixels = indexed ? nullptr : image.GetPixels();
    std::vector<uint32_t> colors(static_cast<size_t>(w));
    auto* base = static_cast<uint8_t*>(texels);
    for (int row = 0; row < h; ++row) {
        const size_t start = size_t(y + row) * size_t(image.GetWidth()) + size_t(x);
        const uint8_t* indices = indexed ? image.mPaletteIndices + start : nullptr;
        if (indexed) {
            for (int i = 0; i < w; ++i)
                colors[size_t(i)] = image.mPaletteColors[indices[i]];
        } else {
            std::copy(pixels + start, pixels + start + w, colors.begin());
        }
        uint8_t* to = base + size_t(row) * size_t(pitch);
        ConvertRow(to, mFormat, colors.data(), indices, w);
        // Repeats one texel past the picture: with w = 44, texel 44 becomes a copy of texel 43.
        // Texels beyond that are not written.
        if (w < piece.width)
            std::memcpy(to + w * texelBytes, to + (w - 1) * texelBytes, size_t(texelBytes));
    }
    // Copies the whole last row by pitch after its extra texel was written, so the repeated row
    // includes the corner.
    if (h < piece.height)
        std::memcpy(base + size_t(h) * size_t(pitch), base + size_t(h - 1) * size_t(pitch), size_t(pitch));
    D3DCheckResult(piece.texture->Unlock(), "Texture Unlock");
}

// Reads by the size stored at the last upload, so `pixels` must hold mWidth x mHeight words. Areas
// of pieces without a texture are left untouched, and a failed lock returns false with earlier
// pieces already copied. The 16-bit formats give back reduced colours.
bool ImageTextureSet::ReadBack(uint32_t* pixels)
{
    std::vector<uint32_t> palette(256);
    for (int row = 0; row < mRows; ++row) {
        for (int column = 0; column < mColumns; ++column) {
            TexturePiece& piece = PieceAt(column, row);
            if (!piece.texture)
                continue;
            const int x = column * mPieceWidth;
            const int y = row * mPieceHeight;
            void* texels = nullptr;
            int pitch = 0;
            if (D3DCheckResult(piece.texture->Lock(&texels, &pitch, true), "Lock Texture"))
                return false;
            if (mFormat == platform::kTexPal8)
                piece.texture->GetPalette(palette.data());
            const int w = std::min(piece.width, mWidth - x);
            const int h = std::min(piece.height, mHeight - y);
            for (int i = 0; i < h; ++i)
                ExpandRow(static_cast<const uint8_t*>(texels) + size_t(i) * size_t(pitch), mFormat, palette.data(),
                          pixels + size_t(y + i) * size_t(mWidth) + size_t(x), w);
            D3DCheckResult(piece.texture->Unlock(), "Texture Unlock");
        }
    }
    return true;
}

void ImageTextureSet::Release()
{
    // Dropping the pieces destroys their textures through the owning pointers.
    mPieces.clear();
    mPalette.clear();
    // Restarts the count, as CreateTextures and MakePieces add to it.
    mTextureBytes = 0;
}

// The caller must pass a point inside the picture, as the grid index is not checked. For pieces
// 256 and 64 wide, x = 250 with width 20 comes back as width 6, left 250/256 and right 1. The
// remaining 14 pixels need another call at x = 256, which gives 0 to 14/64. The result is null if
// the piece has no texture.
Texture3D* ImageTextureSet::GetPiece(int x, int y, int& width, int& height, float& left, float& top, float& right,
                                     float& bottom)
{
    // The grid step is the full piece size, while the coordinates below divide by the piece's own
    // size, which can differ in the last column and row.
    const int column = x / mPieceWidth;
    const int row = y / mPieceHeight;
    const int localX = x % mPieceWidth;
    const int localY = y % mPieceHeight;
    TexturePiece& piece = PieceAt(column, row);
    width = std::min(width, piece.width - localX);
    height = std::min(height, piece.height - localY);
    left = float(localX) / float(piece.width);
    top = float(localY) / float(piece.height);
    right = float(localX + width) / float(piece.width);
    bottom = float(localY + height) / float(piece.height);
    return piece.texture.get();
}

} // namespace Mivo
