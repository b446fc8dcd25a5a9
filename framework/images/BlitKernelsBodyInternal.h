#pragma once
// The row kernels of BlitKernelsInternal.h, written once against a vector interface `V` and
// included by one file per instruction set (BlitKernelsPortable.cpp, BlitKernelsSse2.cpp,
// BlitKernelsAvx2.cpp, BlitKernelsAvx512.cpp), each of which defines its `V` first.
// Everything here has internal linkage, so no code compiled for one instruction set can stand
// in for another's.
//
// `V` holds V::kPixels 32-bit pixels in one register `V::Reg`. Channel arithmetic widens a
// register into two halves of 16-bit lanes, four lanes per pixel in byte order (blue, green,
// red, alpha); every operation stays within a pixel's lanes, so the order in which a wide
// instruction set lays the pixels out inside a register does not matter as long as widening,
// narrowing and `PixelLanes16` agree.
//
// The formulas are those of MemoryImageBlit.cpp, MemoryImageDraw.cpp and
// MemoryImageStretch.cpp, bit for bit; the comments there give their rounding.
//
// Contents: loaders and spans; the fast path; the general path; additive; fills; stretches;
// surface rows; bits; text coverage.

#include "framework/images/BlitKernelsInternal.h"

#include <cstring>

namespace Mivo::BlitKernels {
namespace {

using Reg = V::Reg;

inline int MinInt(int a, int b) { return a < b ? a : b; }

// A filter cell's accumulators as a straight pixel: each channel is its accumulator >> 16.
inline uint32_t CellPixel(const int32_t* cell)
{
    uint32_t pixel = 0;
    for (int c = 0; c < kCellChannels; ++c)
        pixel |= (uint32_t(cell[c] >> 16) & 0xFF) << (8 * c);
    return pixel;
}

// ---- Loaders and spans -----------------------------------------------------------------

struct DirectForm {
    static Reg Load(const Texels& t, int i) { return V::Load(t.mPixels + i); }
    static Reg LoadPart(const Texels& t, int i, int n) { return V::LoadPart(t.mPixels + i, n); }
    static uint32_t At(const Texels& t, int i) { return t.mPixels[i]; }
    static void Down(Texels& t, ptrdiff_t stride) { t.mPixels += stride; }
};

struct PaletteForm {
    static Reg Load(const Texels& t, int i) { return V::Lookup(t.mPalette, t.mIndices + i); }
    static Reg LoadPart(const Texels& t, int i, int n) { return V::LookupPart(t.mPalette, t.mIndices + i, n); }
    static uint32_t At(const Texels& t, int i) { return t.mPalette[t.mIndices[i]]; }
    static void Down(Texels& t, ptrdiff_t stride) { t.mIndices += stride; }
};

// Asks for every cache line of a row of pixels.
inline void PrefetchRow(const uint32_t* row, int width)
{
    for (int i = 0; i < width; i += 16)
        __builtin_prefetch(row + i);
    __builtin_prefetch(row + width - 1);
}

constexpr int kPrefetchRows = 2;

// Runs `row(dest)` on each of `rows` rows of `width` pixels, `stride` apart from `first`, and
// asks for each row's pixels a few rows before it: rows an image's width apart are a stride
// the hardware prefetcher picks up late. Rows that follow each other in memory are one
// stream, which it fetches ahead by itself.
template <typename Row>
inline void ForEachRowAhead(uint32_t* first, ptrdiff_t stride, int width, int rows, Row row)
{
    const int ahead = width == stride ? 0 : kPrefetchRows;
    for (int y = 0; y < MinInt(ahead, rows); ++y)
        PrefetchRow(first + y * stride, width);
    for (int y = 0; y < rows; ++y, first += stride) {
        if (ahead > 0 && y + ahead < rows)
            PrefetchRow(first + ahead * stride, width);
        row(first);
    }
}

// dest[i] = blend(texel i, dest[i]) for i in [from, end): whole registers, then one part.
template <typename Form, typename Blend>
inline void BlendSpan(const Texels& t, int from, int end, uint32_t* dest, Blend blend)
{
    int i = from;
    for (; i + V::kPixels <= end; i += V::kPixels)
        V::Store(dest + i, blend(Form::Load(t, i), V::Load(dest + i)));
    if (i < end) {
        const int n = end - i;
        V::StorePart(dest + i, blend(Form::LoadPart(t, i, n), V::LoadPart(dest + i, n)), n);
    }
}

// The first n pixels of a part register to blend onto; the lanes past them read as opaque
// black, so that a part over opaque pixels takes the blends' opaque shortcut (each lane's
// result depends on that lane alone, and those lanes are not stored).
inline Reg LoadPartOnto(const uint32_t* dest, int n)
{
    return V::Select(V::LeadingLanes(n), V::LoadPart(dest, n), V::Splat32(0xFF000000));
}

template <typename Form>
inline void CopySpan(const Texels& t, int from, int end, uint32_t* dest)
{
    int i = from;
    for (; i + V::kPixels <= end; i += V::kPixels)
        V::Store(dest + i, Form::Load(t, i));
    if (i < end)
        V::StorePart(dest + i, Form::LoadPart(t, i, end - i), end - i);
}

// The blue lane of every pixel (16-bit lanes): blue often rounds apart from red and green.
inline Reg BlueLanes()
{
    return V::Splat64(0xFFFF);
}

// a / 255, truncated, for 0 <= a <= 65025 in the high half of each 32-bit lane, the low half
// cleared: (a x 0x8081) >> 23 is exact for every 16-bit a.
inline Reg Div255High(Reg a)
{
    return V::Shr16<7>(V::MulHi16(a, V::Splat32(0x8081u << 16)));
}

// Pixels out of two halves of 16-bit channel lanes, with the alphas of `alpha` (top bytes;
// the rest 0).
inline Reg NarrowWithAlpha(Reg lo, Reg hi, Reg alpha)
{
    return V::Or(V::And(V::Narrow(lo, hi), V::Splat32(0x00FFFFFF)), alpha);
}

// ---- Normal blit, fast path --------------------------------------------------------------

// Partial texels over opaque pixels: red and green round the sum, blue its two products.
inline Reg OntoOpaqueHalf(Reg s16, Reg d16)
{
    const Reg a = V::BroadcastAlpha16(s16);
    const Reg destTerm = V::Mul16(d16, V::Sub16(V::Splat16(256), a));
    const Reg srcTerm = V::Mul16(s16, a);
    const Reg joint = V::Shr16<8>(V::Add16(destTerm, srcTerm));
    const Reg apart = V::Add16(V::Shr16<8>(destTerm), V::Shr16<8>(srcTerm));
    return V::Select(BlueLanes(), apart, joint);
}

inline Reg OntoOpaque(Reg s, Reg d)
{
    const Reg lo = OntoOpaqueHalf(V::WidenLo(s), V::WidenLo(d));
    const Reg hi = OntoOpaqueHalf(V::WidenHi(s), V::WidenHi(d));
    return V::Or(V::Narrow(lo, hi), V::Splat32(0xFF000000));
}

template <typename Form>
void FastRow(const Texels& t, const uint8_t* runs, int width, uint32_t* dest)
{
    for (int x = 0; x < width;) {
        const int end = x + MinInt(runs[x], width - x);
        const uint32_t alpha = Form::At(t, x) >> 24;
        if (alpha == 255)
            CopySpan<Form>(t, x, end, dest);
        else if (alpha != 0)
            BlendSpan<Form>(t, x, end, dest, OntoOpaque);
        x = end;
    }
}

// The fast path pixel by pixel over a rectangle of palettized texels: opaque texels copied,
// the others blended as `OntoOpaque` (which keeps the pixel under a transparent texel), each
// lane by its own texel, as the run walk gives them. Glyph rows are a few pixels wide, where
// walking their runs costs more than the pixels.
inline Reg FastTexels(Reg s, Reg d)
{
    const Reg opaque = V::Sub32(V::Zero(), V::Shr32<8>(V::Add32(V::Shr32<24>(s), V::Splat32(1))));
    return V::Select(opaque, s, OntoOpaque(s, d));
}

void PaletteFastRows(const Texels& t, ptrdiff_t srcStride, int width, int rows, uint32_t* dest,
                     ptrdiff_t destStride)
{
    const Reg alpha = V::Splat32(0xFF000000);
    const int whole = width - width % V::kPixels, part = width - whole;
    Texels row = t;
    for (int y = 0; y < rows; ++y, row.mIndices += srcStride, dest += destStride) {
        for (int i = 0; i < whole; i += V::kPixels) {
            const Reg s = PaletteForm::Load(row, i);
            if (V::AllSet(s, alpha))
                V::Store(dest + i, s);
            else if (!V::AllClear(s, alpha))
                V::Store(dest + i, FastTexels(s, V::Load(dest + i)));
        }
        if (part != 0)
            if (const Reg s = PaletteForm::LoadPart(row, whole, part); !V::AllClear(s, alpha))
                V::StorePart(dest + whole, FastTexels(s, V::LoadPart(dest + whole, part)), part);
    }
}

// ---- Normal blit, general path ------------------------------------------------------------

// The general blend works on two planes of a pixel, each 32-bit lane holding two channels in
// its 16-bit halves: blue and red (the pixel masked with 0x00FF00FF) and green and alpha (each
// half shifted down by 8). A channel times a weight up to 256 fits its half, so one multiply
// serves two channels; the sums shifted down by 8 land where the pixel keeps blue and red, and
// green's sum keeps its high byte in place. No widening or narrowing.
constexpr uint32_t kBlueRedBytes = 0x00FF00FF;

// The union alpha and the source's share of it for coverages `m` over pixels of green-alpha
// plane `dPlane`: newA = dA + (255 - dA) m / 255, share l = 255 m / newA. The alphas are
// worked on in the high halves of the lanes, where the plane keeps them, and newA takes the
// place of dA in the plane that the blend returns; the share is a 32-bit lane. Over opaque
// pixels the weights are 255 and m; otherwise the share is a division, exact in single
// precision because m <= newA <= 255.
struct OverWeights {
    Reg mPlane; // dPlane with newA for its alpha
    Reg mShare; // l, 0..255
};

// Constants of the general blend that the compiler would otherwise rebuild from immediates on
// every pass of a loop that is short of registers: made once per row, and hidden from it.
struct BlendConstants {
    Reg m255High = V::Opaque(V::Splat32(255 << 16));
    Reg m256Halves = V::Opaque(V::HalvesFactor(V::Splat32(256)));
    Reg mBlueClear = V::Opaque(V::Splat32(0xFFFFFF00));
    Reg mGreenAlphaKeep = V::Opaque(V::Splat32(0x01000100));
};

// `m` holds the coverages in the high halves of its lanes; its low halves do not matter.
// Over opaque pixels the plane stays as it is.
inline OverWeights OpaqueWeights(Reg m, Reg dPlane)
{
    return {dPlane, V::Shr32<16>(m)};
}

inline OverWeights DividedWeights(Reg m, Reg dPlane, const BlendConstants& k)
{
    const Reg plane = V::Add16(dPlane, Div255High(V::Mul16(V::Sub16(k.m255High, dPlane), m)));
    // A zero union (no coverage over a clear pixel) divides by 1: the share is 0 then.
    const V::FReg divisor = V::ToFloat(V::Max16(V::Shr32<16>(plane), V::Splat32(1)));
    // 255 m from a multiply-add that leaves the low halves out.
    const Reg share = V::Truncate(V::Div(V::ToFloat(V::MulAdd16(m, k.m255High)), divisor));
    return {plane, share};
}

inline OverWeights OverWeightsFor(Reg m, Reg dPlane, const BlendConstants& k)
{
    if (V::AllSet(dPlane, V::Splat32(0x00FF0000)))
        return OpaqueWeights(m, dPlane);
    return DividedWeights(m, dPlane, k);
}

// Blue adds its two rounded terms, (src >> 8) + (dest >> 8): clearing the low byte of both
// blue terms before the joint sum gives that, as the terms' high bytes add below 256.
template <int kind>
inline Reg BlueRed(Reg sPlane, Reg dPlane, Reg l, const Tint& c, const BlendConstants& k)
{
    const Reg clear = k.mBlueClear;
    const Reg share = V::HalvesFactor(l);
    const Reg destTerm = V::And(V::MulHalves(dPlane, V::Sub32(k.m256Halves, share)), clear);
    Reg srcTerm;
    if constexpr (kind == kTintWhite) {
        srcTerm = V::And(V::MulHalves(sPlane, share), clear);
    } else if constexpr (kind == kTintGrey) {
        // Red and blue are tinted before the share.
        const Reg tinted = V::Shr16<8>(V::Mul16(sPlane, V::Splat16(uint16_t(c.mRed))));
        srcTerm = V::And(V::MulHalves(tinted, share), clear);
    } else {
        // (s l c) >> 8 for red, (s l c) >> 16 for blue, from one high multiply; blue's term is
        // already rounded, so it moves up a byte to meet the destination's cleared one.
        const Reg rounded = V::MulHi16(V::MulHalves(sPlane, share), V::Splat32(c.mRed << 24 | c.mBlue));
        srcTerm = V::Mul16(rounded, V::Splat32(0x00010100));
    }
    return V::Shr16<8>(V::Add16(srcTerm, destTerm));
}

// Green and alpha in their bytes of the pixel. The weights of the high halves are 0 for the
// source and 256 for the plane of the weights, whose high halves are the union alphas: the
// blend carries them to their byte with green's sum.
template <int kind>
inline Reg GreenAlpha(Reg sPlane, const OverWeights& w, const Tint& c, const BlendConstants& k)
{
    Reg srcTerm = V::Mul16(sPlane, w.mShare);
    if constexpr (kind == kTintGrey)
        srcTerm = V::MulHi16(srcTerm, V::Splat32(c.mRed << 8));
    else if constexpr (kind == kTintOther)
        srcTerm = V::MulHi16(srcTerm, V::Splat32(c.mGreen << 8));
    const Reg keep = V::Sub16(k.mGreenAlphaKeep, w.mShare);
    return V::And(V::Add16(srcTerm, V::Mul16(w.mPlane, keep)), V::Splat32(0xFF00FF00));
}

// The coverages of texels of green-alpha plane `sPlane`, in its high halves: the texels'
// alphas, scaled by the colour's alpha unless the colour is white.
template <int kind>
inline Reg Coverage(Reg sPlane, const Tint& c)
{
    return kind == kTintWhite ? sPlane : Div255High(V::Mul16(sPlane, V::Splat32(c.mAlpha << 16)));
}

// A register of texels and the pixels under it, each in its two planes.
struct Planes {
    Reg sBlueRed, sGreenAlpha, dBlueRed, dGreenAlpha;
};

inline Planes PlanesOf(Reg s, Reg d)
{
    const Reg bytes = V::Splat32(kBlueRedBytes);
    return {V::And(s, bytes), V::Shr16<8>(s), V::And(d, bytes), V::Shr16<8>(d)};
}

template <int kind>
inline Reg BlendWith(const Planes& p, const OverWeights& w, const Tint& c, const BlendConstants& k)
{
    return V::Or(BlueRed<kind>(p.sBlueRed, p.dBlueRed, w.mShare, c, k), GreenAlpha<kind>(p.sGreenAlpha, w, c, k));
}

template <int kind>
inline Reg General(Reg s, Reg d, const Tint& c, const BlendConstants& k)
{
    const Planes p = PlanesOf(s, d);
    return BlendWith<kind>(p, OverWeightsFor(Coverage<kind>(p.sGreenAlpha, c), p.dGreenAlpha, k), c, k);
}

// Texels without coverage leave their pixels as they are (the union is the pixel's alpha and
// the source's share 0), so registers of them are neither blended nor stored.
//
// One test sorts the registers: whether every alpha bit of the texels is set in the pixels.
// It fails for nearly every register that needs the division; where it holds, either the
// texels have no alpha bit (transparent) or the pixels may be opaque, which a second test
// tells.
//
// The weights of each register are worked out a pass ahead of its colours. The division is
// slow to deliver, and the processor holds only a few passes in flight: in this order the
// colours of a register find their weights ready, rather than filling the queue with work
// that waits on the division while the next register's loads wait behind it. Two registers
// a turn, so that the two passes trade places rather than being copied.
template <typename Form, int kind>
void GeneralRow(const Texels& texels, int width, uint32_t* dest, const Tint& tint)
{
    // Local copies, which the stores cannot change: the loop keeps them in registers.
    const Texels t = texels;
    const Tint c = tint;
    const Reg alphas = V::Splat32(0xFF000000);
    const BlendConstants k;
    struct Pass {
        Planes p;
        OverWeights w;
        bool covered;
    };
    auto weigh = [&](int i) {
        Pass p;
        const Reg s = Form::Load(t, i), d = V::Load(dest + i);
        p.p = PlanesOf(s, d);
        const Reg m = Coverage<kind>(p.p.sGreenAlpha, c);
        const Reg sAlphas = V::And(s, alphas);
        p.covered = true;
        if (!V::AllSet(d, sAlphas))
            p.w = DividedWeights(m, p.p.dGreenAlpha, k);
        else if (V::AllClear(d, sAlphas))
            p.covered = false;
        else
            p.w = OverWeightsFor(m, p.p.dGreenAlpha, k);
        return p;
    };
    auto blend = [&](const Pass& p, int i) {
        if (p.covered)
            V::Store(dest + i, BlendWith<kind>(p.p, p.w, c, k));
    };
    const int whole = width - width % V::kPixels;
    if (whole > 0) {
        Pass p = weigh(0);
        int i = 0;
        for (; i + 2 * V::kPixels < whole; i += 2 * V::kPixels) {
            const Pass q = weigh(i + V::kPixels);
            blend(p, i);
            p = weigh(i + 2 * V::kPixels);
            blend(q, i + V::kPixels);
        }
        if (i + V::kPixels < whole) {
            const Pass q = weigh(i + V::kPixels);
            blend(p, i);
            blend(q, i + V::kPixels);
        } else {
            blend(p, i);
        }
    }
    if (whole < width) {
        const int n = width - whole;
        if (const Reg s = Form::LoadPart(t, whole, n); !V::AllClear(s, alphas))
            V::StorePart(dest + whole, General<kind>(s, LoadPartOnto(dest + whole, n), c, k), n);
    }
}

// ---- Normal blit, palette terms ------------------------------------------------------------

inline Reg TermsOntoOpaqueHalf(Reg terms16, Reg d16)
{
    const Reg destTerm = V::Mul16(d16, V::Sub16(V::Splat16(256), V::BroadcastAlpha16(terms16)));
    const Reg joint = V::Shr16<8>(V::Add16(terms16, destTerm));
    const Reg apart = V::Add16(terms16, V::Shr16<8>(destTerm));
    return V::Select(BlueLanes(), apart, joint);
}

// The pixels of `d` (opaque) under the entries whose terms are `lo` and `hi` (`V::Lookup64`).
inline Reg TermsOntoOpaque(Reg lo, Reg hi, Reg d)
{
    const Reg mixed = V::Narrow(TermsOntoOpaqueHalf(lo, V::WidenLo(d)), TermsOntoOpaqueHalf(hi, V::WidenHi(d)));
    return V::Or(mixed, V::Splat32(0xFF000000));
}

// Up to one register of pixels from `i` (n of them). Entries of share 0 give back the pixel
// under them (see GeneralRow), so every register is blended without a test of its shares: a
// test that waits on the lookups costs more than the blend of the few registers it spares.
// A whole register of indices is read (see kIndexSlack); the lanes past n read as opaque
// black and are not stored.
template <int kind>
inline void TermsRegister(const Texels& t, const PaletteTerms& terms, int i, int n, uint32_t* dest, const Tint& c,
                          const BlendConstants& k)
{
    Reg lo, hi;
    V::Lookup64(terms.mEntries, t.mIndices + i, n, lo, hi);
    const Reg opaque = V::Splat32(0xFF000000);
    if (n == V::kPixels) {
        const Reg d = V::Load(dest + i);
        V::Store(dest + i, V::AllEqual32(V::And(d, opaque), opaque) ? TermsOntoOpaque(lo, hi, d)
                                                                    : General<kind>(PaletteForm::Load(t, i), d, c, k));
        return;
    }
    const Reg d = LoadPartOnto(dest + i, n);
    V::StorePart(dest + i,
                 V::AllEqual32(V::And(d, opaque), opaque) ? TermsOntoOpaque(lo, hi, d)
                                                          : General<kind>(PaletteForm::LoadPart(t, i, n), d, c, k),
                 n);
}

// Whole registers, then the pixels past the last of them (glyph rows are often nothing else)
// as one part register.
template <int kind>
void TermsSpan(const Texels& t, const PaletteTerms& terms, int from, int end, uint32_t* dest, const Tint& c)
{
    const BlendConstants k;
    int i = from;
    for (; i + V::kPixels <= end; i += V::kPixels)
        TermsRegister<kind>(t, terms, i, V::kPixels, dest, c, k);
    if (i < end)
        TermsRegister<kind>(t, terms, i, end - i, dest, c, k);
}

// Every row of the rectangle, `srcStride` texels and `destStride` pixels apart. A row's
// leading transparent run (its alpha run length, read at the same place as its texels) is
// skipped: glyph cells are clear above, below and on the left of their glyphs.
template <int kind>
void PaletteTermsRows(const Texels& texels, const uint8_t* runs, ptrdiff_t srcStride, const PaletteTerms& terms,
                      int width, int rows, uint32_t* dest, ptrdiff_t destStride, const Tint& c)
{
    Texels t = texels;
    for (int y = 0; y < rows; ++y, t.mIndices += srcStride, runs += srcStride, dest += destStride) {
        const int from = t.mPalette[t.mIndices[0]] >> 24 == 0 ? runs[0] : 0;
        if (from < width)
            TermsSpan<kind>(t, terms, from, width, dest, c);
    }
}

// ---- Additive blit --------------------------------------------------------------------------

template <AddKind kind>
inline Reg AddAmountHalf(Reg s16, Reg k)
{
    if constexpr (kind == AddKind::WhiteAlpha) {
        return V::Shr16<8>(V::Mul16(s16, V::BroadcastAlpha16(s16)));
    } else if constexpr (kind == AddKind::Tinted) {
        return V::Shr16<8>(V::Mul16(s16, k));
    } else {
        // Red and green: (s k sA) >> 16 is the high half of (s k) sA. Blue rounds twice.
        const Reg a = V::BroadcastAlpha16(s16);
        const Reg sk = V::Mul16(s16, k);
        const Reg joint = V::MulHi16(sk, a);
        const Reg apart = V::Shr16<8>(V::Mul16(V::Shr16<8>(sk), a));
        return V::Select(BlueLanes(), apart, joint);
    }
}

// A saturating byte add is the table lookup T[d + amount]; the alpha byte adds nothing.
template <AddKind kind>
inline Reg AddTexels(Reg s, Reg d, Reg k)
{
    Reg amount = s;
    if constexpr (kind != AddKind::White)
        amount = V::Narrow(AddAmountHalf<kind>(V::WidenLo(s), k), AddAmountHalf<kind>(V::WidenHi(s), k));
    return V::AddSat8(d, V::And(amount, V::Splat32(0x00FFFFFF)));
}

template <typename Form, AddKind kind>
inline void AddRow(const Texels& t, int width, uint32_t* dest, Reg k, Reg idle)
{
    int i = 0;
    for (; i + V::kPixels <= width; i += V::kPixels) {
        const Reg s = Form::Load(t, i);
        if (V::AllZero(V::And(s, idle)))
            continue;
        V::Store(dest + i, AddTexels<kind>(s, V::Load(dest + i), k));
    }
    if (i < width) {
        const int n = width - i;
        V::StorePart(dest + i, AddTexels<kind>(Form::LoadPart(t, i, n), V::LoadPart(dest + i, n), k), n);
    }
}

template <typename Form, AddKind kind>
void AddRows(const Texels& texels, ptrdiff_t srcStride, int width, int rows, uint32_t* dest, ptrdiff_t destStride,
             const AddWeights& w)
{
    const Reg k = V::Splat64(uint64_t(w.mRed) << 32 | uint64_t(w.mGreen) << 16 | w.mBlue);
    // Registers that add nothing are neither read nor stored: with alpha weighting those of
    // transparent texels, without it those of black ones.
    constexpr bool weighted = kind == AddKind::WhiteAlpha || kind == AddKind::TintedAlpha;
    const Reg idle = V::Splat32(weighted ? 0xFF000000 : 0x00FFFFFF);
    Texels t = texels;
    ForEachRowAhead(dest, destStride, width, rows, [&](uint32_t* row) {
        AddRow<Form, kind>(t, width, row, k, idle);
        Form::Down(t, srcStride);
    });
}

// ---- Fills ------------------------------------------------------------------------------------

// The translucent fill: the colour at one coverage over every pixel, all three channels
// rounding their sums.
inline Reg FillOverHalf(Reg colour16, Reg d16, Reg l)
{
    const Reg sum = V::Add16(V::Mul16(colour16, l), V::Mul16(d16, V::Sub16(V::Splat16(256), l)));
    return V::Shr16<8>(sum);
}

// Over a rectangle: `rows` rows of `width`, `stride` pixels apart.
void FillOverRows(uint32_t* first, ptrdiff_t stride, int width, int rows, uint32_t rgb, uint32_t alpha)
{
    const Reg colour = V::Splat32(rgb);
    const Reg opaque = V::Splat32(0xFF000000);
    const Reg m = V::Splat32(alpha << 16), overOpaque = V::Splat32(alpha);
    const BlendConstants k;
    auto blend = [&](Reg d) {
        Reg share = overOpaque, alphas = opaque;
        if (!V::AllSet(d, opaque)) {
            const OverWeights w = DividedWeights(m, V::Shr16<8>(d), k);
            share = w.mShare;
            // The union alphas from the plane's high halves to the top bytes.
            alphas = V::Mul16(w.mPlane, V::Splat32(1 << 24));
        }
        Reg lLo, lHi;
        V::PixelLanes16(share, lLo, lHi);
        return NarrowWithAlpha(FillOverHalf(V::WidenLo(colour), V::WidenLo(d), lLo),
                               FillOverHalf(V::WidenHi(colour), V::WidenHi(d), lHi), alphas);
    };
    ForEachRowAhead(first, stride, width, rows, [&](uint32_t* row) {
        int i = 0;
        for (; i + V::kPixels <= width; i += V::kPixels)
            V::Store(row + i, blend(V::Load(row + i)));
        if (i < width)
            V::StorePart(row + i, blend(LoadPartOnto(row + i, width - i)), width - i);
    });
}

// `n` words of `value` at `p`, which lies on a multiple of n words: one store that never
// straddles two cache lines.
template <int n>
inline void StoreWords(uint32_t* p, uint32_t value)
{
    using Words = uint32_t __attribute__((vector_size(4 * n)));
    const Words words = value - Words{};
    std::memcpy(p, &words, sizeof words);
}

// The words before the first register boundary, each piece on its own alignment: 1 word to
// reach 8 bytes, 2 to reach 16, and so on. Stops early on a run too short to get there.
template <int n = 1>
inline void FillHead(uint32_t*& p, const uint32_t* end, uint32_t value)
{
    if constexpr (n < V::kPixels) {
        if (reinterpret_cast<uintptr_t>(p) & (n * sizeof(uint32_t))) {
            if (end - p < n)
                return;
            StoreWords<n>(p, value);
            p += n;
        }
        FillHead<n * 2>(p, end, value);
    }
}

// Fewer than a register's words, from where the head left `p`: the largest pieces first,
// each again on its own alignment.
template <int n = V::kPixels / 2>
inline void FillTail(uint32_t* p, const uint32_t* end, uint32_t value)
{
    if constexpr (n >= 1) {
        if (end - p >= n) {
            StoreWords<n>(p, value);
            p += n;
        }
        FillTail<n / 2>(p, end, value);
    }
}

// The words [p, end): whole registers at aligned addresses, four at a time, and the few
// aligned pieces that lead up to them and follow them. No store straddles two cache lines
// and none writes a word twice: on a short row (a sprite's, a panel's) a straddling or
// overlapping register at each end costs as much as the rest of the row's stores.
inline void FillRun(uint32_t* p, uint32_t* end, Reg v, uint32_t value)
{
    FillHead(p, end, value);
    constexpr ptrdiff_t kBlock = 4 * V::kPixels;
    for (; end - p >= kBlock; p += kBlock) {
        V::StoreAligned(p, v);
        V::StoreAligned(p + V::kPixels, v);
        V::StoreAligned(p + 2 * V::kPixels, v);
        V::StoreAligned(p + 3 * V::kPixels, v);
    }
    for (; end - p >= V::kPixels; p += V::kPixels)
        V::StoreAligned(p, v);
    FillTail(p, end, value);
}

// Runs of at least a core's second-level cache (1 MiB on current processors) are stored
// through the x86 string store, which writes whole cache lines without reading them first:
// about a fifth faster there, but slower on runs that stay in the cache.
constexpr size_t kStringStoreWords = size_t(1) << 18;

// A rectangle as wide as its rows' stride is one run; very long runs go through the string
// store.
void FillRows(uint32_t* first, ptrdiff_t stride, int width, int rows, uint32_t value)
{
    if (width == stride) {
        size_t count = size_t(width) * size_t(rows);
#if defined(__x86_64__) || defined(__i386__)
        if (count >= kStringStoreWords) {
            asm volatile("rep stosl" : "+D"(first), "+c"(count) : "a"(value) : "memory");
            return;
        }
#endif
        FillRun(first, first + count, V::Splat32(value), value);
        return;
    }
    const Reg v = V::Splat32(value);
    for (int y = 0; y < rows; ++y, first += stride)
        FillRun(first, first + width, v, value);
}

// ---- Stretches ------------------------------------------------------------------------------

void NearestRow(const uint32_t* line, const int32_t* columns, int width, uint32_t* dest)
{
    const BlendConstants k;
    int j = 0;
    for (; j + V::kPixels <= width; j += V::kPixels)
        V::Store(dest + j, General<kTintWhite>(V::Gather(line, columns + j), V::Load(dest + j), Tint{}, k));
    if (j < width) {
        const int n = width - j;
        V::StorePart(dest + j,
                     General<kTintWhite>(V::GatherPart(line, columns + j, n), LoadPartOnto(dest + j, n), Tint{}, k), n);
    }
}

void GatherRow(const uint32_t* line, const int32_t* columns, int width, uint32_t* dest)
{
    int j = 0;
    for (; j + V::kPixels <= width; j += V::kPixels)
        V::Store(dest + j, V::Gather(line, columns + j));
    if (j < width)
        V::StorePart(dest + j, V::GatherPart(line, columns + j, width - j), width - j);
}

void FilterTaps(const uint32_t* line, const FilterTap* taps, int count, int32_t* cells)
{
    int j = 0;
    for (; j + V::kCells <= count; j += V::kCells)
        V::StoreCells(cells + j * kCellChannels, V::TapCells(line, taps + j));
    for (; j < count; ++j) {
        const uint32_t first = line[taps[j].mFirst], second = line[taps[j].mSecond];
        for (int c = 0; c < kCellChannels; ++c)
            cells[j * kCellChannels + c] = int32_t((first >> (8 * c)) & 0xFF) * taps[j].mFirstWeight +
                                           int32_t((second >> (8 * c)) & 0xFF) * taps[j].mSecondWeight;
    }
}

void AddWeightedCells(int32_t* cells, const int32_t* from, int count, int32_t weight)
{
    const Reg w = V::Splat32(uint32_t(weight));
    int i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        uint32_t* to = reinterpret_cast<uint32_t*>(cells + i);
        V::Store(to, V::Add32(V::Load(to), V::MulLo32(V::Load(reinterpret_cast<const uint32_t*>(from + i)), w)));
    }
    for (; i < count; ++i)
        cells[i] += from[i] * weight;
}

void WeighCellPair(int32_t* cells, const int32_t* first, const int32_t* second, int count, int32_t weight)
{
    const Reg w = V::Splat32(uint32_t(weight)), rest = V::Splat32(uint32_t(256 - weight));
    auto words = [](const int32_t* p) { return reinterpret_cast<const uint32_t*>(p); };
    int i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels)
        V::Store(reinterpret_cast<uint32_t*>(cells + i),
                 V::Add32(V::MulLo32(V::Load(words(first + i)), w), V::MulLo32(V::Load(words(second + i)), rest)));
    for (; i < count; ++i)
        cells[i] = first[i] * weight + second[i] * (256 - weight);
}

