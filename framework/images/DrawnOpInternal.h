#pragma once
// The words that name a drawing of a surface image for the surface's record of what was
// drawn on it (`platform::DisplaySurface::ReportDrawn`).

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/images/MemoryImage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

namespace Mivo {

// The body, and everything it reads besides the surface. A picture is named by the id of its
// native words, which a change of its pixels renews once they are made again (`GetNativeData`
// before naming); what else a body reads of it (its pixels, run lengths, palette indices)
// changes with them.
class DrawnOp {
public:
    enum Body : uint64_t {
        kCover = 1,
        kFill,
        kFillAdditive,
        kBlit,
        kBlitAdditive,
        kBlitMirrored,
        kBlitMirroredAdditive,
        kBlitTransformed,
    };

    DrawnOp(Body body, const Rect& rect) { Add(body).Add(rect); }

    DrawnOp& Add(uint64_t word)
    {
        mWords[mCount++] = word;
        return *this;
    }
    DrawnOp& Add(const Rect& rect)
    {
        return Add(Pair(rect.mX, rect.mY)).Add(Pair(rect.mWidth, rect.mHeight));
    }
    DrawnOp& Add(float low, float high)
    {
        return Add(uint64_t(std::bit_cast<uint32_t>(high)) << 32 | std::bit_cast<uint32_t>(low));
    }
    DrawnOp& Add(const Color& color)
    {
        return Add(Pair(color.GetRed(), color.GetGreen())).Add(Pair(color.GetBlue(), color.GetAlpha()));
    }
    // The source of a blit, and the alpha flags that choose the body's path.
    DrawnOp& Add(const MemoryImage& image)
    {
        return Add(image.GetNativeDataId()).Add(uint64_t(image.mHasTrans) | uint64_t(image.mHasAlpha) << 1);
    }

    std::span<const uint64_t> Words() const { return {mWords.data(), mCount}; }

private:
    static uint64_t Pair(int high, int low) { return uint64_t(uint32_t(high)) << 32 | uint32_t(low); }

    std::array<uint64_t, 20> mWords{};
    size_t mCount = 0;
};

// The words of a drawing that may go unnamed: none for an unnamed one.
inline std::span<const uint64_t> WordsOf(const std::optional<DrawnOp>& drawn)
{
    return drawn ? drawn->Words() : std::span<const uint64_t>();
}

} // namespace Mivo
