// The row kernels on the compiler's generic vectors: four pixels per register, for
// processors without SSE2. Built everywhere, so the tests check this form too.

#include "framework/images/BlitKernelsInternal.h"

#include <cstring>

namespace Mivo::BlitKernels {
namespace {

// Supplies a 128-bit vector vocabulary, written with compiler vector extensions and plain loops,
// on which the shared kernel body included below is built. Pixels come in through the loads and
// lookups, are widened to 16-bit lanes for arithmetic, then narrowed back to bytes and stored; the
// filter operations work on 32-bit accumulators instead. The functions are static and keep no
// state, so values pass between them only as registers and through the caller's pointers. `V` has
// to be defined ahead of the included body, and the unnamed namespace keeps it local to this
// translation unit. `PortableKernels` hands out the finished table.
struct V {
    using U8 = uint8_t __attribute__((vector_size(16)));
    using I16 = int16_t __attribute__((vector_size(16)));
    using U16 = uint16_t __attribute__((vector_size(16)));
    using U32 = uint32_t __attribute__((vector_size(16)));
    using I32 = int32_t __attribute__((vector_size(16)));
    using U64 = uint64_t __attribute__((vector_size(16)));
    using Reg = U32;
    using FReg = float __attribute__((vector_size(16)));
    static constexpr int kPixels = 4;
    // One filter cell is four 32-bit accumulators, which fill a whole register.
    static constexpr int kCells = 1;

    static U16 As16(Reg v) { return __builtin_bit_cast(U16, v); }
    static Reg From16(U16 v) { return __builtin_bit_cast(Reg, v); }
    static U8 As8(Reg v) { return __builtin_bit_cast(U8, v); }
    static Reg From8(U8 v) { return __builtin_bit_cast(Reg, v); }