// The filtered colour over opaque pixels: each channel's two products round apart.
inline Reg ComposeOpaqueHalf(Reg c16, Reg d16)
{
    const Reg a = V::BroadcastAlpha16(c16);
    return V::Add16(V::Shr16<8>(V::Mul16(d16, V::Sub16(V::Splat16(256), a))),
                    V::Shr16<8>(V::Mul16(c16, a)));
}

void ComposeFiltered(const int32_t* cells, int width, uint32_t* dest)
{
    const Reg opaque = V::Splat32(0xFF000000);
    int j = 0;
    for (; j + V::kPixels <= width; j += V::kPixels) {
        const Reg d = V::Load(dest + j);
        if (!V::AllEqual32(V::And(d, opaque), opaque)) {
            for (int k = j; k < j + V::kPixels; ++k)
                dest[k] = ComposeFilteredPixel(CellPixel(cells + k * kCellChannels), dest[k]);
            continue;
        }
        const Reg c = V::CellsToPixels(cells + j * kCellChannels);
        const Reg lo = ComposeOpaqueHalf(V::WidenLo(c), V::WidenLo(d));
        const Reg hi = ComposeOpaqueHalf(V::WidenHi(c), V::WidenHi(d));
        V::Store(dest + j, V::Or(V::Narrow(lo, hi), opaque));
    }
    for (; j < width; ++j)
        dest[j] = ComposeFilteredPixel(CellPixel(cells + j * kCellChannels), dest[j]);
}

