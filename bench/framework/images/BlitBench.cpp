// Memory image blits at an integer position against pixman on the same pictures: a sprite
// whose texels each have their own alpha, 64 x 64, 256 x 256 or full screen (1024 x 768),
// blitted at 256 repeatable positions over a 1024 x 768 noise frame.
//
//   normal       opaque frame, white: the fast path              pixman OVER
//   onto_alpha   frame with alpha, white: the general path        pixman OVER
//   onto_blank   a canvas made blank and filled opaque (its alpha flags still say
//                "transparent", so the general path runs)           the same blit onto an equal
//                                                                   canvas made with SetPixels
//   tint_half    colour (255, 255, 255, 128)                       pixman OVER, solid mask
//   tint_colour  colour (255, 160, 64, 255)                        pixman OVER, solid mask of
//                                                                   that colour per channel
//   additive     white, additive                                  pixman ADD

#include "framework/images/MemoryImage.h"

#include "bench/support/Pictures.h"
#include "bench/support/SideBySide.h"

#include <memory>

namespace {

using Mivo::Color;
using Mivo::MemoryImage;
using Mivo::Rect;
using namespace Pictures;

enum class Kind { Normal, OntoAlpha, OntoBlank, TintHalf, TintColour, Additive };

struct Sprite {
    int width, height, batch;
};

// The full-screen sprite lands on the whole frame at every position.
Sprite SpriteFor(int size)
{
    return size == kFrameWidth ? Sprite{kFrameWidth, kFrameHeight, 4} : Sprite{size, size, size > 64 ? 64 : 256};
}

std::unique_ptr<MemoryImage> Image(const std::vector<uint32_t>& pixels, int width, int height)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetPixels(pixels.data(), width, height, true);
    return image;
}

// A canvas with the frame's pixels whose flags say what `CreateBlank` leaves: transparent.
std::unique_ptr<MemoryImage> BlankCanvasFilled(uint32_t colour)
{
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(kFrameWidth, kFrameHeight);
    image->FillRectangle(Rect(0, 0, kFrameWidth, kFrameHeight), Color(int(colour)), Mivo::DRAWMODE_NORMAL);
    return image;
}

Color ColourOf(Kind kind)
{
    switch (kind) {
    case Kind::TintHalf: return Color(255, 255, 255, 128);
    case Kind::TintColour: return Color(255, 160, 64, 255);
    default: return Color::White;
    }
}

void OursAgainstOurs(benchmark::State& state, const Sprite& s, const std::vector<uint32_t>& sprite)
{
    const uint32_t background = 0xFF405060;
    std::unique_ptr<MemoryImage> blank = BlankCanvasFilled(background);
    std::unique_ptr<MemoryImage> plain =
        Image(std::vector<uint32_t>(size_t(kFrameWidth) * kFrameHeight, background), kFrameWidth, kFrameHeight);
    std::unique_ptr<MemoryImage> source = Image(sprite, s.width, s.height);
    const auto positions = Positions(s.width, s.height);
    const Rect whole(0, 0, s.width, s.height);
    SideBySide::Run(
        state, "the same blit onto a SetPixels canvas", s.batch, int64_t(s.width) * s.height,
        [&](int i) { blank->BlitAt(source.get(), positions[i].first, positions[i].second, whole, Color::White, 0); },
        [&](int i) { plain->BlitAt(source.get(), positions[i].first, positions[i].second, whole, Color::White, 0); });
}

void Blit(benchmark::State& state, Kind kind)
{
    const Sprite s = SpriteFor(int(state.range(0)));
    const std::vector<uint32_t> sprite = MakeSprite(s.width, s.height);
    if (kind == Kind::OntoBlank)
        return OursAgainstOurs(state, s, sprite);

    const std::vector<uint32_t> frame = MakeFrame(kind == Kind::OntoAlpha);
    std::unique_ptr<MemoryImage> dest = Image(frame, kFrameWidth, kFrameHeight);
    std::unique_ptr<MemoryImage> source = Image(sprite, s.width, s.height);
    PixmanPicture pixmanDest(Premultiply(frame), kFrameWidth, kFrameHeight);
    PixmanPicture pixmanSource(Premultiply(sprite), s.width, s.height);

    const Color colour = ColourOf(kind);
    pixman_image_t* mask = nullptr;
    if (kind != Kind::Normal && kind != Kind::OntoAlpha && kind != Kind::Additive) {
        mask = SolidImage(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
        pixman_image_set_component_alpha(mask, kind == Kind::TintColour);
    }
    const int mode = kind == Kind::Additive ? Mivo::DRAWMODE_ADDITIVE : Mivo::DRAWMODE_NORMAL;
    const pixman_op_t op = kind == Kind::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const char* anchor = kind == Kind::Additive ? "pixman ADD" : mask ? "pixman OVER, solid mask" : "pixman OVER";

    const auto positions = Positions(s.width, s.height);
    const Rect whole(0, 0, s.width, s.height);
    SideBySide::Run(
        state, anchor, s.batch, int64_t(s.width) * s.height,
        [&](int i) { dest->BlitAt(source.get(), positions[i].first, positions[i].second, whole, colour, mode); },
        [&](int i) {
            pixman_image_composite32(op, pixmanSource.Get(), mask, pixmanDest.Get(), 0, 0, 0, 0, positions[i].first,
                                     positions[i].second, s.width, s.height);
        });
    if (mask)
        pixman_image_unref(mask);
}

const int kIterations = SideBySide::Count(40);

#define MIVO_BLIT_CASE(name, kind)                                                                                 \
    BENCHMARK_CAPTURE(Blit, name, kind)->Arg(64)->Arg(256)->Arg(kFrameWidth)->UseManualTime()->Iterations(kIterations)

MIVO_BLIT_CASE(normal, Kind::Normal);
MIVO_BLIT_CASE(onto_alpha, Kind::OntoAlpha);
MIVO_BLIT_CASE(onto_blank, Kind::OntoBlank);
MIVO_BLIT_CASE(tint_half, Kind::TintHalf);
MIVO_BLIT_CASE(tint_colour, Kind::TintColour);
MIVO_BLIT_CASE(additive, Kind::Additive);

} // namespace

int main(int argc, char** argv)
{
    return SideBySide::Main(argc, argv);
}
