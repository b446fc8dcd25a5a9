#include "framework/images/BlitKernelsInternal.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIVO_HAVE_AVX2_KERNELS 1
#endif

// AVX2 forms of the normal blit's fast row, the additive blit rows and the translucent fill:
// eight pixels per step, otherwise the arithmetic of the baseline. Only these functions carry
// the AVX2 target, so no AVX2 instruction can leak into code that runs on processors without
// it.

namespace Mivo::BlitKernels {

namespace {

std::atomic<bool> gForceBaseline{false};

#if defined(MIVO_HAVE_AVX2_KERNELS)

#define MIVO_AVX2 __attribute__((target("avx2")))

// The alpha of each texel in all four 16-bit lanes of its pixel.
MIVO_AVX2 inline __m256i BroadcastAlpha(__m256i s16)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
}

// What texels in 16-bit lanes add, by kind (see AddTexel in MemoryImageBlit.cpp).
template <AddKind kind>
MIVO_AVX2 inline __m256i Amount(__m256i s16, __m256i k)
{
    if constexpr (kind == AddKind::WhiteAlpha) {
        return _mm256_srli_epi16(_mm256_mullo_epi16(s16, BroadcastAlpha(s16)), 8);
    } else if constexpr (kind == AddKind::Tinted) {
        return _mm256_srli_epi16(_mm256_mullo_epi16(s16, k), 8);
    } else {
        const __m256i blueLanes = _mm256_set1_epi64x(0xFFFF);
        const __m256i a = BroadcastAlpha(s16);
        const __m256i sk = _mm256_mullo_epi16(s16, k);
        const __m256i joint = _mm256_mulhi_epu16(sk, a);
        const __m256i apart = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(sk, 8), a), 8);
        return _mm256_blendv_epi8(joint, apart, blueLanes);
    }
}

template <AddKind kind>
MIVO_AVX2 int AddRow(const uint32_t* texels, int width, uint32_t* dest, const AddWeights& w)
{
    const __m256i colorMask = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k = _mm256_set1_epi64x(int64_t(w.mRed) << 32 | int64_t(w.mGreen) << 16 | int64_t(w.mBlue));
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        // With alpha weighting, eight transparent texels add nothing: skip the store.
        if constexpr (kind == AddKind::WhiteAlpha || kind == AddKind::TintedAlpha)
            if (_mm256_testz_si256(s, alphaMask))
                continue;
        __m256i amount;
        if constexpr (kind == AddKind::White) {
            amount = s;
        } else {
            amount = _mm256_packus_epi16(Amount<kind>(_mm256_unpacklo_epi8(s, zero), k),
                                         Amount<kind>(_mm256_unpackhi_epi8(s, zero), k));
        }
        __m256i* d = reinterpret_cast<__m256i*>(dest + i);
        _mm256_storeu_si256(d, _mm256_adds_epu8(_mm256_loadu_si256(d), _mm256_and_si256(amount, colorMask)));
    }
    return i;
}

// Partial texels in 16-bit lanes over opaque pixels: red and green round the sum, blue rounds
// its two products apart (see BlendOntoOpaque in MemoryImageBlit.cpp).
MIVO_AVX2 inline __m256i BlendOntoOpaque16(__m256i s16, __m256i d16)
{
    const __m256i blueLanes = _mm256_set1_epi64x(0xFFFF);
    const __m256i a = BroadcastAlpha(s16);
    const __m256i destTerm = _mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(256), a));
    const __m256i srcTerm = _mm256_mullo_epi16(s16, a);
    const __m256i joint = _mm256_srli_epi16(_mm256_add_epi16(destTerm, srcTerm), 8);
    const __m256i apart = _mm256_add_epi16(_mm256_srli_epi16(destTerm, 8), _mm256_srli_epi16(srcTerm, 8));
    return _mm256_blendv_epi8(joint, apart, blueLanes);
}

MIVO_AVX2 inline __m256i BlendOntoOpaque8(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = BlendOntoOpaque16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = BlendOntoOpaque16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    return _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(int(0xFF000000)));
}

