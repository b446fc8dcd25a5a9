// Transformed drawing against pixman's affine composite on the same pictures: a rotated and
// scaled picture, many small textured triangles, and an area-filtered shrink. Each case
// runs ours and pixman's, bilinear and nearest; the ratios (pixman time / our time, so
// above 1.0 means faster than pixman) are printed at the end.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/common/Matrix3x3.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"

namespace Mivo {
namespace {

// A picture with smooth colours and a soft-edged alpha disc, as a game sprite would be.
std::vector<uint32_t> MakePicture(int w, int h, bool withAlpha)
{
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            double r = std::sqrt(dx * dx + dy * dy);
            uint32_t a = withAlpha ? uint32_t(std::clamp((1.0 - r) * 4.0, 0.0, 1.0) * 255) : 255;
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

// pixman works on premultiplied pictures.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t p = pixels[i], a = p >> 24;
        auto ch = [&](int s) { return (((p >> s) & 0xFF) * a / 255) << s; };
        out[i] = (a << 24) | ch(16) | ch(8) | ch(0);
    }
    return out;
}

struct PixmanPicture {
    std::vector<uint32_t> pixels;
    pixman_image_t* image;
    PixmanPicture(std::vector<uint32_t> p, int w, int h) : pixels(std::move(p))
    {
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    }
    ~PixmanPicture() { pixman_image_unref(image); }
};

pixman_transform_t ToPixman(double a, double b, double c, double d, double tx, double ty)
{
    // pixman maps destination to source: give it the inverse of source-to-destination.
    double det = a * d - b * c;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    double itx = -(ia * tx + ib * ty), ity = -(ic * tx + id * ty);
    pixman_transform_t t;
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
constexpr int kTarget = 600;
constexpr double kAngle = M_PI / 6;
constexpr double kScale = 1.5;

void OursRotateScale(benchmark::State& state)
{
    auto src = MakeImage(MakePicture(kPicture, kPicture, true), kPicture, kPicture);
    auto dest = MakeImage(std::vector<uint32_t>(size_t(kTarget) * kTarget, 0xFF204060), kTarget, kTarget);
    Matrix3x3 m;
    m.Scale(float(kScale), float(kScale));
    m.Rotate(float(kAngle));
    const bool linear = state.range(0) != 0;
    for (auto _ : state)
        dest->BlitTransformed(src.get(), kTarget / 2.0f, kTarget / 2.0f, m, Rect(0, 0, kTarget, kTarget),
                              Color::White, 0, Rect(0, 0, kPicture, kPicture), linear);
    benchmark::DoNotOptimize(dest->mBits);
}

void PixmanRotateScale(benchmark::State& state)
{
    PixmanPicture src(Premultiplied(MakePicture(kPicture, kPicture, true)), kPicture, kPicture);
    PixmanPicture dest(std::vector<uint32_t>(size_t(kTarget) * kTarget, 0xFF204060), kTarget, kTarget);
    // Same mapping as ours: rotate and scale about the picture's centre, centre at the
    // target's centre.
    double c = std::cos(kAngle) * kScale, s = std::sin(kAngle) * kScale;
    double half = kPicture / 2.0;
    pixman_transform_t t = ToPixman(c, s, -s, c, kTarget / 2.0 - (c * half + s * half), kTarget / 2.0 - (-s * half + c * half));
    pixman_image_set_transform(src.image, &t);
    pixman_image_set_filter(src.image, state.range(0) ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kTarget, kTarget);
    benchmark::DoNotOptimize(dest.pixels.data());
}

// -- 10,000 small textured triangles: 5,000 turned 16 x 16 quads over a 1024 x 768 target --

constexpr int kQuads = 5000;
constexpr int kQuadSize = 16;

struct QuadPlacement {
    float x, y, angle;
};

std::vector<QuadPlacement> Placements()
{
    std::mt19937 rng(4357);
    std::uniform_real_distribution<float> px(16, 1008), py(16, 752), pa(0, 6.28f);
    std::vector<QuadPlacement> out(kQuads);
    for (QuadPlacement& q : out)
        q = {px(rng), py(rng), pa(rng)};
    return out;
}

void OursTriangles(benchmark::State& state)
{
    auto src = MakeImage(MakePicture(kPicture, kPicture, true), kPicture, kPicture);
    auto dest = MakeImage(std::vector<uint32_t>(1024 * 768, 0xFF204060), 1024, 768);
    std::vector<RasterVertex> vertices;
    for (const QuadPlacement& q : Placements()) {
        float c = std::cos(q.angle) * kQuadSize / 2, s = std::sin(q.angle) * kQuadSize / 2;
        RasterVertex corner[4];
        const float cu[4] = {0, 1, 0, 1}, cv[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            float ox = cu[i] * 2 - 1, oy = cv[i] * 2 - 1;
            corner[i] = {q.x + ox * c - oy * s, q.y + ox * s + oy * c, 0.25f + cu[i] * 0.0625f, 0.25f + cv[i] * 0.0625f,
                         0};
        }
        for (int i : {0, 1, 2, 1, 3, 2})
            vertices.push_back(corner[i]);
    }
    const bool linear = state.range(0) != 0;
    for (auto _ : state)
        dest->BlitTexturedTriangles(src.get(), vertices.data(), int(vertices.size() / 3), Rect(0, 0, 1024, 768),
                                    Color::White, 0, 0, 0, linear);
    benchmark::DoNotOptimize(dest->mBits);
}

void PixmanTriangles(benchmark::State& state)
{
    PixmanPicture src(Premultiplied(MakePicture(kPicture, kPicture, true)), kPicture, kPicture);
    PixmanPicture dest(std::vector<uint32_t>(1024 * 768, 0xFF204060), 1024, 768);
    pixman_image_set_filter(src.image, state.range(0) ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    std::vector<pixman_transform_t> transforms;
    const std::vector<QuadPlacement> placements = Placements();
    for (const QuadPlacement& q : placements) {
        double c = std::cos(q.angle), s = std::sin(q.angle);
        // The 16 x 16 texels at (64, 64) turned about their centre onto (q.x, q.y).
        double tx = q.x - (c * 72 - s * 72), ty = q.y - (s * 72 + c * 72);
        transforms.push_back(ToPixman(c, -s, s, c, tx, ty));
    }
    for (auto _ : state) {
        for (size_t i = 0; i < placements.size(); ++i) {
            pixman_image_set_transform(src.image, &transforms[i]);
            int x = int(placements[i].x) - 12, y = int(placements[i].y) - 12;
            pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, x, y, 0, 0, x, y, 24, 24);
        }
    }
    benchmark::DoNotOptimize(dest.pixels.data());
}

// -- A 1024 x 768 picture shrunk to 256 x 192 --

void OursShrink(benchmark::State& state)
{
    auto src = MakeImage(MakePicture(1024, 768, false), 1024, 768);
    auto dest = MakeImage(std::vector<uint32_t>(256 * 192, 0xFF204060), 256, 192);
    for (auto _ : state)
        dest->BlitStretched(src.get(), Rect(0, 0, 256, 192), Rect(0, 0, 1024, 768), Rect(0, 0, 256, 192),
                            Color::White, 0, state.range(0) == 0);
    benchmark::DoNotOptimize(dest->mBits);
}

void PixmanShrink(benchmark::State& state)
{
    PixmanPicture src(Premultiplied(MakePicture(1024, 768, false)), 1024, 768);
    PixmanPicture dest(std::vector<uint32_t>(256 * 192, 0xFF204060), 256, 192);
    pixman_transform_t t = ToPixman(0.25, 0, 0, 0.25, 0, 0);
    pixman_image_set_transform(src.image, &t);
    pixman_image_set_filter(src.image, state.range(0) ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, 256, 192);
    benchmark::DoNotOptimize(dest.pixels.data());
}

// Arg 1 is the filtered form, 0 the nearest one (for the shrink: area filter vs nearest).
BENCHMARK(OursRotateScale)->Arg(1)->Arg(0);
BENCHMARK(PixmanRotateScale)->Arg(1)->Arg(0);
BENCHMARK(OursTriangles)->Arg(1)->Arg(0);
BENCHMARK(PixmanTriangles)->Arg(1)->Arg(0);
BENCHMARK(OursShrink)->Arg(1)->Arg(0);
BENCHMARK(PixmanShrink)->Arg(1)->Arg(0);

// Collects each run's time per iteration so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\npixman time / our time (above 1.0: faster than pixman)\n");
        for (const char* name : {"RotateScale", "Triangles", "Shrink"}) {
            for (const char* arg : {"/1", "/0"}) {
                auto ours = times.find(std::string("Ours") + name + arg);
                auto theirs = times.find(std::string("Pixman") + name + arg);
                if (ours != times.end() && theirs != times.end())
                    std::printf("  %-12s %s  %.2fx\n", name, arg[1] == '1' ? "filtered" : "nearest ",
                                theirs->second / ours->second);
            }
        }
    }

    std::map<std::string, double> times;
};

} // namespace
} // namespace Mivo

int main(int argc, char** argv)
{
    Mivo::InitRasterizerTable();
    benchmark::Initialize(&argc, argv);
    Mivo::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
