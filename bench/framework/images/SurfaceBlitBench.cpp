// Surface blits against pixman: 64 x 64 and 256 x 256 sprites whose texels each have their
// own alpha, blitted normally (pixman OVER) and additively (pixman ADD) onto 1024 x 768
// surfaces of 32 bits (x8r8g8b8) and 16 bits (r5g6b5) at 256 repeatable positions; tinted
// by the grey (255, 255, 255, 128) onto the 32-bit surface (pixman OVER through a solid mask
// of alpha 128) and by the colour (181, 50, 60, 255) (pixman OVER through a solid mask of
// that colour, per component); and the white and coloured blits again from a palettized
// sprite (one colour per alpha, so the runs are the same), which pixman reads as its 32-bit
// pixels. Ours reads the sprite's native premultiplied copy and run lengths, which a memory
// image builds once and caches; pixman reads the premultiplied sprite.

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/SurfaceBlitters.h"

#include "bench/support/Pictures.h"
#include "bench/support/SideBySide.h"

#include <pixman.h>

#include <cstring>
#include <vector>

namespace {

using namespace Pictures;
using Mivo::Color;
using Mivo::Rect;
namespace SB = Mivo::SurfaceBlitters;

struct SurfaceKind {
    int mBits;
    uint32_t mRed, mGreen, mBlue;
    pixman_format_code_t mPixman;
};

const SurfaceKind kKinds[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, PIXMAN_x8r8g8b8},
    {16, 0xF800, 0x7E0, 0x1F, PIXMAN_r5g6b5},
};

// What a case draws: normally or additively, in a colour (white: none), from a 32-bit or a
// palettized sprite.
struct Mode {
    bool mAdditive = false;
    Color mColor = Color::White;
    bool mPalettized = false;
};

// The sprite of `MakeSprite` with one colour per alpha: 256 colours at most.
std::vector<uint32_t> MakePaletteSprite(int width, int height)
{
    std::vector<uint32_t> pixels = MakeSprite(width, height);
    for (uint32_t& pixel : pixels)
        pixel = (pixel & 0xFF000000) | (Hash(pixel >> 24) & 0xFFFFFF);
    return pixels;
}

