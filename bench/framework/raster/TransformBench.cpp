// Transformed drawing against pixman's affine composite on the same pictures: a rotated and
// scaled picture and many small textured triangles, each bilinear and nearest, ours and
// pixman's side by side. (Stretches and shrinks are the stretch benchmark's.)

#include "framework/common/Matrix3x3.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"

#include "bench/support/Pictures.h"
#include "bench/support/SideBySide.h"

#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Mivo {
namespace {

using Pictures::PixmanPicture;
using Pictures::Premultiply;

// A picture with smooth colours and a soft-edged alpha disc, as a game sprite would be.
std::vector<uint32_t> MakePicture(int w, int h, bool withAlpha)
{
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Offsets from the picture's centre in units of its half size, so r is 0 at the centre
            // and 1 where the disc touches the middle of an edge.
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            double r = std::sqrt(dx * dx + dy * dy);
            // Opaque up to r = 0.75, then a linear fall to 0 at r = 1: r = 0.875 gives 0.5 and
            // alpha 127. The corners lie beyond r = 1, where the clamp keeps the alpha at 0.
            uint32_t a = withAlpha ? uint32_t(std::clamp((1.0 - r) * 4.0, 0.0, 1.0) * 255) : 255;
            // The colour is not scaled by the alpha, so pixman's copy has to go through
            // Premultiply first.
            pixels[size_t(y) * w + x] = a << 24 | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x80;
        }
    }
    return pixels;
}

std::unique_ptr<MemoryImage> MakeImage(const std::vector<uint32_t>& pixels, int w, int h)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetPixels(pixels.data(), w, h, true);
    return image;
}

// Takes the forward mapping x' = a * x + b * y + tx, y' = c * x + d * y + ty. The determinant must
// not be 0, since the inverse divides by it.
pixman_transform_t ToPixman(double a, double b, double c, double d, double tx, double ty)
{
    // pixman maps destination to source: give it the inverse of source-to-destination.
    double det = a * d - b * c;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The inverse translation is the forward one taken back through the inverse matrix: with a = d
    // = 1.5, b = c = 0 and tx = 30, ia is 2/3 and itx is -20.
    double itx = -(ia * tx + ib * ty), ity = -(ic * tx + id * ty);
    pixman_transform_t t;
    // Only the upper two rows are overwritten below; the identity's bottom row (0, 0, 1) keeps the
    // transform affine.
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(ia);
    t.matrix[0][1] = pixman_double_to_fixed(ib);
    t.matrix[0][2] = pixman_double_to_fixed(itx);
    t.matrix[1][0] = pixman_double_to_fixed(ic);
    t.matrix[1][1] = pixman_double_to_fixed(id);
    t.matrix[1][2] = pixman_double_to_fixed(ity);
    return t;
}

// -- A 256 x 256 picture rotated by 30 degrees and scaled by 1.5 into 600 x 600 --

constexpr int kPicture = 256;
// Wide enough for the whole turned picture: its side is 384 after scaling, and its bounding box at
// 30 degrees is 384 * (cos + sin), about 525.
constexpr int kTarget = 600;
constexpr double kAngle = M_PI / 6;
constexpr double kScale = 1.5;

void RotateScale(benchmark::State& state)
{
    const bool linear = state.range(0) != 0;
    auto src = MakeImage(MakePicture(kPicture, kPicture, true), kPicture, kPicture);
    auto dest = MakeImage(std::vector<uint32_t>(size_t(kTarget) * kTarget, 0xFF204060), kTarget, kTarget);
    Matrix3x3 m;
    // The scale is the same on both axes, so it commutes with the rotation, and pixman's matrix
    // can use cosine and sine simply multiplied by kScale.
    m.Scale(float(kScale), float(kScale));
    m.Rotate(float(kAngle));

    PixmanPicture pixmanSrc(Premultiply(MakePicture(kPicture, kPicture, true)), kPicture, kPicture);
    // The fill is opaque, so its premultiplied form is the same value and both targets start out
    // equal.
    PixmanPicture pixmanDest(std::vector<uint32_t>(size_t(kTarget) * kTarget, 0xFF204060), kTarget, kTarget);
    // Same mapping as ours: rotate and scale about the picture's centre, centre at the
    // target's centre.
    const double c = std::cos(kAngle) * kScale, s = std::sin(kAngle) * kScale;
    const double half = kPicture / 2.0;
    // The translation brings texel (128, 128) to (300, 300): c is about 1.299 and s is 0.75, so tx
    // is about 37.7 and ty about 229.7.
    const pixman_transform_t t =
        ToPixman(c, s, -s, c, kTarget / 2.0 - (c * half + s * half), kTarget / 2.0 - (-s * half + c * half));
    pixman_image_set_transform(pixmanSrc.Get(), &t);
    pixman_image_set_filter(pixmanSrc.Get(), linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);

    // The pixel count is the whole target, 360,000, not just the area the turned picture covers.
    // Neither callback clears its target, so repeated draws blend over earlier ones.
    SideBySide::Run(
        state, linear ? "pixman OVER, bilinear" : "pixman OVER, nearest", 4, int64_t(kTarget) * kTarget,
        [&](int) {
            dest->BlitTransformed(src.get(), kTarget / 2.0f, kTarget / 2.0f, m, Rect(0, 0, kTarget, kTarget),
                                  Color::White, 0, Rect(0, 0, kPicture, kPicture), linear);
        },
        [&](int) {
            pixman_image_composite32(PIXMAN_OP_OVER, pixmanSrc.Get(), nullptr, pixmanDest.Get(), 0, 0, 0, 0, 0, 0,
                                     kTarget, kTarget);
        });
}