// ---- Surface rows ----------------------------------------------------------------------------

// Premultiplied native words over a 32-bit surface: each channel d x (256 - word alpha) >> 8
// plus the word's (no channel carries: a premultiplied channel plus the weakened one stays
// below 256); the top byte is the word's.
inline Reg SurfaceOverHalf(Reg n16, Reg d16)
{
    return V::Shr16<8>(V::Mul16(d16, V::Sub16(V::Splat16(256), V::BroadcastAlpha16(n16))));
}

// The surface rows read their texels through a copy of `native`, which the stores to `dest`
// cannot change: no reload of its pointers per register.
template <typename Form>
void SurfaceOverRow(const Texels& native, int width, uint32_t* dest)
{
    const Texels texels = native;
    BlendSpan<Form>(texels, 0, width, dest, [](Reg n, Reg d) {
        const Reg weakened = V::Narrow(SurfaceOverHalf(V::WidenLo(n), V::WidenLo(d)),
                                       SurfaceOverHalf(V::WidenHi(n), V::WidenHi(d)));
        return V::Add32(V::And(weakened, V::Splat32(0x00FFFFFF)), n);
    });
}

// The channels of a `SurfaceTint` in 32-bit lanes, as the surface blitter's scalar forms
// weigh them: a grey colour's red with blue in one product, so that even a blue sum that
// reaches past 16 bits carries into red the same way. `kChannels` is 2 for the grey masks.
template <int kChannels>
struct TintLanes {
    Reg mMask[kChannels];
    Reg mMod[kChannels];

