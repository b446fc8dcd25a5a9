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
    }
    return nullptr;
}

const RowKernels& Widest()
{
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
