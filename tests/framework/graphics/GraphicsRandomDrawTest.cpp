// Tens of thousands of random drawing operations through the drawing context: rectangles of
// any size (negative ones included; filled and outlined ones and clips also near the int
// limits), colours outside 0..255, plain, stretched, mirrored, rotated, sub-pixel, matrix
// and plane-transform draws, frames, cels, lines, polygons and textured triangles, under
// random clips, translations, tints and draw modes, onto memory images and surface images in
// 32-bit and 16-bit screens. Every operation must leave each pixel outside the context's clip
// as it was (the antialiased line alone may touch its neighbour pixels); built with the
// sanitizers, none may touch memory outside a picture. Rectangles of a size near the int
// limits must also draw what of them lies inside the clip, and nothing else.
//
// The seed is printed; MIVO_DRAW_SEED=<number> runs one again.

#include "framework/common/Matrix3x3.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/DDImage.h"
#include "framework/raster/Rasterizer.h"
#include "tests/framework/images/DDImageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using platform::PixelFormat;

constexpr int kDestWidth = 48;
constexpr int kDestHeight = 40;
constexpr int kOperationsPerDestination = 4500; // 4 destinations x 2 screens: 36 000 in all
constexpr int kLimitRectsPerDestination = 1000;

uint32_t SeedFromEnvironment()
{
    if (const char* text = std::getenv("MIVO_DRAW_SEED"))
        return uint32_t(std::strtoul(text, nullptr, 10));
    return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

class Dice {
public:
    explicit Dice(uint32_t seed) : mEngine(seed) {}
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mEngine); }
    float Float(float low, float high) { return std::uniform_real_distribution<float>(low, high)(mEngine); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    uint32_t Word() { return uint32_t(mEngine()); }
    // Channels mostly in range, now and then far outside it.
    Color AnyColor()
    {
        auto channel = [this] { return Chance(80) ? Int(0, 255) : Int(-300, 600); };
        return Color(channel(), channel(), channel(), Chance(30) ? 255 : channel());
    }
    Rect AnyRect() { return Rect(Int(-40, 70), Int(-40, 60), Int(-30, 90), Int(-30, 80)); }
    // As AnyRect, now and then with a size near the int limits: its far edge lies past them.
    Rect RectOfAnySize()
    {
        auto size = [this](int low, int high) {
            if (!Chance(10))
                return Int(low, high);
            return Chance(50) ? std::numeric_limits<int>::max() - Int(0, 2) : std::numeric_limits<int>::min() + Int(0, 2);
        };
        return Rect(Int(-40, 70), Int(-40, 60), size(-30, 90), size(-30, 80));
    }
    // Mostly a clip that leaves something to draw into, now and then an empty or odd one.
    Rect ClipRect() { return Chance(80) ? Rect(Int(-10, 30), Int(-10, 25), Int(5, 60), Int(5, 50)) : RectOfAnySize(); }
    Rect SourceRect(const Image* image)
    {
        return Rect(Int(-4, image->GetWidth()), Int(-4, image->GetHeight()), Int(-3, image->GetWidth() + 4),
                    Int(-3, image->GetHeight() + 4));
    }

private:
    std::mt19937 mEngine;
};

// One operation: draws with `g` and answers whether it is held to the clip strictly.
using Operation = std::function<bool(Graphics& g, Image* source, Dice& dice)>;

