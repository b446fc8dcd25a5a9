#pragma once
// Row kernels of the memory image's blits, fills and stretches: every per-pixel loop of
// those paths is a call of one of these on a whole row (or a run of it), chosen once per
// draw. The kernels are written once (BlitKernelsBodyInternal.h) against a small vector
// interface and built four times: with SSE2 (the x86-64 baseline), with AVX2 and with
// AVX-512 (a file each, chosen at run time when the processor has them) and with portable
// C++ vectors (other processors). Every form gives the same bits as the formulas of the
// drawing code, which the tests check against scalar references.
//
// The declarations here are plain data and function pointers, so that the AVX2 and AVX-512
// files can include this header without compiling any shared inline code for them.

#include <cstddef>
#include <cstdint>

namespace Mivo::BlitKernels {

// Where a row's texels come from: 32-bit pixels, or palette indices with their colour table.
struct Texels {
    const uint32_t* mPixels;
    const uint8_t* mIndices;
    const uint32_t* mPalette;
};
enum SourceForm { kDirect, kPalette, kSourceForms };

// The three colour cases of the general normal blit: white; grey (three equal channels, not
// white); any other colour.
enum TintKind { kTintWhite, kTintGrey, kTintOther, kTintKinds };

// The colour of a normal blit, channels 0..255.
struct Tint {
    uint32_t mRed, mGreen, mBlue, mAlpha;
};

// What the general normal blit over an opaque pixel takes from each entry of a colour table
// under one colour. Over an opaque pixel the union is 255 and the source's share l is the
// coverage m, so each channel is the entry's term plus the pixel x (256 - l): red and green
// round that sum (>> 8), blue adds the term to (pixel x (256 - l)) >> 8. The terms are
// white: s l, s l, (s l) >> 8; grey v: ((s v) >> 8) l, (s l v) >> 8, (((s v) >> 8) l) >> 8;
// other: (s l c) >> 8 for red and green, (s l c) >> 16 for blue. One 64-bit entry per colour,
// its 16-bit lanes in the order of a widened pixel (blue, green, red terms, then l), so that
// one load per pixel fetches them ready to blend; built for one colour (`mTint`, `mKind`).
struct PaletteTerms {
    uint64_t mEntries[256];
    Tint mTint;
    TintKind mKind;
};

// The terms of one colour table under the last colours it was drawn in, so that the layers
// of a font, each in its own colour, do not rebuild them in turn; the oldest goes first.
struct PaletteTermsCache {
    static constexpr int kColors = 4;
    PaletteTerms mTerms[kColors];
    int mUsed = 0;
    int mOldest = 0;
};

// Palette indices may be read a whole register at a time past a row's last pixel: memory
// images keep this many readable bytes after the last row's indices.
constexpr int kIndexSlack = 7;

// Fills `terms` for the 256 entries of `palette` under `tint` of kind `kind`.
void BuildPaletteTerms(const uint32_t* palette, const Tint& tint, TintKind kind, PaletteTerms& terms);

// The colour of a tinted blit onto a 32-bit surface, weighed as the surface blitter's scalar
// forms do in 32 bits: each channel mask m (as the surface lays its pixels out; a mask of 0
// adds nothing) gives ((d & m) x inv + (word & m) x mMod) >> 8 & m, the channels or-ed, with
// inv = 256 - word alpha x mAlpha / 255, or 0 for an opaque word under a colour of alpha 255
// (the word scaled without the pixel). A grey colour weighs red with blue under one mask
// (0xFF00FF) and green under another, the third mask 0.
struct SurfaceTint {
    uint32_t mMask[3];
    uint32_t mMod[3];
    uint32_t mAlpha;
};

// The four cases of the additive blit: colour white or not, source with or without partial
// alpha.
enum class AddKind { White, WhiteAlpha, Tinted, TintedAlpha };
constexpr int kAddKinds = 4;

// The colour's per-channel weight of a tinted additive blit: channel x alpha / 255.
struct AddWeights {
    uint32_t mRed, mGreen, mBlue;
};

// One destination cell of the enlarging horizontal pass of the area filter: two source
// columns and their weights (each 0..257, summing to 257).
struct FilterTap {
    int32_t mFirst, mSecond;
    int32_t mFirstWeight, mSecondWeight;
};

// The area filter keeps four 32-bit accumulators per cell, blue, green, red, alpha: the
// byte order of a pixel.
constexpr int kCellChannels = 4;

struct RowKernels {
    // Normal blit, fast path: texels onto opaque pixels, walking the row's alpha run
    // lengths: transparent runs skipped, opaque runs copied, partial runs blended.
    void (*mFastRow[kSourceForms])(const Texels& texels, const uint8_t* runs, int width, uint32_t* dest);
    // Normal blit, fast path, palettized source, over a rectangle (`rows` rows of `width`,
    // `srcStride` texels and `destStride` pixels apart) of opaque pixels, each pixel by its own
    // texel: the same bits as the fast rows, for pieces a few pixels wide (glyphs).
    void (*mPaletteFastRows)(const Texels& texels, ptrdiff_t srcStride, int width, int rows, uint32_t* dest,
                             ptrdiff_t destStride);
    // Normal blit, general path, 32-bit source: union coverage over any destination alpha.
    void (*mGeneralRow[kTintKinds])(const Texels& texels, int width, uint32_t* dest, const Tint& tint);
    // Normal blit, general path, palettized source, over a rectangle (`rows` rows of `width`,
    // `srcStride` texels and `destStride` pixels apart): from the terms of its colour table
    // over opaque pixels, by the general blend elsewhere. Whole rectangles, because glyphs
    // are small; `runs` are the source's alpha run lengths at the rectangle's corner.
    void (*mPaletteTermsRows[kTintKinds])(const Texels& texels, const uint8_t* runs, ptrdiff_t srcStride,
                                          const PaletteTerms& terms,
                                          int width, int rows, uint32_t* dest, ptrdiff_t destStride,
                                          const Tint& tint);
    // Additive blit over a rectangle (`rows` rows of `width`, `srcStride` texels and
    // `destStride` pixels apart): saturating add, destination alpha kept.
    void (*mAddRows[kSourceForms][kAddKinds])(const Texels& texels, ptrdiff_t srcStride, int width, int rows,
                                              uint32_t* dest, ptrdiff_t destStride, const AddWeights& weights);
    // A colour `rgb` at coverage `alpha` (1..254) blended over a rectangle (`rows` rows of
    // `width`, `stride` pixels apart) of any alphas.
    void (*mFillOverRows)(uint32_t* first, ptrdiff_t stride, int width, int rows, uint32_t rgb, uint32_t alpha);
    // Every word of a rectangle (`rows` rows of `width`, `stride` words apart) set to `value`.
    void (*mFillRows)(uint32_t* first, ptrdiff_t stride, int width, int rows, uint32_t value);
    // Nearest stretch, white: texel line[columns[j]] blended over dest[j] as the general
    // white blit does. Every column lies inside the line.
    void (*mNearestRow)(const uint32_t* line, const int32_t* columns, int width, uint32_t* dest);
    // dest[j] = line[columns[j]].
    void (*mGatherRow)(const uint32_t* line, const int32_t* columns, int width, uint32_t* dest);
    // Enlarging horizontal filter pass: cells[j] = texel(first) x first weight + texel(second)
    // x second weight, per channel, for j = 0 .. count - 1.
    void (*mFilterTaps)(const uint32_t* line, const FilterTap* taps, int count, int32_t* cells);
    // cells[c] += from[c] x weight over `count` accumulators (weight 0..256).
    void (*mAddWeightedCells)(int32_t* cells, const int32_t* from, int count, int32_t weight);
    // cells[c] = first[c] x weight + second[c] x (256 - weight) over `count` accumulators.
    void (*mWeighCellPair)(int32_t* cells, const int32_t* first, const int32_t* second, int count, int32_t weight);
    // The filtered cells (accumulators >> 16 are straight channels and coverage) over a row,
    // as `ComposeFilteredPixel` does each.
    void (*mComposeFiltered)(const int32_t* cells, int width, uint32_t* dest);
    // 32-bit surfaces, a row of native words (32-bit, or a palette's words through indices)
    // at a time: premultiplied words over the pixels (each channel d x (256 - word alpha) >> 8
    // plus the word's, the top byte the word's: an opaque word is copied); the words under a
    // colour over the pixels (`SurfaceTint`).
    void (*mSurfaceOverRow[kSourceForms])(const Texels& native, int width, uint32_t* dest);
    void (*mSurfaceTintRow[kSourceForms])(const Texels& native, int width, uint32_t* dest, const SurfaceTint& tint);
    // The saturating add of 32-bit native words' channels over the pixels (the top byte
    // cleared).
    void (*mSurfaceAddRow)(const uint32_t* native, int width, uint32_t* dest);
    // row[i] &= keep for i = 0 .. width - 1.
    void (*mKeepBits)(uint32_t* row, int width, uint32_t keep);
    // Text: the colour `rgb` at each pixel's coverage byte over a rectangle (`rows` rows of
    // `width`; `pitch` pixels and `stride` bytes apart), every channel d + (s - d) x coverage
    // / 255 truncated toward zero, alpha kept. The coverage is read in whole registers, up to
    // 15 bytes past the last row.
    void (*mCoverageRows)(uint32_t* dest, ptrdiff_t pitch, const uint8_t* coverage, ptrdiff_t stride, int width,
                          int rows, uint32_t rgb);
};

// A filtered straight pixel (its alpha the coverage) over a pixel: nothing for coverage 0.
// Defined with the stretches; the kernels call it where a destination is not opaque.
uint32_t ComposeFilteredPixel(uint32_t straight, uint32_t dest);

enum class KernelLevel { Portable, Sse2, Avx2, Avx512 };

// The kernels of the widest level the processor has, or of the level forced below.
const RowKernels& Kernels();

// Whether this build and processor have the level.
bool HasKernels(KernelLevel level);

// Restricts the kernels to `level` (tests run every form); back to the widest with
// `ResetKernels`.
void ForceKernels(KernelLevel level);
void ResetKernels();

// Restricts the blits to the baseline kernels (true) or lets them use the widest (false).
void ForceBaselineKernels(bool force);

// The tables of each level; the AVX2 and AVX-512 ones are null when the build has none.
const RowKernels& PortableKernels();
const RowKernels& Sse2Kernels();
const RowKernels* Avx2Kernels();
const RowKernels* Avx512Kernels();

} // namespace Mivo::BlitKernels
