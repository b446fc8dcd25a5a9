// Shapes, paints, masks and the floating-point picture of the content generator.

#include "tools/contentgen/Canvas.h"

#include "framework/images/MemoryImage.h"
#include "tools/fontgen/GlyphSheet.h"

#include <algorithm>
#include <cmath>

namespace Mivo::ContentGen {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

Shape Bounded(std::function<float(float, float)> distance, float left, float top, float right, float bottom)
{
    return Shape{std::move(distance), left, top, right, bottom};
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    float vx = bx - ax, vy = by - ay;
    float lengthSquared = vx * vx + vy * vy;
    float t = lengthSquared > 0 ? Clamp01(((px - ax) * vx + (py - ay) * vy) / lengthSquared) : 0.0f;
    return Length(px - ax - vx * t, py - ay - vy * t);
}

uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// One box pass of half-width `k` along rows (step 1) or columns (step = width).
void BoxPass(std::vector<float>& values, int count, int length, int stride, int step, int k)
{
    std::vector<float> line(static_cast<size_t>(length));
    const float scale = 1.0f / float(2 * k + 1);
    for (int i = 0; i < count; ++i) {
        float* start = values.data() + size_t(i) * stride;
        for (int j = 0; j < length; ++j)
            line[size_t(j)] = start[size_t(j) * step];
        float sum = 0;
        for (int j = -k; j <= k; ++j)
            sum += j >= 0 && j < length ? line[size_t(j)] : 0.0f;
        for (int j = 0; j < length; ++j) {
            start[size_t(j) * step] = sum * scale;
            int out = j - k, in = j + k + 1;
            sum += (in < length ? line[size_t(in)] : 0.0f) - (out >= 0 ? line[size_t(out)] : 0.0f);
        }
    }
}

} // namespace

Rgba Hex(uint32_t rgb, float alpha)
{
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighter(const Rgba& c, float amount) { return WithAlpha(Mix(c, Rgba{1, 1, 1, 1}, amount), c.a); }
Rgba Darker(const Rgba& c, float amount) { return WithAlpha(Mix(c, Rgba{0, 0, 0, 1}, amount), c.a); }
Rgba WithAlpha(const Rgba& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Shape RoundRect(float x, float y, float w, float h, float radius)
{
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return Bounded(
        [=](float px, float py) {
            float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
            return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        x - 1, y - 1, x + w + 1, y + h + 1);
}

Shape Circle(float cx, float cy, float r)
{
    return Bounded([=](float px, float py) { return Length(px - cx, py - cy) - r; }, cx - r - 1, cy - r - 1,
                   cx + r + 1, cy + r + 1);
}

Shape Ellipse(float cx, float cy, float rx, float ry)
{
    return Bounded(
        [=](float px, float py) { return (Length((px - cx) / rx, (py - cy) / ry) - 1) * std::min(rx, ry); },
        cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1);
}

Shape Capsule(float x1, float y1, float x2, float y2, float radius)
{
    return Bounded([=](float px, float py) { return SegmentDistance(px, py, x1, y1, x2, y2) - radius; },
                   std::min(x1, x2) - radius - 1, std::min(y1, y2) - radius - 1, std::max(x1, x2) + radius + 1,
                   std::max(y1, y2) + radius + 1);
}

Shape Polygon(const std::vector<float>& points)
{
    float left = points[0], right = points[0], top = points[1], bottom = points[1];
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        left = std::min(left, points[i]);
        right = std::max(right, points[i]);
        top = std::min(top, points[i + 1]);
        bottom = std::max(bottom, points[i + 1]);
    }
    return Bounded(
        [points](float px, float py) {
            const size_t n = points.size() / 2;
            float best = 1e30f;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                float ax = points[2 * j], ay = points[2 * j + 1], bx = points[2 * i], by = points[2 * i + 1];
                best = std::min(best, SegmentDistance(px, py, ax, ay, bx, by));
                if ((by > py) != (ay > py) && px < (ax - bx) * (py - by) / (ay - by) + bx)
                    inside = !inside;
            }
            return inside ? -best : best;
        },
        left - 1, top - 1, right + 1, bottom + 1);
}

Shape Star(float cx, float cy, float outer, float inner, int points, float angle)
{
    std::vector<float> corners;
    for (int i = 0; i < 2 * points; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = angle + float(i) * 3.14159265f / float(points);
        corners.push_back(cx + r * std::sin(a));
        corners.push_back(cy - r * std::cos(a));
    }
    return Polygon(corners);
}

Shape Union(const Shape& a, const Shape& b)
{
    return Bounded([a, b](float x, float y) { return std::min(a.distance(x, y), b.distance(x, y)); },
                   std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom));
}