std::vector<Operation> Operations()
{
    return {
        [](Graphics& g, Image*, Dice& d) { return g.FillRect(d.RectOfAnySize()), true; },
        [](Graphics& g, Image*, Dice& d) { return g.DrawRect(d.RectOfAnySize()), true; },
        [](Graphics& g, Image*, Dice& d) {
            g.DrawLine(d.Int(-60, 110), d.Int(-60, 100), d.Int(-60, 110), d.Int(-60, 100));
            return true;
        },
        // The antialiased line's neighbour pixels may step one past the clip.
        [](Graphics& g, Image*, Dice& d) {
            g.DrawSmoothLine(d.Int(-60, 110), d.Int(-60, 100), d.Int(-60, 110), d.Int(-60, 100));
            return false;
        },
        [](Graphics& g, Image*, Dice& d) {
            std::vector<Point> points(size_t(d.Int(0, 7)));
            for (Point& p : points)
                p = Point(d.Int(-30, 80), d.Int(-30, 70));
            g.FillPolygon(points.data(), int(points.size()), d.Chance(50));
            return true;
        },
        [](Graphics& g, Image* s, Dice& d) { return g.DrawImage(s, d.Int(-30, 60), d.Int(-30, 50)), true; },
        [](Graphics& g, Image* s, Dice& d) {
            return g.DrawImageFlipped(s, d.Int(-30, 60), d.Int(-30, 50), d.SourceRect(s), d.Chance(50)), true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            return g.DrawImageFlipped(s, d.AnyRect(), d.SourceRect(s), d.Chance(50)), true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            return g.DrawImageSubpixel(s, d.Float(-30, 60), d.Float(-30, 50), d.SourceRect(s)), true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            const Rect src = d.SourceRect(s);
            g.DrawImageRotatedSubpixel(s, d.Float(-30, 60), d.Float(-30, 50), d.Float(-7, 7), d.Float(-10, 20),
                                       d.Float(-10, 20), d.Chance(50) ? &src : nullptr);
            return true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            Matrix3x3 m;
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 3; ++column)
                    m.m[row][column] = column < 2 ? d.Float(-3, 3) : d.Float(-20, 20);
            g.DrawImageWithMatrix(s, m, d.SourceRect(s), d.Float(-30, 60), d.Float(-30, 50));
            return true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            PlaneTransform t;
            for (int step = d.Int(0, 3); step > 0; --step) {
                switch (d.Int(0, 2)) {
                case 0: t.Translate(d.Float(-20, 20), d.Float(-20, 20)); break;
                case 1: t.Rotate(d.Float(-4, 4)); break;
                default: t.Scale(d.Chance(20) ? -1.0f : d.Float(-3, 3), d.Chance(20) ? 1.0f : d.Float(-3, 3)); break;
                }
            }
            if (d.Chance(50))
                g.DrawImageTransformed(s, t, d.SourceRect(s), d.Float(-30, 60), d.Float(-30, 50));
            else
                g.DrawImageTransformedSubpixel(s, t, d.SourceRect(s), d.Float(-30, 60), d.Float(-30, 50));
            return true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            s->mColumns = d.Int(-1, 4);
            s->mRows = d.Int(-1, 3);
            g.DrawImageCell(s, d.AnyRect(), d.Int(-1, 4), d.Int(-1, 3));
            g.DrawImageCell(s, d.Int(-20, 50), d.Int(-20, 40), d.Int(-1, 4), d.Int(-1, 3));
            s->mColumns = s->mRows = 1;
            return true;
        },
        [](Graphics& g, Image* s, Dice& d) {
            if (s->GetWidth() >= 3 && s->GetHeight() >= 3)
                g.DrawImageFrame(d.AnyRect(), s);
            return true;
        },
        // Triangles have no context operation: the image gets the context's clip, as the
        // renderer's callers give it.
        [](Graphics& g, Image* s, Dice& d) {
            RasterVertex vertices[6];
            for (RasterVertex& v : vertices)
                v = {d.Float(-30, 80), d.Float(-30, 70), d.Float(-0.5f, 1.5f), d.Float(-0.5f, 1.5f),
                     d.Chance(50) ? 0u : d.Word()};
            g.mDestImage->BlitTexturedTriangles(s, vertices, d.Int(0, 2), g.GetClipRect(), g.GetColor().Clamped(),
                                                g.GetDrawMode(), d.Float(-5, 5), d.Float(-5, 5), d.Chance(50));
            return true;
        },
    };
}

// Random state changes between operations: colour, mode, flags, translation and clip.
void ShakeState(Graphics& g, Dice& d)
{
    g.SetColor(d.AnyColor());
    g.SetDrawMode(d.Chance(70) ? DRAWMODE_NORMAL : DRAWMODE_ADDITIVE);
    g.SetTintImages(d.Chance(50));
    g.SetCoarseStretch(d.Chance(50));
    g.SetSmoothFiltering(d.Chance(50));
    if (d.Chance(20)) {
        g.mTransX = d.Chance(50) ? 0.0f : d.Float(-25, 25);
        g.mTransY = d.Chance(50) ? 0.0f : d.Float(-25, 25);
    }
    if (d.Chance(25))
        g.ClearClipRect();
    if (d.Chance(25))
        g.SetClipRect(d.ClipRect());
    if (d.Chance(10))
        g.ClipRect(d.ClipRect());
}