// -- 10,000 small textured triangles: 5,000 turned 16 x 16 quads over a 1024 x 768 target --

constexpr int kQuads = 5000;
constexpr int kQuadSize = 16;

// The quad's centre in target pixels and its turn in radians.
struct QuadPlacement {
    float x, y, angle;
};

std::vector<QuadPlacement> Placements()
{
    // The fixed seed repeats the same placements on each run with the same standard library. The
    // margin of 16 exceeds a quad's half diagonal of about 11.3, so no corner leaves the 1024 x
    // 768 target.
    std::mt19937 rng(4357);
    std::uniform_real_distribution<float> px(16, 1008), py(16, 752), pa(0, 6.28f);
    std::vector<QuadPlacement> out(kQuads);
    for (QuadPlacement& q : out)
        q = {px(rng), py(rng), pa(rng)};
    return out;
}

std::vector<RasterVertex> QuadTriangles(const std::vector<QuadPlacement>& placements)
{
    std::vector<RasterVertex> vertices;
    for (const QuadPlacement& q : placements) {
        // Half the side, 8 pixels, along the turned axes; the offsets ox and oy below are -1 or 1.
        const float c = std::cos(q.angle) * kQuadSize / 2, s = std::sin(q.angle) * kQuadSize / 2;
        RasterVertex corner[4];
        const float cu[4] = {0, 1, 0, 1}, cv[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const float ox = cu[i] * 2 - 1, oy = cv[i] * 2 - 1;
            // The texture coordinates run from 0.25 to 0.3125, which on the 256-texel picture is
            // texels 64 to 80: 16 texels over 16 pixels, so there is no scaling.
            corner[i] = {q.x + ox * c - oy * s, q.y + ox * s + oy * c, 0.25f + cu[i] * 0.0625f, 0.25f + cv[i] * 0.0625f,
                         0};
        }
        // Both triangles share the diagonal from corner 1 to corner 2 and wind the same way. Six
        // vertices per quad make 30,000 in all.
        for (int i : {0, 1, 2, 1, 3, 2})
            vertices.push_back(corner[i]);
    }
    return vertices;
}

void Triangles(benchmark::State& state)
{
    const bool linear = state.range(0) != 0;
    const std::vector<QuadPlacement> placements = Placements();
    auto src = MakeImage(MakePicture(kPicture, kPicture, true), kPicture, kPicture);
    auto dest = MakeImage(std::vector<uint32_t>(1024 * 768, 0xFF204060), 1024, 768);
    const std::vector<RasterVertex> vertices = QuadTriangles(placements);

    PixmanPicture pixmanSrc(Premultiply(MakePicture(kPicture, kPicture, true)), kPicture, kPicture);
    PixmanPicture pixmanDest(std::vector<uint32_t>(1024 * 768, 0xFF204060), 1024, 768);
    pixman_image_set_filter(pixmanSrc.Get(), linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    std::vector<pixman_transform_t> transforms;
    for (const QuadPlacement& q : placements) {
        // These must turn the same way as QuadTriangles, hence the (c, -s, s, c) passed below,
        // where RotateScale has the opposite signs.
        const double c = std::cos(q.angle), s = std::sin(q.angle);
        // The 16 x 16 texels at (64, 64) turned about their centre onto (q.x, q.y).
        const double tx = q.x - (c * 72 - s * 72), ty = q.y - (s * 72 + c * 72);
        transforms.push_back(ToPixman(c, -s, s, c, tx, ty));
    }

    // One call of either callback draws all 5,000 quads, so the count is 5,000 * 256 = 1,280,000
    // pixels.
    SideBySide::Run(
        state, linear ? "pixman OVER, bilinear" : "pixman OVER, nearest", 1, kQuads * kQuadSize * kQuadSize,
        [&](int) {
            dest->BlitTexturedTriangles(src.get(), vertices.data(), int(vertices.size() / 3), Rect(0, 0, 1024, 768),
                                        Color::White, 0, 0, 0, linear);
        },
        [&](int) {
            // The transforms were computed beforehand, but setting one on the shared source image
            // has to happen before each composite, so it is part of this callback's work.
            for (size_t i = 0; i < placements.size(); ++i) {
                pixman_image_set_transform(pixmanSrc.Get(), &transforms[i]);
                // The half diagonal of about 11.3 fits within 12 pixels each side of the centre,
                // so a 24 x 24 box serves whatever the angle.
                const int x = int(placements[i].x) - 12, y = int(placements[i].y) - 12;
                // The source origin repeats the destination's x and y because the transform takes
                // target coordinates; with 0, 0 it would sample the texels that belong to the
                // target's corner.
                pixman_image_composite32(PIXMAN_OP_OVER, pixmanSrc.Get(), nullptr, pixmanDest.Get(), x, y, 0, 0, x,
                                         y, 24, 24);
            }
        });
}

// Has to stand above the registrations, which read it during static initialisation in order of
// definition.
const int kIterations = SideBySide::Count(20);

// Argument 1 is the bilinear form, 0 the nearest one.
BENCHMARK(RotateScale)->Arg(1)->Arg(0)->UseManualTime()->Iterations(kIterations);
BENCHMARK(Triangles)->Arg(1)->Arg(0)->UseManualTime()->Iterations(kIterations);

} // namespace
} // namespace Mivo

int main(int argc, char** argv)
{
    // Runs before the benchmarks start, so the rasterizer's table is set up before the first
    // transformed or triangle draw.
    Mivo::InitRasterizerTable();
    return SideBySide::Main(argc, argv);
}