// The lanes below `count` (0..8) set.
MIVO_AVX2 inline __m256i LeadingLanes(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Runs are short on sprites, so a run's last partial block goes through a lane mask rather
// than a pixel loop; masked lanes are neither read nor written.
MIVO_AVX2 inline void CopyRun(const uint32_t* texels, int from, int end, uint32_t* dest)
{
    int i = from;
    for (; i + 8 <= end; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i)));
    if (i < end) {
        const __m256i lanes = LeadingLanes(end - i);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dest + i), lanes,
                               _mm256_maskload_epi32(reinterpret_cast<const int*>(texels + i), lanes));
    }
}

MIVO_AVX2 inline void BlendRun(const uint32_t* texels, int from, int end, uint32_t* dest)
{
    int i = from;
    for (; i + 8 <= end; i += 8) {
        __m256i* d = reinterpret_cast<__m256i*>(dest + i);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        _mm256_storeu_si256(d, BlendOntoOpaque8(s, _mm256_loadu_si256(d)));
    }
    if (i < end) {
        const __m256i lanes = LeadingLanes(end - i);
        int* d = reinterpret_cast<int*>(dest + i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(texels + i), lanes);
        _mm256_maskstore_epi32(d, lanes, BlendOntoOpaque8(s, _mm256_maskload_epi32(d, lanes)));
    }
}

MIVO_AVX2 void FastRow(const uint32_t* texels, const uint8_t* runs, int width, uint32_t* dest)
{
    for (int x = 0; x < width;) {
        const int end = x + std::min<int>(runs[x], width - x);
        const uint32_t alpha = texels[x] >> 24;
        if (alpha == 255)
            CopyRun(texels, x, end, dest);
        else if (alpha != 0)
            BlendRun(texels, x, end, dest);
        x = end;
    }
}

// Opaque destinations (the usual frame) blend eight at a time with the one weight of alpha
// 255; a block holding any other alpha goes pixel by pixel.
MIVO_AVX2 int FillRow(uint32_t* row, int width, const Blend::FillWeights& fill)
{
    const Blend::OverWeights& opaque = fill.mByDestAlpha[255];
    const __m256i zero = _mm256_setzero_si256();
    const __m256i share = _mm256_set1_epi16(short(opaque.mShare));
    const __m256i inverse = _mm256_set1_epi16(short(256 - opaque.mShare));
    const __m256i colorTerm = _mm256_mullo_epi16(_mm256_unpacklo_epi8(_mm256_set1_epi32(int(fill.mRgb)), zero), share);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000));
    const __m256i outAlpha = _mm256_set1_epi32(int(opaque.mNewAlpha << 24));
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(row + i);
        const __m256i d = _mm256_loadu_si256(p);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, alphaMask), alphaMask)) != -1) {
            for (int k = 0; k < 8; ++k)
                row[i + k] = fill.BlendPixel(row[i + k]);
            continue;
        }
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(colorTerm, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inverse)), 8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(colorTerm, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inverse)), 8);
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_andnot_si256(alphaMask, _mm256_packus_epi16(lo, hi)), outAlpha));
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

AddRowFn GetWideAddRow(AddKind kind)
{
#if defined(MIVO_HAVE_AVX2_KERNELS)
    if (gForceBaseline.load(std::memory_order_relaxed) || !HasAvx2())
        return nullptr;
    switch (kind) {
    case AddKind::White: return AddRow<AddKind::White>;
    case AddKind::WhiteAlpha: return AddRow<AddKind::WhiteAlpha>;
    case AddKind::Tinted: return AddRow<AddKind::Tinted>;
    case AddKind::TintedAlpha: return AddRow<AddKind::TintedAlpha>;
    }
#endif
    (void)kind;
    return nullptr;
}

FastRowFn GetWideFastRow()
{
#if defined(MIVO_HAVE_AVX2_KERNELS)
    if (!gForceBaseline.load(std::memory_order_relaxed) && HasAvx2())
        return FastRow;
#endif
    return nullptr;
}

FillRowFn GetWideFillRow()
{
#if defined(MIVO_HAVE_AVX2_KERNELS)
    if (!gForceBaseline.load(std::memory_order_relaxed) && HasAvx2())
        return FillRow;
#endif
    return nullptr;
}

void ForceBaselineKernels(bool force)
{
    gForceBaseline.store(force);
}

} // namespace Mivo::BlitKernels