std::vector<uint32_t> RandomPixels(Dice& d, int count, uint32_t alphaMask)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    for (uint32_t& p : pixels)
        p = d.Word() & alphaMask;
    return pixels;
}

class GraphicsRandomDrawTest : public test::SurfaceImageTest {
protected:
    // Pictures of every kind: partial alpha, palettized, opaque on a surface, keyed
    // transparency, one pixel and none.
    void MakeSources(Dice& d)
    {
        mSources.clear();
        auto memory = [&](std::vector<uint32_t> pixels, int w, int h) {
            auto image = std::make_unique<MemoryImage>();
            image->SetPixels(pixels.data(), w, h, true);
            mSources.push_back(image.get());
            mOwned.push_back(std::move(image));
            return mSources.back();
        };
        memory(RandomPixels(d, 7 * 5, 0xFFFFFFFF), 7, 5);
        auto* palette = static_cast<MemoryImage*>(memory(std::vector<uint32_t>(16 * 12, 0x80FF8000), 16, 12));
        for (int i = 0; i < 16 * 12; i += 5)
            palette->GetPixels()[i] = 0xFF0040FFu;
        palette->MarkPixelsChanged();
        palette->ConvertToPalette();
        memory({0xC0123456}, 1, 1);
        memory({}, 0, 0);
        DDImage* opaque = MakeImage(RandomPixels(d, 9 * 9, 0xFFFFFFFF), 9, 9);
        for (int i = 0; i < 81; ++i)
            opaque->GetPixels()[i] |= 0xFF000000;
        opaque->MarkPixelsChanged();
        opaque->CreateSurfaceFromPixels();
        mSources.push_back(opaque);
        std::vector<uint32_t> keyed = RandomPixels(d, 6 * 4, 0xFFFFFFFF);
        for (size_t i = 0; i < keyed.size(); ++i)
            keyed[i] = i % 3 ? keyed[i] | 0xFF000000 : 0;
        mSources.push_back(MakeImage(keyed, 6, 4));
    }

    // A destination of each kind, filled at random.
    Image* MakeDestination(int kind, Dice& d)
    {
        const int count = kDestWidth * kDestHeight;
        if (kind == 2) {
            // Opaque: it lives on a surface, made at once so that the pictures compared are
            // all in the surface's format.
            std::vector<uint32_t> pixels = RandomPixels(d, count, 0xFFFFFFFF);
            for (uint32_t& p : pixels)
                p |= 0xFF000000;
            DDImage* image = MakeImage(pixels, kDestWidth, kDestHeight);
            EXPECT_TRUE(image->CreateSurfaceFromPixels());
            image->DropMemoryCopies();
            return image;
        }
        if (kind == 3) {
            // Partial alpha, held so for good: it can never have a surface.
            DDImage* image = MakeImage(RandomPixels(d, count, 0x7FFFFFFF), kDestWidth, kDestHeight);
            image->ForceAlphaFlags(true, true);
            return image;
        }
        auto image = std::make_unique<MemoryImage>();
        const std::vector<uint32_t> pixels = RandomPixels(d, count, 0xFFFFFFFF);
        image->SetPixels(pixels.data(), kDestWidth, kDestHeight, true);
        if (kind == 1)
            image->ForceAlphaFlags(false, false);
        mOwned.push_back(std::move(image));
        return mOwned.back().get();
    }

    static std::vector<uint32_t> Snapshot(Image* image)
    {
        uint32_t* pixels = static_cast<MemoryImage*>(image)->GetPixels();
        return pixels ? std::vector<uint32_t>(pixels, pixels + kDestWidth * kDestHeight) : std::vector<uint32_t>();
    }

