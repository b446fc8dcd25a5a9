// The row kernels with AVX-512 (F and BW): sixteen pixels per register. This file alone is
// compiled for AVX-512 (see CMakeLists.txt) and runs only after `Kernels` found it on the
// processor; like the AVX2 file it includes nothing but the intrinsics and the kernel
// headers, whose code has internal linkage.
//
// The byte and 16-bit operations work within each 128-bit quarter, as their SSE2 and AVX2
// forms do within theirs; part registers are masked loads and stores.

#include "framework/images/BlitKernelsInternal.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)

// GCC 12's AVX-512 header leaves the unused operand of its unmasked forms uninitialized on
// purpose (`__Y = __Y`), which -Wmaybe-uninitialized reports at every inlined use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

namespace Mivo::BlitKernels {
namespace {

struct V {
    using Reg = __m512i;
    using FReg = __m512;
    static constexpr int kPixels = 16;
    static constexpr int kCells = 4;

    static __mmask16 Lanes(int n) { return __mmask16((1u << n) - 1); }
    // The lanes below n (0..16) set.
    static Reg LeadingLanes(int n) { return _mm512_maskz_set1_epi32(Lanes(n), -1); }

    // -- Memory; masked lanes are neither read nor written --
    static Reg Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint32_t* p, Reg v) { _mm512_storeu_si512(p, v); }
    static void StoreAligned(uint32_t* p, Reg v) { _mm512_store_si512(p, v); }
    static Reg LoadPart(const uint32_t* p, int n) { return _mm512_maskz_loadu_epi32(Lanes(n), p); }
    static void StorePart(uint32_t* p, Reg v, int n) { _mm512_mask_storeu_epi32(p, Lanes(n), v); }
    // Sixteen loads, as the AVX2 form takes eight.
    static Reg Gather(const uint32_t* base, const int32_t* index)
    {
        auto at = [&](int i) { return int(base[index[i]]); };
        return _mm512_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10),
                                 at(11), at(12), at(13), at(14), at(15));
    }
    static Reg Lookup(const uint32_t* table, const uint8_t* index)
    {
        auto at = [&](int i) { return int(table[index[i]]); };
        return _mm512_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10),
                                 at(11), at(12), at(13), at(14), at(15));
    }
    // Sixteen bytes, each into the low byte of its 32-bit lane.
    static Reg Bytes(const uint8_t* p)
    {
        return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    // The lanes past n (1..15) read nothing and hold 0.
    static Reg GatherPart(const uint32_t* base, const int32_t* index, int n)
    {
        auto at = [&](int i) { return i < n ? int(base[index[i]]) : 0; };
        return _mm512_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10),
                                 at(11), at(12), at(13), at(14), 0);
    }
    static Reg LookupPart(const uint32_t* table, const uint8_t* index, int n)
    {
        auto at = [&](int i) { return i < n ? int(table[index[i]]) : 0; };
        return _mm512_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10),
                                 at(11), at(12), at(13), at(14), 0);
    }

    // -- Constants and bits --
    static Reg Zero() { return _mm512_setzero_si512(); }
    // `v` as a value the compiler cannot see through, so that it keeps it in a register (or
    // spills it) rather than rebuilding it.
    static Reg Opaque(Reg v)
    {
        asm("" : "+v"(v));
        return v;
    }
    static Reg Splat32(uint32_t v) { return _mm512_set1_epi32(int(v)); }
    static Reg Splat16(uint16_t v) { return _mm512_set1_epi16(short(v)); }
    static Reg Splat64(uint64_t v) { return _mm512_set1_epi64(int64_t(v)); }
    static Reg And(Reg a, Reg b) { return _mm512_and_si512(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm512_or_si512(a, b); }
    // Every mask here is whole bytes, so a bitwise choice (mask ? a : b) is the byte select.
    static Reg Select(Reg mask, Reg a, Reg b) { return _mm512_ternarylogic_epi32(mask, a, b, 0xCA); }
    static bool AllZero(Reg v) { return _mm512_test_epi32_mask(v, v) == 0; }
    static bool AllEqual32(Reg a, Reg b) { return _mm512_cmpeq_epi32_mask(a, b) == 0xFFFF; }
    // Whether every bit of `mask` is clear in `v`, or set in it.
    static bool AllClear(Reg v, Reg mask) { return _mm512_test_epi32_mask(v, mask) == 0; }
    static bool AllSet(Reg v, Reg mask) { return _mm512_test_epi32_mask(_mm512_andnot_si512(v, mask), mask) == 0; }

    // -- Bytes and 16-bit lanes (within each 128-bit quarter) --
    static Reg WidenLo(Reg v) { return _mm512_unpacklo_epi8(v, _mm512_setzero_si512()); }
    static Reg WidenHi(Reg v) { return _mm512_unpackhi_epi8(v, _mm512_setzero_si512()); }
    static Reg Narrow(Reg lo, Reg hi) { return _mm512_packus_epi16(lo, hi); }
    static Reg AddSat8(Reg a, Reg b) { return _mm512_adds_epu8(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm512_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm512_sub_epi16(a, b); }
    static Reg SubSat16(Reg a, Reg b) { return _mm512_subs_epu16(a, b); }
    static Reg Mul16(Reg a, Reg b) { return _mm512_mullo_epi16(a, b); }
    static Reg MulHi16(Reg a, Reg b) { return _mm512_mulhi_epu16(a, b); }
    static Reg MulAdd16(Reg a, Reg b) { return _mm512_madd_epi16(a, b); }
    // Each 16-bit half of `a` times a weight w (0..256 in 32-bit lanes) in the form
    // `HalvesFactor` gives it, the products below 65536: one 32-bit multiply by w itself, as no
    // product carries into the other half.
    static Reg HalvesFactor(Reg w) { return w; }
    static Reg MulHalves(Reg a, Reg f) { return _mm512_mullo_epi32(a, f); }
    static Reg Max16(Reg a, Reg b) { return _mm512_max_epu16(a, b); }
    template <int n>
    static Reg Shr16(Reg v)
    {
        return _mm512_srli_epi16(v, n);
    }
    static Reg BroadcastAlpha16(Reg v) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(v, 0xFF), 0xFF); }
    static void PixelLanes16(Reg v, Reg& lo, Reg& hi)
    {
        const Reg both = _mm512_or_si512(v, _mm512_slli_epi32(v, 16));
        lo = _mm512_unpacklo_epi32(both, both);
        hi = _mm512_unpackhi_epi32(both, both);
    }
    // Widening takes pixels 0, 1, 4, 5, 8, 9, 12, 13 low and the others high. Registers of
    // few pixels (n; a narrow glyph's rows) look up only the first four or eight, and the rest
    // hold 0.
    static void Lookup64(const uint64_t* table, const uint8_t* index, int n, Reg& lo, Reg& hi)
    {
        auto at = [&](int i) { return int64_t(table[index[i]]); };
        if (n <= 4) {
            lo = _mm512_zextsi128_si512(_mm_set_epi64x(at(1), at(0)));
            hi = _mm512_zextsi128_si512(_mm_set_epi64x(at(3), at(2)));
            return;
        }
        if (n <= 8) {
            lo = _mm512_zextsi256_si512(_mm256_setr_epi64x(at(0), at(1), at(4), at(5)));
            hi = _mm512_zextsi256_si512(_mm256_setr_epi64x(at(2), at(3), at(6), at(7)));
            return;
        }
        lo = _mm512_setr_epi64(at(0), at(1), at(4), at(5), at(8), at(9), at(12), at(13));
        hi = _mm512_setr_epi64(at(2), at(3), at(6), at(7), at(10), at(11), at(14), at(15));
    }

    // -- 32-bit lanes --
    static Reg Add32(Reg a, Reg b) { return _mm512_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm512_sub_epi32(a, b); }
    template <int n>
    static Reg Shr32(Reg v)
    {
        return _mm512_srli_epi32(v, n);
    }
    template <int n>
    static Reg Shl32(Reg v)
    {
        return _mm512_slli_epi32(v, n);
    }
    static Reg MulLo32(Reg a, Reg b) { return _mm512_mullo_epi32(a, b); }
    static FReg ToFloat(Reg v) { return _mm512_cvtepi32_ps(v); }
    static FReg Div(FReg a, FReg b) { return _mm512_div_ps(a, b); }
    static Reg Truncate(FReg v) { return _mm512_cvttps_epi32(v); }

    // -- Filter cells: four per register --
    static void StoreCells(int32_t* cells, Reg v) { _mm512_storeu_si512(cells, v); }
    static Reg TapCells(const uint32_t* line, const FilterTap* tap)
    {
        // Each 128-bit quarter holds one cell's two texels, widened and interleaved by channel.
        auto first = [&](int c) { return int(line[tap[c].mFirst]); };
        auto second = [&](int c) { return int(line[tap[c].mSecond]); };
        auto weights = [&](int c) { return tap[c].mFirstWeight | tap[c].mSecondWeight << 16; };
        const Reg pairs = _mm512_setr_epi32(first(0), second(0), 0, 0, first(1), second(1), 0, 0, first(2), second(2),
                                            0, 0, first(3), second(3), 0, 0);
        const Reg wide = _mm512_unpacklo_epi8(pairs, _mm512_setzero_si512());
        const Reg interleaved = _mm512_unpacklo_epi16(wide, _mm512_bsrli_epi128(wide, 8));
        const Reg w = _mm512_setr_epi32(weights(0), weights(0), weights(0), weights(0), weights(1), weights(1),
                                        weights(1), weights(1), weights(2), weights(2), weights(2), weights(2),
                                        weights(3), weights(3), weights(3), weights(3));
        return _mm512_madd_epi16(interleaved, w);
    }
    // Sixteen cells as straight pixels, in order: the packs work within quarters, which leaves
    // cell 4k + q at word 4q + k, so the words are put back in place at the end.
    static Reg CellsToPixels(const int32_t* cells)
    {
        const Reg mask = _mm512_set1_epi32(0xFF);
        Reg c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = _mm512_and_si512(_mm512_srli_epi32(_mm512_loadu_si512(cells + 16 * i), 16), mask);
        const Reg packed = _mm512_packus_epi16(_mm512_packs_epi32(c[0], c[1]), _mm512_packs_epi32(c[2], c[3]));
        const Reg order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        return _mm512_permutexvar_epi32(order, packed);
    }
};

} // namespace
} // namespace Mivo::BlitKernels

#include "framework/images/BlitKernelsBodyInternal.h"

namespace Mivo::BlitKernels {

const RowKernels* Avx512Kernels()
{
    static constexpr RowKernels kernels = MakeKernels();
    return &kernels;
}

} // namespace Mivo::BlitKernels

#else

namespace Mivo::BlitKernels {

const RowKernels* Avx512Kernels()
{
    return nullptr;
}

} // namespace Mivo::BlitKernels

#endif
