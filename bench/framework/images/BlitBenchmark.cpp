// Software blits and fills against pixman on the same frames: normal blits of 64 x 64 and
// 256 x 256 sprites with mixed alpha onto a 1024 x 768 frame at random positions, additive
// blits of the same sprites, and a full-frame translucent fill. Each case runs our memory
// image and pixman (premultiplied sources, OVER / ADD) side by side, and the run ends with a
// table of speed ratios.

#include "framework/images/MemoryImage.h"

#include "bench/framework/images/PixmanComparison.h"

#include <pixman.h>

#include <vector>

namespace {

using Mivo::Color;
using Mivo::MemoryImage;
using Mivo::Rect;

using namespace PixmanComparison;

void Blit(benchmark::State& state, int mode, pixman_op_t op)
{
    const int size = int(state.range(0));
    const std::vector<uint32_t> sprite = MakeSprite(size);
    std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint32_t> pixmanSprite = Premultiply(sprite);
    std::vector<uint32_t> pixmanFrame = frame;

    MemoryImage dest, source;
    dest.SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    source.SetPixels(sprite.data(), size, size, true);
    pixman_image_t* pixmanDest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, pixmanFrame.data(), kFrameWidth * 4);
    pixman_image_t* pixmanSource =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, pixmanSprite.data(), size * 4);

    const auto positions = Positions(size);
    SideBySide(
        state, kPositions, int64_t(size) * size,
        [&](int i) {
            dest.BlitAt(&source, positions[i].first, positions[i].second, Rect(0, 0, size, size), Color::White, mode);
        },
        [&](int i) {
            pixman_image_composite32(op, pixmanSource, nullptr, pixmanDest, 0, 0, 0, 0, positions[i].first,
                                     positions[i].second, size, size);
        });
    pixman_image_unref(pixmanSource);
    pixman_image_unref(pixmanDest);
}

void Normal(benchmark::State& state) { Blit(state, Mivo::DRAWMODE_NORMAL, PIXMAN_OP_OVER); }
void Additive(benchmark::State& state) { Blit(state, Mivo::DRAWMODE_ADDITIVE, PIXMAN_OP_ADD); }

void TranslucentFill(benchmark::State& state)
{
    std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint32_t> pixmanFrame = frame;
    MemoryImage dest;
    dest.SetPixels(frame.data(), kFrameWidth, kFrameHeight, true);
    pixman_image_t* pixmanDest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, pixmanFrame.data(), kFrameWidth * 4);
    // (40, 90, 200) at alpha 100; pixman takes premultiplied 16-bit channels.
    const Color color(40, 90, 200, 100);
    const pixman_color_t pixmanColor = {uint16_t(40 * 100 / 255 * 257), uint16_t(90 * 100 / 255 * 257),
                                        uint16_t(200 * 100 / 255 * 257), uint16_t(100 * 257)};
    const pixman_rectangle16_t rect = {0, 0, kFrameWidth, kFrameHeight};
    SideBySide(
        state, 4, int64_t(kFrameWidth) * kFrameHeight,
        [&](int) { dest.FillRectangle(Rect(0, 0, kFrameWidth, kFrameHeight), color, 0); },
        [&](int) { pixman_image_fill_rectangles(PIXMAN_OP_OVER, pixmanDest, &pixmanColor, 1, &rect); });
    pixman_image_unref(pixmanDest);
}

BENCHMARK(Normal)->Arg(64)->Arg(256)->UseManualTime()->Iterations(200);
BENCHMARK(Additive)->Arg(64)->Arg(256)->UseManualTime()->Iterations(200);
BENCHMARK(TranslucentFill)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    return PixmanComparison::RunAndReport(argc, argv, "Normal >= 1.0, Additive >= 0.8");
}