    explicit TintLanes(const SurfaceTint& tint)
    {
        for (int c = 0; c < kChannels; ++c) {
            mMask[c] = V::Splat32(tint.mMask[c]);
            mMod[c] = V::Splat32(tint.mMod[c]);
        }
    }

    // The words over the pixels `d` with their weight `inv`.
    Reg Weigh(Reg n, Reg d, Reg inv) const
    {
        Reg out = V::Zero();
        for (int c = 0; c < kChannels; ++c) {
            const Reg sum = V::Add32(V::MulLo32(V::And(d, mMask[c]), inv), V::MulLo32(V::And(n, mMask[c]), mMod[c]));
            out = V::Or(out, V::And(V::Shr32<8>(sum), mMask[c]));
        }
        return out;
    }
};

template <typename Form, int kChannels>
void SurfaceTintSpan(const Texels& native, int width, uint32_t* dest, const SurfaceTint& tint)
{
    const Texels texels = native;
    const TintLanes<kChannels> lanes(tint);
    const Reg alpha = V::Splat32(tint.mAlpha);
    BlendSpan<Form>(texels, 0, width, dest, [&](Reg n, Reg d) {
        // 256 - na x alpha / 255; (x * 0x8081) >> 23 is x / 255 for every x up to 255 x 255.
        // An opaque word under a colour of alpha 255 is scaled alone (inv 0): of the
        // products na x alpha, 255 x 255 alone reaches 65536 with 511 added.
        const Reg product = V::MulLo32(V::Shr32<24>(n), alpha);
        const Reg weakened = V::Add32(V::Shr32<23>(V::MulLo32(product, V::Splat32(0x8081))),
                                      V::Shr32<16>(V::Add32(product, V::Splat32(511))));
        return lanes.Weigh(n, d, V::Sub32(V::Splat32(256), weakened));
    });
}