void SurfaceBlit(benchmark::State& state, const Mode& mode)
{
    const bool additive = mode.mAdditive;
    const SurfaceKind& kind = kKinds[state.range(0)];
    const int size = int(state.range(1));
    const int bytes = kind.mBits / 8, pitch = kFrameWidth * bytes;

    Mivo::NativeDisplay display;
    display.SetPixelFormat(kind.mBits, kind.mRed, kind.mGreen, kind.mBlue);
    const std::vector<int> tables[3] = {Mivo::NativeDisplay::BuildSaturationTable(display.mRedBits),
                                        Mivo::NativeDisplay::BuildSaturationTable(display.mGreenBits),
                                        Mivo::NativeDisplay::BuildSaturationTable(display.mBlueBits)};
    const SB::Format format = SB::MakeFormat(display, tables[0].data(), tables[1].data(), tables[2].data(), true);

    // Both surfaces start from the same frame, packed to the surface's format.
    const std::vector<uint32_t> frame = MakeFrame();
    std::vector<uint8_t> ours(size_t(pitch) * kFrameHeight);
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint32_t packed = kind.mBits == 32 ? frame[i] & 0xFFFFFF
                                                 : ((frame[i] >> 8) & 0xF800) | ((frame[i] >> 5) & 0x7E0) |
                                                       ((frame[i] >> 3) & 0x1F);
        std::memcpy(&ours[i * size_t(bytes)], &packed, size_t(bytes));
    }
    std::vector<uint8_t> theirs = ours;

    const std::vector<uint32_t> sprite = mode.mPalettized ? MakePaletteSprite(size, size) : MakeSprite(size, size);
    Mivo::MemoryImage image;
    image.SetPixels(sprite.data(), size, size, true);
    if (mode.mPalettized && !image.ConvertToPalette()) {
        state.SkipWithError("the sprite has more than 256 colours");
        return;
    }
    SB::Source source;
    source.mNative = image.GetNativeData(display);
    source.mIndices = image.mPaletteIndices;
    source.mRuns = additive ? image.GetAdditiveRunLengths(display) : image.GetAlphaRunLengths();
    source.mWidth = size;
    source.mHasTrans = image.mHasTrans;

    SB::Target target;
    target.mFirst = ours.data();
    target.mPitch = pitch;
    target.mBitCount = kind.mBits;
    target.mRedMask = kind.mRed;
    target.mGreenMask = kind.mGreen;
    target.mBlueMask = kind.mBlue;
    target.mWidth = kFrameWidth;
    target.mHeight = kFrameHeight;

    std::vector<uint32_t> pixmanSprite = Premultiply(sprite);
    pixman_image_t* pixmanDest = pixman_image_create_bits(kind.mPixman, kFrameWidth, kFrameHeight,
                                                          reinterpret_cast<uint32_t*>(theirs.data()), pitch);
    pixman_image_t* pixmanSource =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, pixmanSprite.data(), size * 4);
    const pixman_op_t op = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;

    const auto positions = Positions(size, size);
    const Rect whole(0, 0, size, size);
    const Color colour = mode.mColor;
    const bool tinted = !(colour == Color::White);
    pixman_image_t* mask =
        tinted ? SolidImage(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()) : nullptr;
    if (mask)
        pixman_image_set_component_alpha(mask, true);
    const char* anchor = additive ? "pixman ADD" : tinted ? "pixman OVER, solid mask" : "pixman OVER";
    SideBySide::Run(
        state, anchor, size > 64 ? 64 : kPositions, int64_t(size) * size,
        [&](int i) {
            const auto [x, y] = positions[i];
            if (additive)
                SB::BlitAdditiveRuns(target, format, source, x, y, whole, Color::White, false);
            else
                SB::BlitRuns(target, source, x, y, whole, colour, false);
        },
        [&](int i) {
            pixman_image_composite32(op, pixmanSource, mask, pixmanDest, 0, 0, 0, 0, positions[i].first,
                                     positions[i].second, size, size);
        });
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(pixmanSource);
    pixman_image_unref(pixmanDest);
}

const Color kLabelColour(181, 50, 60, 255);

void SurfaceOver(benchmark::State& state) { SurfaceBlit(state, {}); }
void SurfaceAdd(benchmark::State& state) { SurfaceBlit(state, {.mAdditive = true}); }
void SurfaceTinted(benchmark::State& state) { SurfaceBlit(state, {.mColor = Color(255, 255, 255, 128)}); }
void SurfaceColoured(benchmark::State& state) { SurfaceBlit(state, {.mColor = kLabelColour}); }
void SurfacePaletteOver(benchmark::State& state) { SurfaceBlit(state, {.mPalettized = true}); }
void SurfacePaletteColoured(benchmark::State& state)
{
    SurfaceBlit(state, {.mColor = kLabelColour, .mPalettized = true});
}

const int kIterations = SideBySide::Count(40);

// Arguments: surface kind (0 x8r8g8b8, 1 r5g6b5), sprite size.
BENCHMARK(SurfaceOver)->ArgsProduct({{0, 1}, {64, 256}})->UseManualTime()->Iterations(kIterations);
BENCHMARK(SurfaceAdd)->ArgsProduct({{0, 1}, {64, 256}})->UseManualTime()->Iterations(kIterations);
BENCHMARK(SurfaceTinted)->ArgsProduct({{0}, {64, 256}})->UseManualTime()->Iterations(kIterations);
BENCHMARK(SurfaceColoured)->ArgsProduct({{0}, {64, 256}})->UseManualTime()->Iterations(kIterations);
BENCHMARK(SurfacePaletteOver)->ArgsProduct({{0}, {64, 256}})->UseManualTime()->Iterations(kIterations);
BENCHMARK(SurfacePaletteColoured)->ArgsProduct({{0}, {64, 256}})->UseManualTime()->Iterations(kIterations);

} // namespace

int main(int argc, char** argv)
{
    return SideBySide::Main(argc, argv);
}
