#include "framework/images/BlitKernelsInternal.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIVO_HAVE_AVX2_KERNELS 1
#endif

// AVX2 forms of the additive blit rows and the translucent fill: eight pixels per step, otherwise the arithmetic of
// the baseline. Only these functions carry the AVX2 target, so no AVX2 instruction can leak
// into code that runs on processors without it.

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
