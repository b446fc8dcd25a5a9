// The row kernels with AVX2: eight pixels per register. This file alone is compiled for
// AVX2 (see CMakeLists.txt) and runs only after `Kernels` found AVX2 on the processor; it
// includes nothing but the intrinsics and the kernel headers, whose code has internal
// linkage, so no AVX2 instruction can reach a function that other files share.

#include "framework/images/BlitKernelsInternal.h"

#if defined(__AVX2__)

#include <immintrin.h>

namespace Mivo::BlitKernels {
namespace {

struct V {
    using Reg = __m256i;
    using FReg = __m256;
    static constexpr int kPixels = 8;
    static constexpr int kCells = 2;

    // The lanes below n (0..8) set.
    static Reg LeadingLanes(int n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }

    // -- Memory; masked lanes are neither read nor written --
    static Reg Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static void StoreAligned(uint32_t* p, Reg v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    static Reg LoadPart(const uint32_t* p, int n)
    {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), LeadingLanes(n));
    }
    static void StorePart(uint32_t* p, Reg v, int n)
    {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), LeadingLanes(n), v);
    }
    // Eight loads: on processors whose gathers are microcoded slow they win, elsewhere they
    // are about even.
    static Reg Gather(const uint32_t* base, const int32_t* index)
    {
        return _mm256_setr_epi32(int(base[index[0]]), int(base[index[1]]), int(base[index[2]]), int(base[index[3]]),
                                 int(base[index[4]]), int(base[index[5]]), int(base[index[6]]), int(base[index[7]]));
    }
    // Palette lookups are eight loads too.
    static Reg Lookup(const uint32_t* table, const uint8_t* index)
    {
        return _mm256_setr_epi32(int(table[index[0]]), int(table[index[1]]), int(table[index[2]]), int(table[index[3]]),
                                 int(table[index[4]]), int(table[index[5]]), int(table[index[6]]), int(table[index[7]]));
    }
    // Eight bytes, each into the low byte of its 32-bit lane.
    static Reg Bytes(const uint8_t* p) { return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
    // The lanes past n (1..7) read nothing and hold 0.
    static Reg GatherPart(const uint32_t* base, const int32_t* index, int n)
    {
        auto at = [&](int i) { return i < n ? int(base[index[i]]) : 0; };
        return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), 0);
    }
    static Reg LookupPart(const uint32_t* table, const uint8_t* index, int n)
    {
        auto at = [&](int i) { return i < n ? int(table[index[i]]) : 0; };
        return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), 0);
    }

    // -- Constants and bits --
    static Reg Zero() { return _mm256_setzero_si256(); }
    // `v` as a value the compiler cannot see through, so that it keeps it in a register (or
    // spills it) rather than rebuilding it.
    static Reg Opaque(Reg v)
    {
        asm("" : "+x"(v));
        return v;
    }
    static Reg Splat32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static Reg Splat16(uint16_t v) { return _mm256_set1_epi16(short(v)); }
    static Reg Splat64(uint64_t v) { return _mm256_set1_epi64x(int64_t(v)); }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }
    static bool AllZero(Reg v) { return _mm256_testz_si256(v, v); }
    static bool AllEqual32(Reg a, Reg b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    // Whether every bit of `mask` is clear in `v`, or set in it.
    static bool AllClear(Reg v, Reg mask) { return _mm256_testz_si256(v, mask); }
    static bool AllSet(Reg v, Reg mask) { return _mm256_testc_si256(v, mask); }

    // -- Bytes and 16-bit lanes (within each 128-bit half) --
    static Reg WidenLo(Reg v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static Reg WidenHi(Reg v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static Reg Narrow(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
    static Reg AddSat8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg SubSat16(Reg a, Reg b) { return _mm256_subs_epu16(a, b); }
    static Reg Mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg MulHi16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    static Reg MulAdd16(Reg a, Reg b) { return _mm256_madd_epi16(a, b); }
    // Each 16-bit half of `a` times a weight w (0..256 in 32-bit lanes) in the form
    // `HalvesFactor` gives it, the products below 65536: one 32-bit multiply by w itself, as no
    // product carries into the other half.
    static Reg HalvesFactor(Reg w) { return w; }
    static Reg MulHalves(Reg a, Reg f) { return _mm256_mullo_epi32(a, f); }
    static Reg Max16(Reg a, Reg b) { return _mm256_max_epu16(a, b); }
    template <int n>
    static Reg Shr16(Reg v)
    {
        return _mm256_srli_epi16(v, n);
    }
    static Reg BroadcastAlpha16(Reg v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
    static void PixelLanes16(Reg v, Reg& lo, Reg& hi)
    {
        const Reg both = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        lo = _mm256_unpacklo_epi32(both, both);
        hi = _mm256_unpackhi_epi32(both, both);
    }
    // Widening takes pixels 0, 1, 4, 5 low and 2, 3, 6, 7 high. Registers of at most four
    // pixels (n; a narrow glyph's rows) look up only those, and the rest hold 0.
    static void Lookup64(const uint64_t* table, const uint8_t* index, int n, Reg& lo, Reg& hi)
    {
        auto at = [&](int i) { return int64_t(table[index[i]]); };
        if (n <= 4) {
            lo = _mm256_zextsi128_si256(_mm_set_epi64x(at(1), at(0)));
            hi = _mm256_zextsi128_si256(_mm_set_epi64x(at(3), at(2)));
            return;
        }
        lo = _mm256_setr_epi64x(at(0), at(1), at(4), at(5));
        hi = _mm256_setr_epi64x(at(2), at(3), at(6), at(7));
    }

    // -- 32-bit lanes --
    static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
    template <int n>
    static Reg Shr32(Reg v)
    {
        return _mm256_srli_epi32(v, n);
    }
    template <int n>
    static Reg Shl32(Reg v)
    {
        return _mm256_slli_epi32(v, n);
    }
    static Reg MulLo32(Reg a, Reg b) { return _mm256_mullo_epi32(a, b); }
    static FReg ToFloat(Reg v) { return _mm256_cvtepi32_ps(v); }
    static FReg Div(FReg a, FReg b) { return _mm256_div_ps(a, b); }
    static Reg Truncate(FReg v) { return _mm256_cvttps_epi32(v); }

    // -- Filter cells: two per register --
    static void StoreCells(int32_t* cells, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells), v); }
    static Reg TapCells(const uint32_t* line, const FilterTap* tap)
    {
        // Each 128-bit half holds one cell's two texels, widened and interleaved by channel.
        const Reg pairs = _mm256_setr_epi32(int(line[tap[0].mFirst]), int(line[tap[0].mSecond]), 0, 0,
                                            int(line[tap[1].mFirst]), int(line[tap[1].mSecond]), 0, 0);
        const Reg wide = _mm256_unpacklo_epi8(pairs, _mm256_setzero_si256());
        const Reg interleaved = _mm256_unpacklo_epi16(wide, _mm256_srli_si256(wide, 8));
        const Reg weights = _mm256_setr_epi32(
            tap[0].mFirstWeight | tap[0].mSecondWeight << 16, tap[0].mFirstWeight | tap[0].mSecondWeight << 16,
            tap[0].mFirstWeight | tap[0].mSecondWeight << 16, tap[0].mFirstWeight | tap[0].mSecondWeight << 16,
            tap[1].mFirstWeight | tap[1].mSecondWeight << 16, tap[1].mFirstWeight | tap[1].mSecondWeight << 16,
            tap[1].mFirstWeight | tap[1].mSecondWeight << 16, tap[1].mFirstWeight | tap[1].mSecondWeight << 16);
        return _mm256_madd_epi16(interleaved, weights);
    }
    // Eight cells as straight pixels, in order (the packs work within halves, so the words
    // are put back in place at the end).
    static Reg CellsToPixels(const int32_t* cells)
    {
        const Reg mask = _mm256_set1_epi32(0xFF);
        Reg c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = _mm256_and_si256(_mm256_srli_epi32(Load(reinterpret_cast<const uint32_t*>(cells + 8 * i)), 16), mask);
        const Reg packed = _mm256_packus_epi16(_mm256_packs_epi32(c[0], c[1]), _mm256_packs_epi32(c[2], c[3]));
        return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
};

} // namespace
} // namespace Mivo::BlitKernels

#include "framework/images/BlitKernelsBodyInternal.h"

namespace Mivo::BlitKernels {

const RowKernels* Avx2Kernels()
{
    static constexpr RowKernels kernels = MakeKernels();
    return &kernels;
}

} // namespace Mivo::BlitKernels

#else

namespace Mivo::BlitKernels {

const RowKernels* Avx2Kernels()
{
    return nullptr;
}

} // namespace Mivo::BlitKernels

#endif