template <typename Form>
void SurfaceTintRow(const Texels& native, int width, uint32_t* dest, const SurfaceTint& tint)
{
    if (tint.mMask[2] == 0)
        SurfaceTintSpan<Form, 2>(native, width, dest, tint);
    else
        SurfaceTintSpan<Form, 3>(native, width, dest, tint);
}

// The saturating add of the words' bytes, the top byte cleared.
void SurfaceAddRow(const uint32_t* native, int width, uint32_t* dest)
{
    BlendSpan<DirectForm>(Texels{native, nullptr, nullptr}, 0, width, dest,
                          [](Reg n, Reg d) { return V::And(V::AddSat8(d, n), V::Splat32(0x00FFFFFF)); });
}

// ---- Bits ------------------------------------------------------------------------------------

// Stores only the registers that change: rows whose other bits are clear are only read, four
// registers to a test.
void KeepBits(uint32_t* row, int width, uint32_t keep)
{
    const Reg kept = V::Splat32(keep), others = V::Splat32(~keep);
    int i = 0;
    for (; i + 4 * V::kPixels <= width; i += 4 * V::kPixels) {
        const Reg any = V::Or(V::Or(V::Load(row + i), V::Load(row + i + V::kPixels)),
                              V::Or(V::Load(row + i + 2 * V::kPixels), V::Load(row + i + 3 * V::kPixels)));
        if (V::AllZero(V::And(any, others)))
            continue;
        for (int j = i; j < i + 4 * V::kPixels; j += V::kPixels)
            V::Store(row + j, V::And(V::Load(row + j), kept));
    }
    for (; i + V::kPixels <= width; i += V::kPixels)
        if (const Reg v = V::Load(row + i); !V::AllZero(V::And(v, others)))
            V::Store(row + i, V::And(v, kept));
    for (; i < width; ++i)
        row[i] &= keep;
}