    // The first pixel outside `clip` that changed, or an empty text.
    static std::string ChangeOutside(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                                     const Rect& clip)
    {
        for (int y = 0; y < kDestHeight; ++y)
            for (int x = 0; x < kDestWidth; ++x) {
                const bool inside = x >= clip.mX && y >= clip.mY && x < clip.mX + clip.mWidth &&
                                    y < clip.mY + clip.mHeight;
                const size_t i = size_t(y * kDestWidth + x);
                if (!inside && before[i] != after[i])
                    return "pixel " + std::to_string(x) + ", " + std::to_string(y);
            }
        return "";
    }

    void Run(uint32_t seed, const PixelFormat& format, const char* screen)
    {
        // The surface images of a run belong to its display, which the next run replaces.
        mImages.clear();
        UseFormat(format);
        Dice d(seed);
        MakeSources(d);
        const std::vector<Operation> operations = Operations();
        for (int kind = 0; kind < 4; ++kind) {
            Image* dest = MakeDestination(kind, d);
            Graphics g(dest);
            for (int n = 0; n < kOperationsPerDestination; ++n) {
                ShakeState(g, d);
                const size_t which = size_t(d.Int(0, int(operations.size()) - 1));
                Image* source = mSources[size_t(d.Int(0, int(mSources.size()) - 1))];
                const std::vector<uint32_t> before = Snapshot(dest);
                const Rect clip = g.GetClipRect();
                const bool strict = operations[which](g, source, d);
                ASSERT_EQ(g.GetClipRect(), clip);
                if (!strict)
                    continue;
                const std::vector<uint32_t> after = Snapshot(dest);
                mChanged += after != before;
                const std::string changed = ChangeOutside(before, after, clip);
                ASSERT_EQ(changed, "") << screen << " screen, destination kind " << kind << ", operation "
                                       << which << " (number " << n << "), clip (" << clip.mX << ", " << clip.mY
                                       << ", " << clip.mWidth << ", " << clip.mHeight << "); seed " << seed;
            }
        }
    }

    // Filled and outlined rectangles with one size or both near the int limits, in an opaque
    // colour of full or empty channels: inside the clip, exactly the pixels the rectangle
    // covers (an outline: its four one-pixel edges, each translated on its own) take the
    // colour, and every other pixel keeps its value.
    void DrawNearTheLimits(uint32_t seed, const PixelFormat& format, const char* screen)
    {
        mImages.clear();
        UseFormat(format);
        Dice d(seed);
        // Mostly positive: a negative size leaves an outline only its edges across.
        auto huge = [&d] {
            return d.Chance(70) ? std::numeric_limits<int>::max() - d.Int(0, 2)
                                : std::numeric_limits<int>::min() + d.Int(0, 2);
        };
        for (int kind = 0; kind < 4; ++kind) {
            Image* dest = MakeDestination(kind, d);
            Graphics g(dest);
            g.SetDrawMode(DRAWMODE_NORMAL);
            for (int n = 0; n < kLimitRectsPerDestination; ++n) {
                const uint32_t rgb = (d.Chance(50) ? 0xFF0000u : 0) | (d.Chance(50) ? 0xFF00u : 0) |
                                     (d.Chance(50) ? 0xFFu : 0);
                g.SetColor(Color(int(0xFF000000u | rgb)));
                // Quarter pixels add exactly in floats, so the truncation below is the context's.
                g.mTransX = float(d.Int(-40, 40)) / 4;
                g.mTransY = float(d.Int(-40, 40)) / 4;
                g.SetClipRect(d.ClipRect());
                Rect rect(d.Int(-40, 70), d.Int(-40, 60), huge(), huge());
                if (d.Chance(60))
                    (d.Chance(50) ? rect.mWidth : rect.mHeight) = d.Int(-30, 80);
                const bool filled = d.Chance(50);
                const std::vector<uint32_t> before = Snapshot(dest);
                const Rect clip = g.GetClipRect();
                filled ? g.FillRect(rect) : g.DrawRect(rect);
                const std::vector<uint32_t> after = Snapshot(dest);
                int drawn = 0;
                const std::string wrong = CheckCovered(before, after, Covered(g, rect, filled), clip, rgb, drawn);
                mShowing += drawn > 0;
                ASSERT_EQ(wrong, "") << screen << " screen, destination kind " << kind << ", "
                                     << (filled ? "filled" : "outlined") << " rect (" << rect.mX << ", " << rect.mY
                                     << ", " << rect.mWidth << ", " << rect.mHeight << "), translation ("
                                     << g.mTransX << ", " << g.mTransY << "), clip (" << clip.mX << ", " << clip.mY
                                     << ", " << clip.mWidth << ", " << clip.mHeight << "); seed " << seed;
            }
        }
    }