Shape Intersect(const Shape& a, const Shape& b)
{
    return Bounded([a, b](float x, float y) { return std::max(a.distance(x, y), b.distance(x, y)); },
                   std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom));
}

Shape Subtract(const Shape& a, const Shape& b)
{
    return Bounded([a, b](float x, float y) { return std::max(a.distance(x, y), -b.distance(x, y)); }, a.left, a.top,
                   a.right, a.bottom);
}

Shape Grow(const Shape& s, float amount)
{
    float margin = std::max(amount, 0.0f);
    return Bounded([s, amount](float x, float y) { return s.distance(x, y) - amount; }, s.left - margin,
                   s.top - margin, s.right + margin, s.bottom + margin);
}

Shape Ring(const Shape& s, float width)
{
    return Bounded([s, width](float x, float y) { return std::abs(s.distance(x, y)) - width / 2; },
                   s.left - width, s.top - width, s.right + width, s.bottom + width);
}

Shape Translate(const Shape& s, float dx, float dy)
{
    return Bounded([s, dx, dy](float x, float y) { return s.distance(x - dx, y - dy); }, s.left + dx, s.top + dy,
                   s.right + dx, s.bottom + dy);
}

Paint Solid(const Rgba& c)
{
    return [c](float, float) { return c; };
}

Paint VerticalGradient(float y0, const Rgba& c0, float y1, const Rgba& c1)
{
    return [=](float, float y) { return Mix(c0, c1, Clamp01((y - y0) / (y1 - y0))); };
}

Paint HorizontalGradient(float x0, const Rgba& c0, float x1, const Rgba& c1)
{
    return [=](float x, float) { return Mix(c0, c1, Clamp01((x - x0) / (x1 - x0))); };
}

Paint RadialGradient(float cx, float cy, float r, const Rgba& inner, const Rgba& outer)
{
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(Length(x - cx, y - cy) / r)); };
}

