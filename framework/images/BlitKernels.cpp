// The choice of the row kernels' instruction set: the widest the processor has, once, unless
// a test restricts it.

#include "framework/images/BlitKernelsInternal.h"

#include <atomic>

namespace Mivo::BlitKernels {

namespace {

bool ProcessorHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool ProcessorHasAvx512()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
#else
    return false;
#endif
}

const RowKernels* TableOf(KernelLevel level)
{
    switch (level) {
    case KernelLevel::Portable: return &PortableKernels();
    case KernelLevel::Sse2:
#if defined(__SSE2__)
        return &Sse2Kernels();
#else
        return nullptr;
#endif
    case KernelLevel::Avx2: return ProcessorHasAvx2() ? Avx2Kernels() : nullptr;
    case KernelLevel::Avx512: return ProcessorHasAvx512() ? Avx512Kernels() : nullptr;
    }
    return nullptr;
}

// Text draws glyph rows, mostly narrower than sixteen pixels, where a register of sixteen
// does more work in its part loads and lookups than it saves: with AVX-512 the text kernels
// (and the fast path over glyph pieces) stay AVX2 (measured; both give the same bytes).
RowKernels WithAvx2Text(const RowKernels& wide, const RowKernels& avx2)
{
    RowKernels k = wide;
    k.mPaletteFastRows = avx2.mPaletteFastRows;
    for (int kind = 0; kind < kTintKinds; ++kind)
        k.mPaletteTermsRows[kind] = avx2.mPaletteTermsRows[kind];
    k.mCoverageRows = avx2.mCoverageRows;
    return k;
}

const RowKernels& Widest()
{
    if (HasKernels(KernelLevel::Avx512) && HasKernels(KernelLevel::Avx2)) {
        static const RowKernels mixed = WithAvx2Text(*Avx512Kernels(), *Avx2Kernels());
        return mixed;
    }
    for (KernelLevel level : {KernelLevel::Avx2, KernelLevel::Sse2})
        if (const RowKernels* table = TableOf(level))
            return *table;
    return PortableKernels();
}

// Null while no test restricts the level; the widest table is looked up once.
std::atomic<const RowKernels*> gForced{nullptr};

} // namespace

const RowKernels& Kernels()
{
    static const RowKernels& widest = Widest();
    const RowKernels* forced = gForced.load(std::memory_order_relaxed);
    return forced ? *forced : widest;
}

bool HasKernels(KernelLevel level)
{
    return TableOf(level) != nullptr;
}

void ForceKernels(KernelLevel level)
{
    const RowKernels* table = TableOf(level);
    gForced.store(table ? table : &PortableKernels());
}

void BuildPaletteTerms(const uint32_t* palette, const Tint& c, TintKind kind, PaletteTerms& terms)
{
    for (int e = 0; e < 256; ++e) {
        const uint32_t s = palette[e];
        const uint32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
        const uint32_t l = kind == kTintWhite ? s >> 24 : (s >> 24) * c.mAlpha / 255;
        uint32_t redTerm, greenTerm, blueTerm;
        if (kind == kTintWhite) {
            redTerm = r * l, greenTerm = g * l, blueTerm = (b * l) >> 8;
        } else if (kind == kTintGrey) {
            const uint32_t v = c.mRed;
            redTerm = ((r * v) >> 8) * l, greenTerm = (g * l * v) >> 8, blueTerm = (((b * v) >> 8) * l) >> 8;
        } else {
            redTerm = (r * l * c.mRed) >> 8, greenTerm = (g * l * c.mGreen) >> 8, blueTerm = (b * l * c.mBlue) >> 16;
        }
        terms.mEntries[e] = blueTerm | greenTerm << 16 | uint64_t(redTerm | l << 16) << 32;
    }
    terms.mTint = c;
    terms.mKind = kind;
}

void ResetKernels()
{
    gForced.store(nullptr);
}

void ForceBaselineKernels(bool force)
{
#if defined(__SSE2__)
    constexpr KernelLevel kBaseline = KernelLevel::Sse2;
#else
    constexpr KernelLevel kBaseline = KernelLevel::Portable;
#endif
    if (force)
        ForceKernels(kBaseline);
    else
        ResetKernels();
}

} // namespace Mivo::BlitKernels