    // A rectangle in destination pixels, edges in 64 bits: x, y, width, height.
    struct WideArea {
        long long x, y, width, height;
        bool Holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };

    // What a fill, or the outline's four fills, cover: (x, y, w, h) is filled at the point
    // translated and truncated towards zero, with the size as it is.
    static std::vector<WideArea> Covered(const Graphics& g, const Rect& r, bool filled)
    {
        const auto at = [&g](long long x, long long y, long long w, long long h) {
            return WideArea{static_cast<long long>(double(x) + g.mTransX),
                            static_cast<long long>(double(y) + g.mTransY), w, h};
        };
        const long long x = r.mX, y = r.mY, w = r.mWidth, h = r.mHeight;
        if (filled)
            return {at(x, y, w, h)};
        return {at(x, y, w + 1, 1), at(x, y + h, w + 1, 1), at(x, y + 1, 1, h - 1), at(x + w, y + 1, 1, h - 1)};
    }

    // The first pixel that is not as it should be, or an empty text.
    // `drawn` counts the pixels that should be drawn.
    static std::string CheckCovered(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                                    const std::vector<WideArea>& covered, const Rect& clip, uint32_t rgb, int& drawn)
    {
        for (int y = 0; y < kDestHeight; ++y)
            for (int x = 0; x < kDestWidth; ++x) {
                const size_t i = size_t(y * kDestWidth + x);
                const bool inClip = x >= clip.mX && y >= clip.mY && x < clip.mX + clip.mWidth &&
                                    y < clip.mY + clip.mHeight;
                bool covers = false;
                for (const WideArea& area : covered)
                    covers = covers || (inClip && area.Holds(x, y));
                drawn += covers;
                // A 16-bit screen reads a full channel back a little below 0xFF.
                const bool right = covers ? Tone(after[i]) == rgb : after[i] == before[i];
                if (!right)
                    return "pixel " + std::to_string(x) + ", " + std::to_string(y) +
                           (covers ? " is not drawn" : " changed");
            }
        return "";
    }

    static uint32_t Tone(uint32_t pixel)
    {
        uint32_t tone = 0;
        for (const int shift : {16, 8, 0})
            tone |= ((pixel >> shift & 0xFF) >= 0x80 ? 0xFFu : 0u) << shift;
        return tone;
    }

    std::vector<Image*> mSources;
    std::vector<std::unique_ptr<MemoryImage>> mOwned;
    int mChanged = 0; // operations that changed some pixel
    int mShowing = 0; // near-limit rectangles with something inside the clip
};

TEST_F(GraphicsRandomDrawTest, NothingIsDrawnOutsideTheClip)
{
    const uint32_t seed = SeedFromEnvironment();
    std::printf("random drawing seed %u (MIVO_DRAW_SEED=%u runs it again)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    Run(seed, PixelFormat::Rgb888(), "32-bit");
    Run(seed + 1, PixelFormat::Rgb565(), "16-bit");
    std::printf("%d operations changed pixels\n", mChanged);
}

TEST_F(GraphicsRandomDrawTest, RectanglesNearTheIntLimitsDrawWhatOfThemIsInTheClip)
{
    const uint32_t seed = SeedFromEnvironment();
    std::printf("random drawing seed %u (MIVO_DRAW_SEED=%u runs it again)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    DrawNearTheLimits(seed, PixelFormat::Rgb888(), "32-bit");
    DrawNearTheLimits(seed + 1, PixelFormat::Rgb565(), "16-bit");
    // Enough of them reach into the clip that drawing nothing cannot pass.
    std::printf("%d of the rectangles reached into the clip\n", mShowing);
    EXPECT_GT(mShowing, 2 * 4 * kLimitRectsPerDestination / 10);
}

} // namespace
} // namespace Mivo
