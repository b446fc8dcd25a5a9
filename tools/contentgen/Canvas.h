#pragma once
// The painter of the content generator: anti-aliased shapes given as signed distance
// functions, filled with solid colours or gradients, soft shadows and glows from blurred
// coverage masks, on a floating-point RGBA picture. Finished pictures become `MemoryImage`s
// that the framework's `Graphics` composes further (Pictures.h).
//
// Everything is deterministic: no clock, no random draw; noise comes from a hash of the
// pixel position. Single-threaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Mivo {
class MemoryImage;
}

namespace Mivo::ContentGen {

// A straight (not premultiplied) colour, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha 0..1.
Rgba Hex(uint32_t rgb, float alpha = 1.0f);
// a + (b - a) x t for every channel.
Rgba Mix(const Rgba& a, const Rgba& b, float t);
// Towards white or black by `amount` (0..1), alpha kept.
Rgba Lighter(const Rgba& c, float amount);
Rgba Darker(const Rgba& c, float amount);
Rgba WithAlpha(const Rgba& c, float alpha);

// A region as a signed distance in pixels (negative inside) with a bounding box outside of
// which it is empty.
struct Shape {
    std::function<float(float, float)> distance;
    float left = 0, top = 0, right = 0, bottom = 0;
};

Shape RoundRect(float x, float y, float w, float h, float radius);
Shape Circle(float cx, float cy, float r);
// An axis-aligned ellipse (distance approximated; exact on the axes).
Shape Ellipse(float cx, float cy, float rx, float ry);
// A line segment thickened by `radius` (round ends).
Shape Capsule(float x1, float y1, float x2, float y2, float radius);
// A closed polygon of (x, y) pairs, either winding.
Shape Polygon(const std::vector<float>& points);
// A star of `points` tips between two radii, the first tip at `angle` radians (0 = up).
Shape Star(float cx, float cy, float outer, float inner, int points, float angle);
Shape Union(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
// The shape grown (positive) or shrunk (negative) by `amount` pixels.
Shape Grow(const Shape& s, float amount);
// The outline band of a shape, `width` pixels wide and centred on its edge.
Shape Ring(const Shape& s, float width);
Shape Translate(const Shape& s, float dx, float dy);

// A colour for every point.
using Paint = std::function<Rgba(float, float)>;
Paint Solid(const Rgba& c);
// From `c0` at y0 to `c1` at y1, clamped outside.
Paint VerticalGradient(float y0, const Rgba& c0, float y1, const Rgba& c1);
Paint HorizontalGradient(float x0, const Rgba& c0, float x1, const Rgba& c1);
// From `inner` at the centre to `outer` at radius r, clamped outside.
Paint RadialGradient(float cx, float cy, float r, const Rgba& inner, const Rgba& outer);
// Smooth value noise in 0..1 at a scale of `cell` pixels; the same seed gives the same field.
float Noise(float x, float y, float cell, uint32_t seed);

// Coverage values 0..1.
class Mask {
public:
    Mask(int width, int height);
    static Mask Of(const Shape& shape, int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    float At(int x, int y) const;
    float& Ref(int x, int y) { return mValues[size_t(y) * mWidth + x]; }
    std::vector<float>& Values() { return mValues; }
    // Three box passes of about `radius` pixels each way: close to a Gaussian.
    void Blur(float radius);
    void Grow(int radius);
    // The mask moved by whole pixels, emptied where nothing comes in.
    Mask Shifted(int dx, int dy) const;
    // Every value times the other mask's (both the same size).
    void MultiplyBy(const Mask& other);

private:
    int mWidth;
    int mHeight;
    std::vector<float> mValues;
};

class Canvas {
public:
    Canvas(int width, int height, const Rgba& background = Rgba());

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Paints over the picture where the shape covers it ("source over").
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Mask& mask, const Paint& paint, float opacity = 1.0f, int dx = 0, int dy = 0);
    // A soft shadow of the shape: moved, blurred and painted in `color`.
    void Shadow(const Shape& shape, float dx, float dy, float blur, const Rgba& color);
    // Another canvas painted over this one with its top-left corner at (x, y).
    void Draw(const Canvas& other, int x, int y, float opacity = 1.0f);
    // Adds light inside the shape: white from the top fading out at `depth` of its height.
    void Gloss(const Shape& shape, float opacity);

    Rgba Get(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }
    void Set(int x, int y, const Rgba& c) { mPixels[size_t(y) * mWidth + x] = c; }

    // The picture as 0xAARRGGBB words, rounded.
    std::vector<uint32_t> Pixels() const;
    std::unique_ptr<MemoryImage> ToImage() const;
    // A canvas of a memory image's pixels.
    static Canvas FromImage(MemoryImage& image);

private:
    void Blend(int x, int y, const Rgba& c, float coverage);

    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};

} // namespace Mivo::ContentGen
