// The row kernels with SSE2, the baseline of x86-64: four pixels per register.

#include "framework/images/BlitKernelsInternal.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

namespace Mivo::BlitKernels {
namespace {

struct V {
    using Reg = __m128i;
    using FReg = __m128;
    static constexpr int kPixels = 4;
    static constexpr int kCells = 1;

    // -- Memory --
    static Reg Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static void StoreAligned(uint32_t* p, Reg v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    // The first n (1..3) words; the other lanes 0.
    static Reg LoadPart(const uint32_t* p, int n)
    {
        if (n == 1)
            return _mm_cvtsi32_si128(int(p[0]));
        const Reg low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return n == 2 ? low : _mm_unpacklo_epi64(low, _mm_cvtsi32_si128(int(p[2])));
    }
    static void StorePart(uint32_t* p, Reg v, int n)
    {
        if (n == 1) {
            p[0] = uint32_t(_mm_cvtsi128_si32(v));
            return;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
        if (n == 3)
            p[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    }
    static Reg Gather(const uint32_t* base, const int32_t* index)
    {
        return _mm_setr_epi32(int(base[index[0]]), int(base[index[1]]), int(base[index[2]]), int(base[index[3]]));
    }
    static Reg Lookup(const uint32_t* table, const uint8_t* index)
    {
        return _mm_setr_epi32(int(table[index[0]]), int(table[index[1]]), int(table[index[2]]), int(table[index[3]]));
    }
    // Four bytes, each into the low byte of its 32-bit lane.
    static Reg Bytes(const uint8_t* p)
    {
        int32_t word;
        std::memcpy(&word, p, sizeof word);
        const Reg zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    }
    // Built in registers (n is 1..3): a store then a wider load would stall.
    static Reg GatherPart(const uint32_t* base, const int32_t* index, int n)
    {
        return _mm_setr_epi32(int(base[index[0]]), n > 1 ? int(base[index[1]]) : 0, n > 2 ? int(base[index[2]]) : 0, 0);
    }
    static Reg LookupPart(const uint32_t* table, const uint8_t* index, int n)
    {
        return _mm_setr_epi32(int(table[index[0]]), n > 1 ? int(table[index[1]]) : 0, n > 2 ? int(table[index[2]]) : 0,
                              0);
    }

    // -- Constants and bits --
    // The lanes below n (0..4) set.
    static Reg LeadingLanes(int n) { return _mm_cmpgt_epi32(_mm_set1_epi32(n), _mm_setr_epi32(0, 1, 2, 3)); }
    static Reg Zero() { return _mm_setzero_si128(); }
    // `v` as a value the compiler cannot see through, so that it keeps it in a register (or
    // spills it) rather than rebuilding it.
    static Reg Opaque(Reg v)
    {
        asm("" : "+x"(v));
        return v;
    }
    static Reg Splat32(uint32_t v) { return _mm_set1_epi32(int(v)); }
    static Reg Splat16(uint16_t v) { return _mm_set1_epi16(short(v)); }
    static Reg Splat64(uint64_t v) { return _mm_set1_epi64x(int64_t(v)); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    // `a` where the mask is set, else `b`.
    static Reg Select(Reg mask, Reg a, Reg b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
    static bool AllZero(Reg v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }
    static bool AllEqual32(Reg a, Reg b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    // Whether every bit of `mask` is clear in `v`, or set in it.
    static bool AllClear(Reg v, Reg mask) { return AllZero(_mm_and_si128(v, mask)); }
    static bool AllSet(Reg v, Reg mask) { return AllEqual32(_mm_and_si128(v, mask), mask); }

    // -- Bytes and 16-bit lanes --
    static Reg WidenLo(Reg v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static Reg WidenHi(Reg v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static Reg Narrow(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
    static Reg AddSat8(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg SubSat16(Reg a, Reg b) { return _mm_subs_epu16(a, b); }
    static Reg Mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg MulHi16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    static Reg MulAdd16(Reg a, Reg b) { return _mm_madd_epi16(a, b); }
    // Each 16-bit half of `a` times a weight w (0..256 in 32-bit lanes) in the form
    // `HalvesFactor` gives it, the products below 65536. Without a 32-bit multiply the weight
    // goes to both halves, once for all its multiplies.
    static Reg HalvesFactor(Reg w) { return DupLow16(w); }
    static Reg MulHalves(Reg a, Reg f) { return _mm_mullo_epi16(a, f); }
    // Signed: the lanes it serves hold 0..32767.
    static Reg Max16(Reg a, Reg b) { return _mm_max_epi16(a, b); }
    template <int n>
    static Reg Shr16(Reg v)
    {
        return _mm_srli_epi16(v, n);
    }
    static Reg BroadcastAlpha16(Reg v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    // A value per pixel (32-bit lanes, below 2^16) into all four 16-bit lanes of its pixel,
    // laid out as `WidenLo` and `WidenHi` lay out the pixels.
    // Each 32-bit lane's low 16 bits into both its halves.
    static Reg DupLow16(Reg v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xA0), 0xA0); }
    static void PixelLanes16(Reg v, Reg& lo, Reg& hi)
    {
        const Reg both = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        lo = _mm_unpacklo_epi32(both, both);
        hi = _mm_unpackhi_epi32(both, both);
    }
    // The 64-bit entries of a register's indices (at least the first n are needed), laid out
    // as `WidenLo` and `WidenHi` lay out the pixels.
    static void Lookup64(const uint64_t* table, const uint8_t* index, int, Reg& lo, Reg& hi)
    {
        lo = _mm_set_epi64x(int64_t(table[index[1]]), int64_t(table[index[0]]));
        hi = _mm_set_epi64x(int64_t(table[index[3]]), int64_t(table[index[2]]));
    }

    // -- 32-bit lanes --
    static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
    template <int n>
    static Reg Shr32(Reg v)
    {
        return _mm_srli_epi32(v, n);
    }
    template <int n>
    static Reg Shl32(Reg v)
    {
        return _mm_slli_epi32(v, n);
    }
    static Reg MulLo32(Reg a, Reg b)
    {
        const Reg even = _mm_mul_epu32(a, b);
        const Reg odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
    }
    static FReg ToFloat(Reg v) { return _mm_cvtepi32_ps(v); }
    static FReg Div(FReg a, FReg b) { return _mm_div_ps(a, b); }
    static Reg Truncate(FReg v) { return _mm_cvttps_epi32(v); }

    // -- Filter cells: four 32-bit accumulators each --
    static void StoreCells(int32_t* cells, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), v); }
    // texel(first) x first weight + texel(second) x second weight per channel.
    static Reg TapCells(const uint32_t* line, const FilterTap* tap)
    {
        const Reg pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(line[tap->mFirst])),
                                            _mm_cvtsi32_si128(int(line[tap->mSecond])));
        const Reg wide = _mm_unpacklo_epi8(pair, _mm_setzero_si128());
        const Reg interleaved = _mm_unpacklo_epi16(wide, _mm_srli_si128(wide, 8));
        return _mm_madd_epi16(interleaved, _mm_set1_epi32(tap->mFirstWeight | tap->mSecondWeight << 16));
    }
    // Four cells as straight pixels: each channel its accumulator >> 16.
    static Reg CellsToPixels(const int32_t* cells)
    {
        const Reg mask = _mm_set1_epi32(0xFF);
        Reg c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4 * i)), 16),
                                 mask);
        return _mm_packus_epi16(_mm_packs_epi32(c[0], c[1]), _mm_packs_epi32(c[2], c[3]));
    }
};

} // namespace
} // namespace Mivo::BlitKernels

#include "framework/images/BlitKernelsBodyInternal.h"

namespace Mivo::BlitKernels {

const RowKernels& Sse2Kernels()
{
    static constexpr RowKernels kernels = MakeKernels();
    return kernels;
}

} // namespace Mivo::BlitKernels

#else

namespace Mivo::BlitKernels {

const RowKernels& Sse2Kernels()
{
    return PortableKernels();
}

} // namespace Mivo::BlitKernels

#endif