// ---- Text coverage ----------------------------------------------------------------------------

// a / 255, truncated, for 0 <= a <= 65025 in 16-bit lanes.
inline Reg Div255Lanes16(Reg a)
{
    return V::Shr16<8>(V::Add16(V::Add16(a, V::Splat16(1)), V::Shr16<8>(a)));
}

// d + (s - d) c / 255 truncated toward zero is d + |s - d| c / 255 when s >= d and
// d - |s - d| c / 255 otherwise; one of the two saturated differences is 0.
inline Reg CoverHalf(Reg s16, Reg d16, Reg c16)
{
    const Reg up = Div255Lanes16(V::Mul16(V::SubSat16(s16, d16), c16));
    const Reg down = Div255Lanes16(V::Mul16(V::SubSat16(d16, s16), c16));
    return V::Sub16(V::Add16(d16, up), down);
}

inline Reg Cover(Reg c, Reg d, Reg colour)
{
    Reg cLo, cHi;
    V::PixelLanes16(c, cLo, cHi);
    const Reg mixed = V::Narrow(CoverHalf(V::WidenLo(colour), V::WidenLo(d), cLo),
                                CoverHalf(V::WidenHi(colour), V::WidenHi(d), cHi));
    return V::Select(V::Splat32(0xFF000000), d, mixed);
}

