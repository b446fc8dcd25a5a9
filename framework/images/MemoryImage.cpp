/*
 * Holds one picture in several interchangeable forms and converts between them on demand. Getters
 * such as GetNativeData and GetAlphaRunLengths hand back a cached buffer or build it from the
 * palette or from GetPixels, which itself rebuilds missing 32-bit pixels from the palette, the
 * native copy or the textures. MarkPixelsChanged has to follow a write to the pixels, since it
 * drops the caches that the getters would otherwise keep returning. FreeDerivedData and
 * FreeNativeData bring the pixels back first when neither pixels nor palette are left. Native data
 * can be the pixel buffer itself, so FreeBits and FreeNativeArray check for sharing to avoid a
 * double free.
 */
#include "framework/images/MemoryImage.h"

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/ImageRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

// Storage forms of a memory image: the master 32-bit pixels, the palette form, the native
// premultiplied copy, the run-length tables and the alpha flags. Drawing is elsewhere.

namespace Mivo {

namespace {

// The aligned delete in FreeBits must be given the same value as the aligned new in AllocateBits.
constexpr std::align_val_t kBitsAlignment{64};

// Pictures are made on the loading thread as well as the main one.
uint64_t NewNativeDataId()
{
    static std::atomic<uint64_t> count{0};
    // Incremented before it is returned, so the first id is 1 and 0 stays free to mean that no
    // native data was made yet.
    return ++count;
}

size_t PixelCount(int width, int height)
{
    // Widened before multiplying, so a large picture does not overflow int; a zero or negative
    // side counts as no pixels.
    return width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
}

template <typename T>
void FreeArray(T*& array)
{
    delete[] array;
    array = nullptr;
}

template <typename T>
T* CopyArray(const T* source, size_t count)
{
    // A form the source does not have stays absent in the copy.
    if (!source)
        return nullptr;
    T* copy = new T[count];
    std::memcpy(copy, source, count * sizeof(T));
    return copy;
}

// Palette indices for `count` pixels, with the slack the row kernels read past the last
// one (zeroed, so that what they read is defined).
uint8_t* NewIndices(size_t count)
{
    // The first `count` bytes are left unset, so the caller has to fill them.
    auto* indices = new uint8_t[count + BlitKernels::kIndexSlack];
    std::fill_n(indices + count, BlitKernels::kIndexSlack, uint8_t(0));
    return indices;
}

// One byte per pixel: how many pixels, itself included, from it to the end of its run of
// the same class within its row, capped at 255. Written right to left so each entry is
// the next one plus 1.
template <typename ClassOf>
uint8_t* BuildRunLengths(int width, int height, ClassOf classOf)
{
    uint8_t* runs = new uint8_t[PixelCount(width, height)];
    for (int y = 0; y < height; ++y) {
        const size_t row = size_t(y) * size_t(width);
        // `run` itself is not capped, only the stored byte: in a row of 300 equal pixels, x = 0 to
        // 45 hold 255, x = 46 holds 254 and the last holds 1.
        int run = 0;
        // No class is -1, so the last pixel of each row starts a new run and runs do not cross
        // rows.
        int runClass = -1;
        for (int x = width - 1; x >= 0; --x) {
            int pixelClass = classOf(row + size_t(x));
            run = pixelClass == runClass ? run + 1 : 1;
            runClass = pixelClass;
            runs[row + size_t(x)] = uint8_t(std::min(run, 255));
        }
    }
    return runs;
}

int AlphaClass(uint32_t argb)
{
    uint32_t alpha = argb >> 24;
    return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
}

// Premultiplies by (alpha + 1) / 256 and reduces each channel to the display's width and
// position; the source alpha stays in the top byte.
uint32_t ToNative(uint32_t s, const NativeDisplay& d)
{
    // Alpha 255 gives 256, which leaves the colour unchanged. Alpha 128 gives 129, so red 255
    // becomes 255 * 129 >> 8 = 128. The largest product, 0xFF0000 * 256, still fits in 32 bits.
    const uint32_t m = (s >> 24) + 1;
    uint32_t red = ((((s & 0xFF0000) * m) >> 8) >> (24 - d.mRedBits)) << d.mRedShift & d.mRedMask;
    uint32_t green = ((((s & 0xFF00) * m) >> 8) >> (16 - d.mGreenBits)) << d.mGreenShift & d.mGreenMask;
    uint32_t blue = ((((s & 0xFF) * m) >> 8) >> (8 - d.mBlueBits)) << d.mBlueShift & d.mBlueMask;
    return red | green | blue | (s & 0xFF000000);
}

// Undoes `ToNative` as far as the reduced channels allow: the low (8 - bits) bits of each
// channel come back as 0.
uint32_t FromNative(uint32_t v, const NativeDisplay& d)
{
    const uint32_t alpha = v >> 24;
    auto channel = [&](uint32_t mask, int shift, int bits) {
        // Divides by the same alpha + 1 that ToNative multiplied by, so alpha 0 cannot divide by
        // zero. Rounding down loses a little: with 8-bit channels, red 255 at alpha 128 is stored
        // as 128 and comes back as 128 * 256 / 129 = 254. The second mask cuts off the fraction
        // before the channel moves to the low byte.
        return (((((v & mask) << 8) / (alpha + 1)) & mask) << 8) >> (shift + bits);
    };
    uint32_t red = channel(d.mRedMask, d.mRedShift, d.mRedBits);
    uint32_t green = channel(d.mGreenMask, d.mGreenShift, d.mGreenBits);
    uint32_t blue = channel(d.mBlueMask, d.mBlueShift, d.mBlueBits);
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// The index travels with its colour, because sorting moves entries while the palette keeps the
// order of first appearance.
struct PaletteEntry {
    uint32_t mColor;
    uint8_t mIndex;
};

} // namespace

bool BuildExactPalette(const uint32_t* pixels, int width, int height, uint8_t* indices, uint32_t* table)
{
    const size_t count = PixelCount(width, height);
    if (count == 0)
        return true;
    // Known colours sorted ascending for a binary search, each with its palette index.
    PaletteEntry sorted[256];
    // The first pixel seeds the search, so the loop starts at the second. Pixels 5, 9, 5, 2 give
    // the table 5, 9, 2 and the indices 0, 1, 0, 2, while `sorted` ends as 2, 5, 9.
    int known = 1;
    sorted[0] = {pixels[0], 0};
    table[0] = pixels[0];
    indices[0] = 0;
    for (size_t i = 1; i < count; ++i) {
        const uint32_t color = pixels[i];
        int low = 0, high = known - 1;
        int found = -1;
        while (low <= high) {
            int middle = (low + high) / 2;
            if (sorted[middle].mColor == color) {
                found = middle;
                break;
            }
            if (sorted[middle].mColor < color)
                low = middle + 1;
            else
                high = middle - 1;
        }
        if (found >= 0) {
            indices[i] = sorted[found].mIndex;
            continue;
        }
        // Tested only for a colour not yet known, so exactly 256 colours succeed. On failure
        // `indices` and `table` are left partly filled.
        if (known == 256)
            return false;
        // After a failed search `low` is the place where the colour belongs. The ranges overlap,
        // hence memmove, and `known` is at most 255 here, so the shifted entries fit and the new
        // index fits a byte.
        std::memmove(&sorted[low + 1], &sorted[low], size_t(known - low) * sizeof(PaletteEntry));
        sorted[low] = {color, uint8_t(known)};
        table[known] = color;
        indices[i] = uint8_t(known);
        ++known;
    }
    return true;
}

MemoryImage::MemoryImage() : MemoryImage(ImageRegistry::GetGlobal()) {}

// A null registry falls back to the global one, so the later uses of mOwnerApp need no null check.
MemoryImage::MemoryImage(ImageRegistry* registry) : mOwnerApp(registry ? registry : ImageRegistry::GetGlobal())
{
    mOwnerApp->AddMemoryImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mChangeCount(other.mChangeCount), mTextureFlags(other.mTextureFlags), mForced(other.mForced),
      mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha), mVolatile(other.mVolatile),
      mReleaseBits(other.mReleaseBits), mPalettized(other.mPalettized), mAlphaFlagsStale(other.mAlphaFlagsStale),
      mOwnerApp(other.mOwnerApp)
{
    // A released picture is rebuilt for the copy only; the source goes back to holding none.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    // The palette counts as a master form, so a palettized source is copied as it is, without
    // expanding it to pixels.
    const bool rebuilt = !source.mBits && !source.mPaletteColors;
    if (rebuilt)
        source.GetPixels();

    const size_t count = PixelCount(mWidth, mHeight);
    if (source.mBits) {
        AllocateBits();
        std::memcpy(mBits, source.mBits, count * sizeof(uint32_t));
    }
    mPaletteColors = CopyArray(source.mPaletteColors, 256);
    if (source.mPaletteIndices) {
        mPaletteIndices = NewIndices(count);
        std::memcpy(mPaletteIndices, source.mPaletteIndices, count);
    }
    // When the source shares its pixels as native data, the copy must point at its own buffer; the
    // source's pointer would dangle once the source is freed. A palettized picture has 256 native
    // words, others one per pixel.
    mNativeAlpha = source.NativeSharesPixels() ? mBits
                                               : CopyArray(source.mNativeAlpha, source.mPaletteColors ? 256 : count);
    // The words now sit in a different buffer, so the copy does not take over the source's id.
    if (mNativeAlpha)
        mNativeDataId = NewNativeDataId();
    mRLAlpha = CopyArray(source.mRLAlpha, count);
    mRLAdditive = CopyArray(source.mRLAdditive, count);
    mAddAmounts = CopyArray(source.mAddAmounts, source.mPaletteColors ? 256 : count);

    if (rebuilt)
        source.FreeBits();
    mOwnerApp->AddMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    mOwnerApp->RemoveMemoryImage(this);
    // Lets go of native data that shares this buffer, so that FreeNativeArray below does not
    // delete it a second time.
    FreeBits();
    FreeNativeArray();
    FreeArray(mRLAlpha);
    FreeArray(mRLAdditive);
    FreeArray(mAddAmounts);
    FreeArray(mPaletteIndices);
    FreeArray(mPaletteColors);
}

void MemoryImage::AllocateBits()
{
    // Sized from mWidth and mHeight, so these must be set first, and any old buffer must be freed
    // first because the pointer is overwritten. The pixels are left unset. An empty picture still
    // gets a buffer, holding only the guard word.
    const size_t count = PixelCount(mWidth, mHeight);
    mBits = new (kBitsAlignment) uint32_t[count + 1];
    mBits[count] = kPixelGuardWord;
}

void MemoryImage::FreeBits()
{
    // Must be tested while mBits is still set, since sharing is recognised by comparing the two
    // pointers.
    if (NativeSharesPixels())
        mNativeAlpha = nullptr;
    ::operator delete[](mBits, kBitsAlignment);
    mBits = nullptr;
}

// The additive amounts follow the form of the picture, so they go with the palette.
void MemoryImage::FreePalette()
{
    FreeArray(mPaletteIndices);
    FreeArray(mPaletteColors);
    FreeArray(mAddAmounts);
    mPaletteTerms.reset();
}

void MemoryImage::MarkPixelsChanged()
{
    // Palette and textures are not touched here. GetPixels has already dissolved the palette for a
    // caller that writes through its pointer.
    ++mChangeCount;
    mAlphaFlagsStale = true;
    FreeNativeArray();
    FreeArray(mRLAlpha);
    FreeArray(mRLAdditive);
    FreeArray(mAddAmounts);
}

void MemoryImage::UpdateAlphaFlags()
{
    // Forced flags win even when stale, so a later change of the pixels does not alter them.
    if (!mAlphaFlagsStale || mForced)
        return;
    mHasAlpha = false;
    auto scan = [this](const uint32_t* words, size_t count) {
        // Both flags start from false for a count: one alpha of 0 sets mHasTrans, one from 1 to
        // 254 sets mHasAlpha, and if neither occurs the picture is opaque.
        mHasTrans = false;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t alpha = words[i] >> 24;
            mHasTrans |= alpha == 0;
            mHasAlpha |= alpha != 0 && alpha != 255;
        }
    };
    if (mBits)
        scan(mBits, PixelCount(mWidth, mHeight));
    else if (mPaletteColors)
        scan(mPaletteColors, 256);
    else
        mHasTrans = true;
    mAlphaFlagsStale = false;
}

void MemoryImage::ForceAlphaFlags(bool hasTrans, bool hasAlpha)
{
    mForced = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

uint32_t* MemoryImage::GetNativeData(const NativeDisplay& display)
{
    // The cached data is returned whatever `display` is, so FreeNativeData has to be called before
    // asking for another pixel format.
    if (mNativeAlpha)
        return mNativeAlpha;
    // PixelsAreNative answers no while the flags are stale, so they are counted first.
    UpdateAlphaFlags();
    if (PixelsAreNative(display)) {
        mNativeDataId = NewNativeDataId();
        return mNativeAlpha = mBits;
    }
    // For a palettized picture only the table is converted. Calling GetPixels here would dissolve
    // the palette.
    const uint32_t* source = mPaletteColors ? mPaletteColors : GetPixels();
    const size_t count = mPaletteColors ? 256 : PixelCount(mWidth, mHeight);
    // Zeroed, so it reads as clear if no source turns up, and at least one word long even for an
    // empty picture. Unlike the pixel buffer it has no guard word.
    mNativeAlpha = new uint32_t[std::max<size_t>(count, 1)]();
    mNativeDataId = NewNativeDataId();
    // A surface image whose surface cannot be read back has no pixels: it draws as clear.
    if (source) {
        for (size_t i = 0; i < count; ++i)
            mNativeAlpha[i] = ToNative(source[i], display);
    }
    return mNativeAlpha;
}

uint8_t* MemoryImage::GetAlphaRunLengths()
{
    // Done before the cache test, so the alpha flags are up to date as well when a cached table is
    // returned.
    UpdateAlphaFlags();
    if (mRLAlpha)
        return mRLAlpha;
    // Must come before the per-pixel branch, because the native data of a palettized picture has
    // 256 words and cannot be indexed by pixel.
    if (mPaletteColors) {
        const uint32_t* table = mPaletteColors;
        const uint8_t* indices = mPaletteIndices;
        mRLAlpha = BuildRunLengths(mWidth, mHeight, [=](size_t i) { return AlphaClass(table[indices[i]]); });
    } else {
        // The native copy keeps the alpha byte, so it serves when the pixels are released.
        const uint32_t* words = mNativeAlpha ? mNativeAlpha : GetPixels();
        mRLAlpha = BuildRunLengths(mWidth, mHeight, [=](size_t i) { return words ? AlphaClass(words[i]) : 0; });
    }
    return mRLAlpha;
}

uint8_t* MemoryImage::GetAdditiveRunLengths(const NativeDisplay& display)
{
    if (mRLAdditive)
        return mRLAdditive;
    // Classes are taken after premultiplying and channel reduction: on an 8-8-8 display the faint
    // pixel 0x01010101 becomes colour 0 and counts as black. The table therefore depends on the
    // display format.
    const uint32_t* native = GetNativeData(display);
    if (mPaletteColors) {
        const uint8_t* indices = mPaletteIndices;
        mRLAdditive = BuildRunLengths(mWidth, mHeight,
                                      [=](size_t i) { return (native[indices[i]] & 0xFFFFFF) != 0 ? 1 : 0; });
    } else {
        mRLAdditive = BuildRunLengths(mWidth, mHeight, [=](size_t i) { return (native[i] & 0xFFFFFF) != 0 ? 1 : 0; });
    }
    return mRLAdditive;
}

// The alpha-weighted additive blit onto clear black leaves exactly its amounts.
const uint32_t* MemoryImage::GetAdditiveAmounts()
{
    if (mAddAmounts)
        return mAddAmounts;
    const auto weigh = BlitKernels::Kernels().mAddRows[BlitKernels::kDirect][int(BlitKernels::AddKind::WhiteAlpha)];
    const BlitKernels::AddWeights unused{};
    if (mPaletteColors) {
        // The zeroed buffer is the clear black the kernel adds onto. The palette is passed as a
        // picture 256 wide and 1 high, which gives one amount per entry.
        mAddAmounts = new uint32_t[256]();
        weigh(BlitKernels::Texels{mPaletteColors, nullptr, nullptr}, 256, 256, 1, mAddAmounts, 256, unused);
        return mAddAmounts;
    }
    const uint32_t* pixels = GetPixels();
    mAddAmounts = new uint32_t[std::max<size_t>(PixelCount(mWidth, mHeight), 1)]();
    weigh(BlitKernels::Texels{pixels, nullptr, nullptr}, mWidth, mWidth, mHeight, mAddAmounts, mWidth, unused);
    return mAddAmounts;
}

uint32_t* MemoryImage::GetPixels()
{
    if (mBits)
        return mBits;
    // Each branch below writes into mBits, so the buffer has to exist first.
    AllocateBits();
    const size_t count = PixelCount(mWidth, mHeight);
    if (mPaletteColors && mPaletteIndices) {
        for (size_t i = 0; i < count; ++i)
            mBits[i] = mPaletteColors[mPaletteIndices[i]];
        // The pixels are now the only master, so a caller may write to them without leaving an
        // outdated palette behind. The native data goes too, as it has 256 words and not one per
        // pixel. mPalettized stays set, so ReapplyStorageOptions can convert again.
        FreePalette();
        FreeNativeArray();
    } else if (mNativeAlpha && !mPaletteColors) {
        // Uses the global registry's display, so the native data must have been made in that
        // format. Low colour bits may be lost, and the colour of fully transparent pixels may not
        // return.
        RebuildFromNative(ImageRegistry::GetGlobal()->GetNativeDisplay());
    } else if (!(mTextureSet && mOwnerApp->ReadBackTextures(this, mBits))) {
        // Reached without textures or when reading them back fails; AllocateBits leaves the words
        // unset, so they must be cleared here.
        std::fill(mBits, mBits + count, 0u);
    }
    return mBits;
}

bool MemoryImage::PixelsAreNative(const NativeDisplay& display) const
{
    // Forced flags may call a picture with clear pixels opaque; only counted ones are sure.
    const bool opaque = !mForced && !mAlphaFlagsStale && !mHasTrans && !mHasAlpha;
    // At alpha 255 ToNative multiplies by 256 / 256, and with these masks each channel stays in
    // place, so the conversion would change nothing.
    return opaque && mBits && !mPaletteColors && display.mRedMask == 0xFF0000 && display.mGreenMask == 0xFF00 &&
           display.mBlueMask == 0xFF;
}

void MemoryImage::FreeNativeArray()
{
    // A shared buffer belongs to mBits and is freed by FreeBits alone.
    if (!NativeSharesPixels())
        delete[] mNativeAlpha;
    mNativeAlpha = nullptr;
}

void MemoryImage::RebuildFromNative(const NativeDisplay& display)
{
    // Needs mBits already allocated and native data with one word per pixel, not the 256 words of
    // a palettized picture.
    const size_t count = PixelCount(mWidth, mHeight);
    for (size_t i = 0; i < count; ++i)
        mBits[i] = FromNative(mNativeAlpha[i], display);
}

void MemoryImage::ReleasePixels()
{
    // Recorded even if nothing can be freed now, so ReapplyStorageOptions tries again later.
    mReleaseBits = true;
    if (mOwnerApp->IsHardwareRendering()) {
        // With hardware rendering the textures are the other copy; until they exist, the pixels
        // must stay.
        if (!mTextureSet)
            return;
    } else {
        // Neither form is present, so there is nothing to free.
        if (!mBits && !mPaletteIndices)
            return;
        // Native data that shares the pixels is no second copy to live on.
        if (GetNativeData(ImageRegistry::GetGlobal()->GetNativeDisplay()) == mBits)
            return;
    }
    FreeBits();
    if (mTextureSet)
        FreePalette();
}

void MemoryImage::FreeDerivedData()
{
    // The native data freed below may be the last holder of the picture, so the pixels are rebuilt
    // from it first.
    if (!mBits && !mPaletteIndices)
        GetPixels();
    FreeNativeArray();
    FreeArray(mRLAdditive);
    FreeArray(mRLAlpha);
    FreeArray(mAddAmounts);
}

void MemoryImage::FreeNativeData()
{
    if (!mBits && !mPaletteIndices)
        GetPixels();
    FreeNativeArray();
    FreeArray(mRLAdditive);
}

void MemoryImage::FreeTextures()
{
    mOwnerApp->DropTextureData(this);
}

bool MemoryImage::FreeAllDerived()
{
    // Must run before the textures are dropped: if they alone hold the picture, this step reads
    // the pixels back from them.
    FreeDerivedData();
    FreeTextures();
    return true;
}

bool MemoryImage::ReapplyStorageOptions()
{
    // Converting comes first because ConvertToPalette calls GetPixels, which would bring released
    // pixels back. A failed conversion clears mPalettized, so it is not tried again on the next
    // call.
    if (mPalettized)
        ConvertToPalette();
    if (mReleaseBits)
        ReleasePixels();
    return false;
}

void MemoryImage::ClearPixels()
{
    uint32_t* pixels = GetPixels();
    if (!pixels)
        return;
    std::fill(pixels, pixels + PixelCount(mWidth, mHeight), 0u);
    MarkPixelsChanged();
}

void MemoryImage::SetPixels(const uint32_t* words, int width, int height, bool updateAlphaFlags)
{
    // Returns without marking a change, so a caller that edited this buffer in place has to call
    // MarkPixelsChanged itself.
    if (words && words == mBits)
        return;
    FreePalette();
    // With an unchanged size the buffer is reused, so pointers from GetPixels stay valid;
    // otherwise they dangle after this call.
    if (width != mWidth || height != mHeight || !mBits) {
        FreeBits();
        mWidth = width;
        mHeight = height;
        AllocateBits();
    }
    const size_t count = PixelCount(width, height);
    if (words)
        std::memcpy(mBits, words, count * sizeof(uint32_t));
    else
        std::fill(mBits, mBits + count, 0u);
    // Written again because a reused buffer does not pass through AllocateBits.
    mBits[count] = kPixelGuardWord;
    MarkPixelsChanged();
    if (updateAlphaFlags)
        UpdateAlphaFlags();
}

void MemoryImage::CreateBlank(int width, int height)
{
    FreeBits();
    mWidth = width;
    mHeight = height;
    // Readers that look before the next count see both flags set, which promises nothing about the
    // alpha. MarkPixelsChanged makes them stale, so UpdateAlphaFlags replaces them unless they are
    // forced.
    mHasTrans = true;
    mHasAlpha = true;
    MarkPixelsChanged();
}

bool MemoryImage::ConvertToPalette()
{
    UpdateAlphaFlags();
    if (mPaletteColors)
        return true;
    const size_t count = PixelCount(mWidth, mHeight);
    uint32_t* pixels = GetPixels();
    if (!pixels || count == 0)
        return false;
    mPaletteIndices = NewIndices(count);
    mPaletteColors = new uint32_t[256];
    // Entries past the colours found are never indexed, but the alpha flags read all 256:
    // repeating a used colour keeps them from disturbing the flags.
    std::fill(mPaletteColors, mPaletteColors + 256, pixels[0]);
    // Building works on separate buffers, so at the 257th colour the pixels are still intact and
    // only the unfinished palette is thrown away.
    if (!BuildExactPalette(pixels, mWidth, mHeight, mPaletteIndices, mPaletteColors)) {
        FreePalette();
        mPalettized = false;
        return false;
    }
    // The palette is the master from here on. Native data and additive amounts had one word per
    // pixel and must now have 256, so they are made anew on demand. The run-length tables stay,
    // being one byte per pixel in both forms.
    FreeBits();
    FreeNativeArray();
    FreeArray(mAddAmounts);
    mPalettized = true;
    return true;
}

Rect MemoryImage::CoveredBounds(const Rect& area)
{
    const Rect cut = area.Intersection(Rect(0, 0, mWidth, mHeight));
    // Reads through the palette when there is one, since GetPixels would dissolve it just to
    // answer a query.
    const uint32_t* pixels = mPaletteColors ? nullptr : GetPixels();
    auto covered = [&](size_t i) { return (pixels ? pixels[i] : mPaletteColors[mPaletteIndices[i]]) >> 24 != 0; };
    // The sides start crossed over, so the first covered row sets both. Rows inside `cut` are not
    // negative, so -1 can mean none found. If only x = 3 and x = 7 of row 2 are covered, the
    // result is x 3, y 2, width 5, height 1.
    int left = cut.mX + cut.mWidth, right = cut.mX, top = -1, bottom = -1;
    for (int y = cut.mY; y < cut.mY + cut.mHeight; ++y) {
        const size_t row = size_t(y) * size_t(mWidth);
        int first = cut.mX;
        while (first < cut.mX + cut.mWidth && !covered(row + size_t(first)))
            ++first;
        if (first == cut.mX + cut.mWidth)
            continue;
        int last = cut.mX + cut.mWidth - 1;
        // Needs no bounds test: the texel at `first` is covered, so the scan stops there at the
        // latest.
        while (!covered(row + size_t(last)))
            --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = top < 0 ? y : top;
        bottom = y + 1;
    }
    return top < 0 ? Rect() : Rect(left, top, right - left, bottom - top);
}

} // namespace Mivo