    // -- Memory --
    static Reg Load(const uint32_t* p)
    {
        // Copying through memcpy puts no alignment demand on `p`, though a plain register access
        // would want 16 bytes.
        Reg v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void Store(uint32_t* p, Reg v) { std::memcpy(p, &v, sizeof v); }
    // Alignment brings nothing to a memcpy, so this form also accepts unaligned pointers.
    static void StoreAligned(uint32_t* p, Reg v) { Store(p, v); }
    static Reg LoadPart(const uint32_t* p, int n)
    {
        // Lanes from `n` up stay 0 and `p[n]` is never read, so a row's tail can be loaded without
        // touching memory past it.
        Reg v = {};
        for (int i = 0; i < n; ++i)
            v[i] = p[i];
        return v;
    }
    static void StorePart(uint32_t* p, Reg v, int n)
    {
        // Pixels from `p[n]` on keep their values, whatever the upper lanes hold.
        for (int i = 0; i < n; ++i)
            p[i] = v[i];
    }
    static Reg Gather(const uint32_t* base, const int32_t* index) { return GatherPart(base, index, kPixels); }
    static Reg Lookup(const uint32_t* table, const uint8_t* index) { return LookupPart(table, index, kPixels); }
    // Four bytes, each into the low byte of its 32-bit lane.
    static Reg Bytes(const uint8_t* p)
    {
        Reg v = {};
        for (int i = 0; i < kPixels; ++i)
            v[i] = p[i];
        return v;
    }
    static Reg GatherPart(const uint32_t* base, const int32_t* index, int n)
    {
        // Only the first `n` indices are read; the remaining lanes are 0.
        Reg v = {};
        for (int i = 0; i < n; ++i)
            v[i] = base[index[i]];
        return v;
    }
    static Reg LookupPart(const uint32_t* table, const uint8_t* index, int n)
    {
        Reg v = {};
        for (int i = 0; i < n; ++i)
            v[i] = table[index[i]];
        return v;
    }

    // -- Constants and bits --
    // The lanes below n (0..4) set.
    static Reg LeadingLanes(int n)
    {
        Reg v = {};
        for (int i = 0; i < n; ++i)
            v[i] = ~0u;
        return v;
    }
    static Reg Zero() { return Reg{}; }
    // Returns its argument unchanged: no alpha bits are set here.
    static Reg Opaque(Reg v) { return v; }
    static Reg Splat32(uint32_t v) { return Reg{v, v, v, v}; }
    static Reg Splat16(uint16_t v) { return From16(U16{v, v, v, v, v, v, v, v}); }
    static Reg Splat64(uint64_t v)
    {
        const U64 wide = {v, v};
        return __builtin_bit_cast(Reg, wide);
    }
    static Reg And(Reg a, Reg b) { return a & b; }
    static Reg Or(Reg a, Reg b) { return a | b; }
    // The choice is made bit by bit, not lane by lane: a mask of 0xFF000000 takes the top byte
    // from `a` and the other three from `b`.
    static Reg Select(Reg mask, Reg a, Reg b) { return (mask & a) | (~mask & b); }
    static bool AllZero(Reg v) { return (v[0] | v[1] | v[2] | v[3]) == 0; }
    static bool AllEqual32(Reg a, Reg b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; }
    // Whether every bit of `mask` is clear in `v`, or set in it.
    static bool AllClear(Reg v, Reg mask) { return AllZero(v & mask); }
    static bool AllSet(Reg v, Reg mask) { return AllEqual32(v & mask, mask); }

    // -- Bytes and 16-bit lanes --
    static Reg WidenLo(Reg v)
    {
        // Zero-extends the first two pixels, one byte per 16-bit lane. On a little-endian
        // processor 0x80FF4020 becomes the lanes 0x20, 0x40, 0xFF, 0x80, so alpha lands in lanes 3
        // and 7.
        const U8 bytes = As8(v);
        U16 out = {};
        for (int i = 0; i < 8; ++i)
            out[i] = bytes[i];
        return From16(out);
    }
    static Reg WidenHi(Reg v)
    {
        const U8 bytes = As8(v);
        U16 out = {};
        for (int i = 0; i < 8; ++i)
            out[i] = bytes[8 + i];
        return From16(out);
    }
    // Signed 16-bit lanes to bytes, saturated to 0..255.
    static Reg Narrow(Reg lo, Reg hi)
    {
        // The lanes are read as signed so that a negative result clamps to 0: 0xFFFF is -1 and
        // gives 0, while 300 gives 255. A lane of 0x8000 or more therefore never counts as a large
        // value.
        const I16 l = __builtin_bit_cast(I16, lo), h = __builtin_bit_cast(I16, hi);
        U8 out = {};
        for (int i = 0; i < 8; ++i) {
            out[i] = uint8_t(l[i] < 0 ? 0 : l[i] > 255 ? 255 : l[i]);
            out[8 + i] = uint8_t(h[i] < 0 ? 0 : h[i] > 255 ? 255 : h[i]);
        }
        return From8(out);
    }
    static Reg AddSat8(Reg a, Reg b)
    {
        const U8 x = As8(a), y = As8(b);
        U8 out = {};
        // The sum is formed in int, so 200 + 100 is seen as 300 and held at 255 instead of
        // wrapping to 44.
        for (int i = 0; i < 16; ++i)
            out[i] = uint8_t(x[i] + y[i] > 255 ? 255 : x[i] + y[i]);
        return From8(out);
    }
    static Reg Add16(Reg a, Reg b) { return From16(As16(a) + As16(b)); }
    // Wraps modulo 65536: 3 - 5 gives 65534, where `SubSat16` gives 0.
    static Reg Sub16(Reg a, Reg b) { return From16(As16(a) - As16(b)); }
    // The lanes compare as unsigned, so 0xFFFF is the largest value here, not -1.
    static Reg Max16(Reg a, Reg b) { return From16(As16(a) > As16(b) ? As16(a) : As16(b)); }
    // Unsigned 16-bit lanes, a - b held at 0.
    static Reg SubSat16(Reg a, Reg b)
    {
        const U16 x = As16(a), y = As16(b);
        U16 out = {};
        for (int i = 0; i < 8; ++i)
            out[i] = uint16_t(x[i] > y[i] ? x[i] - y[i] : 0);
        return From16(out);
    }
    static Reg Mul16(Reg a, Reg b) { return From16(As16(a) * As16(b)); }
    static Reg MulHi16(Reg a, Reg b)
    {
        const U16 x = As16(a), y = As16(b);
        U16 out = {};
        // Widening to uint32_t first matters: two uint16_t operands would promote to int, which
        // 65535 x 65535 overflows.
        for (int i = 0; i < 8; ++i)
            out[i] = uint16_t((uint32_t(x[i]) * y[i]) >> 16);
        return From16(out);
    }
    // The signed products of the lanes' low halves and of their high halves, summed.
    static Reg MulAdd16(Reg a, Reg b)
    {
        // Shifting left and then arithmetically right sign-extends the low half. For 0xFFFF0002
        // and 0x00030005 the low halves give 2 x 5 = 10 and the high halves -1 x 3 = -3, so the
        // lane is 7.
        auto low = [](Reg v) { return Reg(I32(v << 16) >> 16); };
        auto high = [](Reg v) { return Reg(I32(v) >> 16); };
        return low(a) * low(b) + high(a) * high(b);
    }
    // Each 16-bit half of `a` times a weight w (0..256 in 32-bit lanes) in the form
    // `HalvesFactor` gives it, the products below 65536: one 32-bit multiply by w itself, as no
    // product carries into the other half.
    static Reg HalvesFactor(Reg w) { return w; }
    // For example 0x00FF0080 x 256 = 0xFF008000: each half holds its own product. A low product of
    // 65536 or more would spill into the upper half.
    static Reg MulHalves(Reg a, Reg f) { return a * f; }
    template <int n>
    static Reg Shr16(Reg v)
    {
        return From16(As16(v) >> n);
    }
    static Reg BroadcastAlpha16(Reg v)
    {
        // Lanes 3 and 7 are the last of each widened pixel, its alpha, which is repeated over that
        // pixel's four channels.
        const U16 x = As16(v);
        return From16(U16{x[3], x[3], x[3], x[3], x[7], x[7], x[7], x[7]});
    }
    static void PixelLanes16(Reg v, Reg& lo, Reg& hi)
    {
        // Only the low 16 bits of each 32-bit lane survive. Pixels 0 and 1 go to `lo`, 2 and 3 to
        // `hi`, the same split as `WidenLo` and `WidenHi`.
        auto lanes = [](uint32_t a, uint32_t b) {
            return From16(U16{uint16_t(a), uint16_t(a), uint16_t(a), uint16_t(a), uint16_t(b), uint16_t(b),
                              uint16_t(b), uint16_t(b)});
        };
        lo = lanes(v[0], v[1]);
        hi = lanes(v[2], v[3]);
    }
    static void Lookup64(const uint64_t* table, const uint8_t* index, int, Reg& lo, Reg& hi)
    {
        // The count argument is ignored and four indices are read every time, so a shorter tail
        // reads up to three bytes past its last index; `kIndexSlack` covers that. Those extra
        // bytes can hold any value, so the table needs all 256 entries.
        auto at = [&](int i) { return table[index[i]]; };
        lo = __builtin_bit_cast(Reg, U64{at(0), at(1)});
        hi = __builtin_bit_cast(Reg, U64{at(2), at(3)});
    }

    // -- 32-bit lanes --
    static Reg Add32(Reg a, Reg b) { return a + b; }
    static Reg Sub32(Reg a, Reg b) { return a - b; }
    template <int n>
    static Reg Shr32(Reg v)
    {
        return v >> n;
    }
    template <int n>
    static Reg Shl32(Reg v)
    {
        return v << n;
    }
    static Reg MulLo32(Reg a, Reg b) { return a * b; }
    // The lanes convert as signed integers, so values from 2^31 up would turn negative; up to 2^24
    // the float is exact.
    static FReg ToFloat(Reg v) { return __builtin_convertvector(reinterpret_cast<I32&>(v), FReg); }
    static FReg Div(FReg a, FReg b) { return a / b; }
    // Rounds toward zero, so -3.7 becomes -3; negative results come back as two's complement bits
    // in unsigned lanes.
    static Reg Truncate(FReg v) { return reinterpret_cast<Reg>(__builtin_convertvector(v, I32)); }

    // -- Filter cells --
    static void StoreCells(int32_t* cells, Reg v) { std::memcpy(cells, &v, sizeof v); }
    static Reg TapCells(const uint32_t* line, const FilterTap* tap)
    {
        const uint32_t first = line[tap->mFirst], second = line[tap->mSecond];
        Reg v;
        // Lane `c` takes byte `c` of both texels, lowest byte first. As the weights sum to 257, a
        // channel of 255 in both columns reaches at most 255 x 257 = 65535, for example 25500 +
        // 40035 with weights 100 and 157.
        for (int c = 0; c < 4; ++c)
            v[c] = ((first >> (8 * c)) & 0xFF) * uint32_t(tap->mFirstWeight) +
                   ((second >> (8 * c)) & 0xFF) * uint32_t(tap->mSecondWeight);
        return v;
    }
    static Reg CellsToPixels(const int32_t* cells)
    {
        Reg v;
        // Reads 16 accumulators, four per pixel, and keeps bits 16 to 23 of each: 0x00FF0000 gives
        // 255. The mask drops higher bits instead of saturating, so a value of 256 << 16 would
        // give 0.
        for (int i = 0; i < 4; ++i) {
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= (uint32_t(cells[4 * i + c] >> 16) & 0xFF) << (8 * c);
            v[i] = pixel;
        }
        return v;
    }
};

} // namespace
} // namespace Mivo::BlitKernels

#include "framework/images/BlitKernelsBodyInternal.h"

namespace Mivo::BlitKernels {

const RowKernels& PortableKernels()
{
    // Being constexpr, the table is built at compile time and needs no run-time initialization;
    // its static storage keeps the returned reference valid for the whole program.
    static constexpr RowKernels kernels = MakeKernels();
    return kernels;
}

} // namespace Mivo::BlitKernels
