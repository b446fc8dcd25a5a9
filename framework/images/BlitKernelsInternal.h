#pragma once
// Row kernels of the memory image's blits and fills that have a wider form chosen at run time. The
// baseline (SSE2 on x86-64, plain C++ elsewhere) lives in MemoryImageBlit.cpp; the AVX2 forms
// in MemoryImageBlitAvx2.cpp. Every form gives the same bits.

#include "framework/images/PixelBlendInternal.h"

#include <cstdint>

namespace Mivo::BlitKernels {

// The four cases of the additive blit: colour white or not, source with or without partial
// alpha.
enum class AddKind { White, WhiteAlpha, Tinted, TintedAlpha };

// The colour's per-channel weight of a tinted additive blit: channel x alpha / 255.
struct AddWeights {
    uint32_t mRed, mGreen, mBlue;
};

// Adds the leading multiple of 8 texels of a row of 32-bit texels onto `dest`; returns how
// many it did (the caller finishes the rest).
using AddRowFn = int (*)(const uint32_t* texels, int width, uint32_t* dest, const AddWeights& weights);

// The AVX2 kernel of `kind`, or null when the processor lacks AVX2 or the baseline is forced.
AddRowFn GetWideAddRow(AddKind kind);

// The fast path of the normal blit for one row of 32-bit texels onto opaque pixels, walking
// the row's alpha run lengths: transparent runs skipped, opaque runs copied, partial runs
// blended. Does the whole row.
using FastRowFn = void (*)(const uint32_t* texels, const uint8_t* runs, int width, uint32_t* dest);

// The AVX2 fast row, or null as for `GetWideAddRow`.
FastRowFn GetWideFastRow();

// Fills the leading multiple of 8 pixels of a row with a translucent colour; returns how
// many it did.
using FillRowFn = int (*)(uint32_t* row, int width, const Blend::FillWeights& fill);

// The AVX2 fill kernel, or null as for `GetWideAddRow`.
FillRowFn GetWideFillRow();

// Restricts the blits to the baseline kernels (tests run both forms).
void ForceBaselineKernels(bool force);

} // namespace Mivo::BlitKernels
