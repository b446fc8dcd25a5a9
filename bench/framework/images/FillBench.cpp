// Rectangle fills of a memory image against pixman on the same 1024 x 768 noise frame:
//
//   opaque/64         a 64 x 64 rectangle of an opaque colour at 256 positions     pixman_fill
//   opaque/256        a 256 x 256 rectangle of an opaque colour at 256 positions   pixman_fill
//   opaque/1024       the whole frame                                             pixman_fill
//   translucent/64    colour (40, 90, 200) at alpha 100, 64 x 64 rectangles       pixman OVER fill
//   translucent/256   colour (40, 90, 200) at alpha 100, 256 x 256 rectangles     pixman OVER fill
//   translucent/1024  the same over the whole frame                               pixman OVER fill

#include "framework/images/MemoryImage.h"

#include "bench/support/Pictures.h"
#include "bench/support/SideBySide.h"

#include <memory>

namespace {

using Mivo::Color;
using Mivo::MemoryImage;
using Mivo::Rect;
using namespace Pictures;

void Fill(benchmark::State& state, bool opaque)
{
    const int size = int(state.range(0));
    const bool whole = size == kFrameWidth;
    const int width = size, height = whole ? kFrameHeight : size;
    const std::vector<uint32_t> frame = MakeFrame();
    auto dest = std::make_unique<MemoryImage>();
    dest->SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    PixmanPicture pixmanDest(frame, kFrameWidth, kFrameHeight);

    const Color colour = opaque ? Color(40, 90, 200, 255) : Color(40, 90, 200, 100);
    const uint32_t packed = uint32_t(colour.ToInt());
    pixman_image_t* solid = SolidImage(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
    const auto positions = Positions(width, height);
    SideBySide::Run(
        state, opaque ? "pixman_fill" : "pixman OVER fill", whole ? 8 : size < 256 ? kPositions : 64,
        int64_t(width) * height,
        [&](int i) {
            dest->FillRectangle(Rect(positions[i].first, positions[i].second, width, height), colour,
                                Mivo::DRAWMODE_NORMAL);
        },
        [&](int i) {
            if (opaque)
                pixman_fill(pixmanDest.Pixels(), kFrameWidth, 32, positions[i].first, positions[i].second, width,
                            height, packed);
            else
                pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, pixmanDest.Get(), 0, 0, 0, 0,
                                         positions[i].first, positions[i].second, width, height);
        });
    pixman_image_unref(solid);
}

const int kIterations = SideBySide::Count(40);

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(64)->Arg(256)->Arg(kFrameWidth);
}

BENCHMARK_CAPTURE(Fill, opaque, true)->Apply(Sizes)->UseManualTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(Fill, translucent, false)->Apply(Sizes)->UseManualTime()->Iterations(kIterations);

} // namespace

int main(int argc, char** argv)
{
    return SideBySide::Main(argc, argv);
}