float Noise(float x, float y, float cell, uint32_t seed)
{
    float fx = x / cell, fy = y / cell;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = Smooth(fx - float(ix)), ty = Smooth(fy - float(iy));
    auto corner = [&](int dx, int dy) { return float(Hash(ix + dx, iy + dy, seed) & 0xFFFF) / 65535.0f; };
    float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

// -- Masks --

Mask::Mask(int width, int height) : mWidth(width), mHeight(height), mValues(size_t(width) * size_t(height), 0.0f) {}

Mask Mask::Of(const Shape& shape, int width, int height)
{
    Mask mask(width, height);
    int x0 = std::max(0, int(std::floor(shape.left))), x1 = std::min(width, int(std::ceil(shape.right)));
    int y0 = std::max(0, int(std::floor(shape.top))), y1 = std::min(height, int(std::ceil(shape.bottom)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            mask.Ref(x, y) = Clamp01(0.5f - shape.distance(float(x) + 0.5f, float(y) + 0.5f));
    return mask;
}

float Mask::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0.0f;
    return mValues[size_t(y) * mWidth + x];
}

void Mask::Blur(float radius)
{
    int k = std::max(1, int(std::lround(radius / 1.7f)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(mValues, mHeight, mWidth, mWidth, 1, k);
        BoxPass(mValues, mWidth, mHeight, 1, mWidth, k);
    }
}

void Mask::Grow(int radius) { FontGen::GrowCoverage(mValues, mWidth, mHeight, radius); }

Mask Mask::Shifted(int dx, int dy) const
{
    Mask moved(mWidth, mHeight);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            moved.Ref(x, y) = At(x - dx, y - dy);
    return moved;
}

void Mask::MultiplyBy(const Mask& other)
{
    for (size_t i = 0; i < mValues.size(); ++i)
        mValues[i] *= other.mValues[i];
}

// -- Canvas --

Canvas::Canvas(int width, int height, const Rgba& background)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * size_t(height), background)
{
}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage)
{
    float sa = c.a * coverage;
    if (sa <= 0)
        return;
    Rgba& d = mPixels[size_t(y) * mWidth + x];
    float da = d.a * (1 - sa);
    float out = sa + da;
    d = {(c.r * sa + d.r * da) / out, (c.g * sa + d.g * da) / out, (c.b * sa + d.b * da) / out, out};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity)
{
    int x0 = std::max(0, int(std::floor(shape.left))), x1 = std::min(mWidth, int(std::ceil(shape.right)));
    int y0 = std::max(0, int(std::floor(shape.top))), y1 = std::min(mHeight, int(std::ceil(shape.bottom)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float coverage = Clamp01(0.5f - shape.distance(px, py));
            if (coverage > 0)
                Blend(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::Fill(const Mask& mask, const Paint& paint, float opacity, int dx, int dy)
{
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            int tx = x + dx, ty = y + dy;
            float coverage = mask.At(x, y);
            if (coverage > 0 && tx >= 0 && ty >= 0 && tx < mWidth && ty < mHeight)
                Blend(tx, ty, paint(float(tx) + 0.5f, float(ty) + 0.5f), coverage * opacity);
        }
    }
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, const Rgba& color)
{
    Mask mask = Mask::Of(Translate(shape, dx, dy), mWidth, mHeight);
    if (blur > 0)
        mask.Blur(blur);
    Fill(mask, Solid(color));
}

void Canvas::Draw(const Canvas& other, int x, int y, float opacity)
{
    for (int sy = 0; sy < other.mHeight; ++sy) {
        for (int sx = 0; sx < other.mWidth; ++sx) {
            int tx = x + sx, ty = y + sy;
            if (tx >= 0 && ty >= 0 && tx < mWidth && ty < mHeight)
                Blend(tx, ty, other.Get(sx, sy), opacity);
        }
    }
}

void Canvas::Gloss(const Shape& shape, float opacity)
{
    float height = shape.bottom - shape.top;
    Shape upper = Intersect(Grow(shape, -2), Translate(shape, 0, -height * 0.45f));
    Fill(upper, VerticalGradient(shape.top, Rgba{1, 1, 1, opacity}, shape.top + height * 0.55f, Rgba{1, 1, 1, 0}));
}

std::vector<uint32_t> Canvas::Pixels() const
{
    std::vector<uint32_t> words(mPixels.size());
    for (size_t i = 0; i < mPixels.size(); ++i) {
        const Rgba& c = mPixels[i];
        auto channel = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
        uint32_t alpha = channel(c.a);
        words[i] = alpha == 0 ? 0u : alpha << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }
    return words;
}

std::unique_ptr<MemoryImage> Canvas::ToImage() const
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> words = Pixels();
    image->SetPixels(words.data(), mWidth, mHeight, true);
    return image;
}

Canvas Canvas::FromImage(MemoryImage& image)
{
    Canvas canvas(image.GetWidth(), image.GetHeight());
    const uint32_t* bits = image.GetPixels();
    for (size_t i = 0; i < canvas.mPixels.size(); ++i) {
        uint32_t p = bits[i];
        canvas.mPixels[i] = {float((p >> 16) & 0xFF) / 255.0f, float((p >> 8) & 0xFF) / 255.0f,
                             float(p & 0xFF) / 255.0f, float(p >> 24) / 255.0f};
    }
    return canvas;
}

} // namespace Mivo::ContentGen
