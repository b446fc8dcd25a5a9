#pragma once
// A test fixture that runs each case under one form of the memory image's row kernels
// (portable, SSE2, AVX2, AVX-512), skipped where the build or the processor lacks that form,
// so that every form is checked against the same expectations.

#include "framework/images/BlitKernelsInternal.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Mivo::test {

// The parameter is the kernel form, or a tuple whose last element is.
template <typename Param = BlitKernels::KernelLevel>
class KernelFormTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        const BlitKernels::KernelLevel level = LevelOf(this->GetParam());
        if (!BlitKernels::HasKernels(level))
            GTEST_SKIP() << "these kernels are not available here";
        BlitKernels::ForceKernels(level);
    }
    void TearDown() override { BlitKernels::ResetKernels(); }

private:
    static BlitKernels::KernelLevel LevelOf(BlitKernels::KernelLevel level) { return level; }
    template <typename... T>
    static BlitKernels::KernelLevel LevelOf(const std::tuple<T...>& param)
    {
        return std::get<sizeof...(T) - 1>(param);
    }
};

// Every kernel form, for loops and (through `AllKernelForms`) INSTANTIATE_TEST_SUITE_P.
constexpr BlitKernels::KernelLevel kKernelForms[] = {BlitKernels::KernelLevel::Portable, BlitKernels::KernelLevel::Sse2,
                                                     BlitKernels::KernelLevel::Avx2, BlitKernels::KernelLevel::Avx512};

inline auto AllKernelForms()
{
    return ::testing::ValuesIn(kKernelForms);
}

} // namespace Mivo::test
