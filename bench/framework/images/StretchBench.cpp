// Stretched memory image blits against pixman's scaled composite on the same pictures:
//
//   enlarge/nearest    a 256 x 256 sprite drawn 1.5 times as large (384 x 384) at 64
//                      positions over the noise frame, nearest texel    pixman OVER, nearest
//   enlarge/filtered   the same, area-filtered                          pixman OVER, bilinear
//   shrink/nearest     a full-screen sprite drawn into 256 x 192        pixman OVER, nearest
//   shrink/filtered    the same, area-filtered (every source texel
//                      counts)                                         pixman OVER, box filter
//
// The sprites are those of the blit benchmark: every texel has its own alpha.

#include "framework/images/MemoryImage.h"

#include "bench/support/Pictures.h"
#include "bench/support/SideBySide.h"

#include <cstdlib>
#include <memory>

namespace {

using Mivo::Color;
using Mivo::MemoryImage;
using Mivo::Rect;
using namespace Pictures;

struct Geometry {
    int sourceWidth, sourceHeight;
    int destWidth, destHeight;
    int batch;
};

constexpr Geometry kEnlarge = {256, 256, 384, 384, 64};
constexpr Geometry kShrink = {kFrameWidth, kFrameHeight, 256, 192, 16};

// pixman maps destination to source: a scale from destination to source size.
pixman_transform_t ScaleTransform(const Geometry& g)
{
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(g.sourceWidth) / g.destWidth),
                                pixman_double_to_fixed(double(g.sourceHeight) / g.destHeight));
    return t;
}

// A box filter as wide as the shrink's step: every source texel takes part, as in ours.
void SetBoxFilter(pixman_image_t* image, const Geometry& g)
{
    int count = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(double(g.sourceWidth) / g.destWidth),
        pixman_double_to_fixed(double(g.sourceHeight) / g.destHeight), PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    free(params);
}

void Stretch(benchmark::State& state, Geometry g, bool filtered)
{
    const std::vector<uint32_t> sprite = MakeSprite(g.sourceWidth, g.sourceHeight);
    const std::vector<uint32_t> frame = MakeFrame();
    auto dest = std::make_unique<MemoryImage>();
    dest->SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    auto source = std::make_unique<MemoryImage>();
    source->SetPixels(sprite.data(), g.sourceWidth, g.sourceHeight, true);
    PixmanPicture pixmanDest(Premultiply(frame), kFrameWidth, kFrameHeight);
    PixmanPicture pixmanSource(Premultiply(sprite), g.sourceWidth, g.sourceHeight);
    const pixman_transform_t transform = ScaleTransform(g);
    pixman_image_set_transform(pixmanSource.Get(), &transform);
    const bool shrinking = g.destWidth < g.sourceWidth;
    const char* anchor = "pixman OVER, nearest";
    if (filtered && shrinking) {
        SetBoxFilter(pixmanSource.Get(), g);
        anchor = "pixman OVER, box filter";
    } else if (filtered) {
        pixman_image_set_filter(pixmanSource.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        anchor = "pixman OVER, bilinear";
    } else {
        pixman_image_set_filter(pixmanSource.Get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    }

    const auto positions = Positions(g.destWidth, g.destHeight);
    const Rect from(0, 0, g.sourceWidth, g.sourceHeight);
    const Rect frameRect(0, 0, kFrameWidth, kFrameHeight);
    SideBySide::Run(
        state, anchor, g.batch, int64_t(g.destWidth) * g.destHeight,
        [&](int i) {
            const Rect to(positions[i].first, positions[i].second, g.destWidth, g.destHeight);
            dest->BlitStretched(source.get(), to, from, frameRect, Color::White, Mivo::DRAWMODE_NORMAL, !filtered);
        },
        [&](int i) {
            pixman_image_composite32(PIXMAN_OP_OVER, pixmanSource.Get(), nullptr, pixmanDest.Get(), 0, 0, 0, 0,
                                     positions[i].first, positions[i].second, g.destWidth, g.destHeight);
        });
}

const int kIterations = SideBySide::Count(30);

BENCHMARK_CAPTURE(Stretch, enlarge/nearest, kEnlarge, false)->UseManualTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(Stretch, enlarge/filtered, kEnlarge, true)->UseManualTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(Stretch, shrink/nearest, kShrink, false)->UseManualTime()->Iterations(kIterations);
BENCHMARK_CAPTURE(Stretch, shrink/filtered, kShrink, true)->UseManualTime()->Iterations(kIterations);

} // namespace

int main(int argc, char** argv)
{
    return SideBySide::Main(argc, argv);
}