// Registers without coverage are neither blended nor stored. The coverage of a row's last
// part register is read whole (its owner pads the last row) and its lanes past the row are
// cleared.
void CoverageRows(uint32_t* dest, ptrdiff_t pitch, const uint8_t* coverage, ptrdiff_t stride, int width, int rows,
                  uint32_t rgb)
{
    const Reg colour = V::Splat32(rgb);
    const int whole = width - width % V::kPixels, part = width - whole;
    const Reg partLanes = V::LeadingLanes(part);
    for (int y = 0; y < rows; ++y, dest += pitch, coverage += stride) {
        for (int i = 0; i < whole; i += V::kPixels)
            if (const Reg c = V::Bytes(coverage + i); !V::AllZero(c))
                V::Store(dest + i, Cover(c, V::Load(dest + i), colour));
        if (part != 0)
            if (const Reg c = V::And(V::Bytes(coverage + whole), partLanes); !V::AllZero(c))
                V::StorePart(dest + whole, Cover(c, V::LoadPart(dest + whole, part), colour), part);
    }
}

// ---- The table ----------------------------------------------------------------------------------

constexpr RowKernels MakeKernels()
{
    RowKernels k{};
    k.mFastRow[kDirect] = FastRow<DirectForm>;
    k.mFastRow[kPalette] = FastRow<PaletteForm>;
    k.mPaletteFastRows = PaletteFastRows;
    k.mGeneralRow[kTintWhite] = GeneralRow<DirectForm, kTintWhite>;
    k.mGeneralRow[kTintGrey] = GeneralRow<DirectForm, kTintGrey>;
    k.mGeneralRow[kTintOther] = GeneralRow<DirectForm, kTintOther>;
    k.mPaletteTermsRows[kTintWhite] = PaletteTermsRows<kTintWhite>;
    k.mPaletteTermsRows[kTintGrey] = PaletteTermsRows<kTintGrey>;
    k.mPaletteTermsRows[kTintOther] = PaletteTermsRows<kTintOther>;
    k.mAddRows[kDirect][int(AddKind::White)] = AddRows<DirectForm, AddKind::White>;
    k.mAddRows[kDirect][int(AddKind::WhiteAlpha)] = AddRows<DirectForm, AddKind::WhiteAlpha>;
    k.mAddRows[kDirect][int(AddKind::Tinted)] = AddRows<DirectForm, AddKind::Tinted>;
    k.mAddRows[kDirect][int(AddKind::TintedAlpha)] = AddRows<DirectForm, AddKind::TintedAlpha>;
    k.mAddRows[kPalette][int(AddKind::White)] = AddRows<PaletteForm, AddKind::White>;
    k.mAddRows[kPalette][int(AddKind::WhiteAlpha)] = AddRows<PaletteForm, AddKind::WhiteAlpha>;
    k.mAddRows[kPalette][int(AddKind::Tinted)] = AddRows<PaletteForm, AddKind::Tinted>;
    k.mAddRows[kPalette][int(AddKind::TintedAlpha)] = AddRows<PaletteForm, AddKind::TintedAlpha>;
    k.mFillOverRows = FillOverRows;
    k.mFillRows = FillRows;
    k.mNearestRow = NearestRow;
    k.mGatherRow = GatherRow;
    k.mFilterTaps = FilterTaps;
    k.mAddWeightedCells = AddWeightedCells;
    k.mWeighCellPair = WeighCellPair;
    k.mComposeFiltered = ComposeFiltered;
    k.mSurfaceOverRow[kDirect] = SurfaceOverRow<DirectForm>;
    k.mSurfaceOverRow[kPalette] = SurfaceOverRow<PaletteForm>;
    k.mSurfaceTintRow[kDirect] = SurfaceTintRow<DirectForm>;
    k.mSurfaceTintRow[kPalette] = SurfaceTintRow<PaletteForm>;
    k.mSurfaceAddRow = SurfaceAddRow;
    k.mKeepBits = KeepBits;
    k.mCoverageRows = CoverageRows;
    return k;
}

} // namespace
} // namespace Mivo::BlitKernels
