#include "framework/graphics/Graphics.h"

#include "framework/images/Image.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// State, clipping and shapes of the drawing context, and the scan conversion of polygons.

namespace Mivo {

namespace {

// The polygon fill stores at most this many spans; the rest of a larger fill is dropped.
constexpr int kMaxSpans = 8192;

// A rectangle whose edges are summed in 64 bits, for sizes near the int limits.
struct WideRect {
    constexpr WideRect() = default;
    constexpr WideRect(long long x, long long y, long long width, long long height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {
    }
    constexpr explicit WideRect(const Rect& r) : WideRect(r.mX, r.mY, r.mWidth, r.mHeight) {}

    long long mX = 0;
    long long mY = 0;
    long long mWidth = 0;
    long long mHeight = 0;
};

struct ActiveEdge {
    double mX;
    double mDx;
    int mEdge;
};

} // namespace

Image* Graphics::GetEmptyImage()
{
    static Image empty;
    return &empty;
}

Graphics::Graphics(Image* destination)
{
    mDestImage = destination ? destination : GetEmptyImage();
    mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

Graphics* Graphics::Create() const
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::ClearClipRect()
{
    mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight())
                    .Intersection(Rect(ToDestX(x), ToDestY(y), width, height));
}

void Graphics::SetClipRect(const Rect& rect)
{
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    mClipRect = mClipRect.Intersection(Rect(ToDestX(x), ToDestY(y), width, height));
}

void Graphics::ClipRect(const Rect& rect)
{
    ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    const Color color = DrawColor();
    if (color.GetAlpha() == 0)
        return;
    // The clipped rectangle goes to the image even when it is empty.
    const Rect area = Rect(ToDestX(x), ToDestY(y), width, height).Intersection(mClipRect);
    mDestImage->FillRectangle(area, color, mDrawMode);
}

void Graphics::FillRect(const Rect& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    const Color color = DrawColor();
    if (color.GetAlpha() == 0)
        return;
    // In 64 bits: the far edge of a size near the int limit lies past it.
    const auto toDestX = [&](long long v) { return static_cast<long long>(float(v) + mTransX); };
    const auto toDestY = [&](long long v) { return static_cast<long long>(float(v) + mTransY); };
    const long long w = width, h = height, destX = toDestX(x), destY = toDestY(y);
    const WideRect clip(mClipRect);
    // A negative size puts the bottom or right edge above or left of (x, y): such an outline
    // is never "inside", so its edges go through the clipped fills.
    const bool inside = w >= 0 && h >= 0 && destX >= clip.mX && destY >= clip.mY &&
                        destX + w + 1 <= clip.mX + clip.mWidth && destY + h + 1 <= clip.mY + clip.mHeight;
    if (inside) {
        mDestImage->OutlineRectangle(Rect(int(destX), int(destY), width, height), color, mDrawMode);
        return;
    }
    const WideRect edges[] = {{destX, destY, w + 1, 1},
                              {destX, toDestY(y + h), w + 1, 1},
                              {destX, toDestY(y + 1LL), 1, h - 1},
                              {toDestX(x + w), toDestY(y + 1LL), 1, h - 1}};
    // Each edge is filled clipped, even when nothing of it is left.
    for (const WideRect& edge : edges) {
        const WideRect area = IntersectRects(edge, clip);
        mDestImage->FillRectangle(Rect(int(area.mX), int(area.mY), int(area.mWidth), int(area.mHeight)), color,
                                  mDrawMode);
    }
}

void Graphics::DrawRect(const Rect& rect)
{
    DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    const double left = mClipRect.mX, top = mClipRect.mY;
    const double right = mClipRect.mX + mClipRect.mWidth - 1, bottom = mClipRect.mY + mClipRect.mHeight - 1;
    const double pastRight = left + mClipRect.mWidth, pastBottom = top + mClipRect.mHeight;
    double ax = x1, ay = y1, bx = x2, by = y2;

    // Each interpolation runs only with the end points on both sides of the bound, so no
    // step divides by zero.
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (ax < left) {
        if (bx < left)
            return false;
        ay += (by - ay) / (bx - ax) * (left - ax);
        ax = left;
    }
    // A start already inside the last column or row, past its pixel coordinate, leaves only
    // itself: cutting the far end back to the bound would move it beyond the start, out of the
    // clip (by any distance when the line is nearly parallel to the bound).
    if (bx >= pastRight) {
        if (ax >= pastRight)
            return false;
        if (ax > right) {
            bx = ax, by = ay;
        } else {
            by += (by - ay) / (bx - ax) * (right - bx);
            bx = right;
        }
    }
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (ay < top) {
        if (by < top)
            return false;
        ax += (bx - ax) / (by - ay) * (top - ay);
        ay = top;
    }
    if (by >= pastBottom) {
        if (ay >= pastBottom)
            return false;
        if (ay > bottom) {
            bx = ax, by = ay;
        } else {
            bx += (bx - ax) / (by - ay) * (bottom - by);
            by = bottom;
        }
    }
    // Rounding can leave a cut end a hair outside a bound it was cut to; it is held there.
    auto holdX = [&](double x) { return x < left ? left : x >= pastRight ? right : x; };
    auto holdY = [&](double y) { return y < top ? top : y >= pastBottom ? bottom : y; };
    x1 = holdX(ax), y1 = holdY(ay), x2 = holdX(bx), y2 = holdY(by);
    return true;
}

void Graphics::DrawClippedLine(int x1, int y1, int x2, int y2, bool smooth)
{
    double ax = double(x1) + mTransX, ay = double(y1) + mTransY;
    double bx = double(x2) + mTransX, by = double(y2) + mTransY;
    if (!ClipLine(ax, ay, bx, by))
        return;
    if (smooth)
        mDestImage->DrawSmoothLine(ax, ay, bx, by, DrawColor(), mDrawMode);
    else
        mDestImage->DrawLineSegment(ax, ay, bx, by, DrawColor(), mDrawMode);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    DrawClippedLine(x1, y1, x2, y2, false);
}

void Graphics::DrawSmoothLine(int x1, int y1, int x2, int y2)
{
    DrawClippedLine(x1, y1, x2, y2, true);
}

void Graphics::FillPolygon(const Point* vertices, int count, bool convex)
{
    if (convex && count >= 1 &&
        mDestImage->FillConvexPolygon(vertices, count, mClipRect, DrawColor(), mDrawMode, int(mTransX), int(mTransY),
                                       true))
        return;
    if (count < 1)
        return;
    std::vector<Span> spans(kMaxSpans);
    const int spanCount = ScanPolygon(vertices, count, spans.data());
    mDestImage->FillSpans(spans.data(), spanCount, DrawColor(), mDrawMode);
}

// Even-odd scan conversion sampled at pixel centres: an edge is active on the scan lines
// whose sample y + 0.5 lies in [upper end, lower end); horizontal edges never enter.
int Graphics::ScanPolygon(const Point* v, int count, Span* spans)
{
    const double tx = mTransX, ty = mTransY;
    const int left = mClipRect.mX, right = mClipRect.mX + mClipRect.mWidth - 1;
    const int top = mClipRect.mY, bottom = mClipRect.mY + mClipRect.mHeight - 1;

    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [v](int a, int b) { return v[a].mY < v[b].mY; });

    const int y0 = std::max(top, int(std::ceil(v[order.front()].mY - 0.5 + ty)));
    const int y1 = std::min(bottom, int(std::floor(v[order.back()].mY - 0.5 + ty)));

    std::vector<ActiveEdge> active;
    active.reserve(count);
    auto insert = [&](int edge, int y) {
        const Point& a = v[edge];
        const Point& b = v[(edge + 1) % count];
        const Point& p = a.mY < b.mY ? a : b;
        const Point& q = a.mY < b.mY ? b : a;
        const double dx = double(q.mX - p.mX) / double(q.mY - p.mY);
        active.push_back({dx * (y + 0.5 - p.mY - ty) + tx + p.mX, dx, edge});
    };
    auto remove = [&](int edge) {
        auto it = std::find_if(active.begin(), active.end(), [edge](const ActiveEdge& e) { return e.mEdge == edge; });
        if (it != active.end())
            active.erase(it);
    };

    int spanCount = 0;
    int k = 0;
    for (int y = y0; y <= y1; ++y) {
        while (k < count && v[order[k]].mY + ty <= y + 0.5) {
            const int i = order[k];
            const int before = i == 0 ? count - 1 : i - 1;
            const int after = i == count - 1 ? 0 : i + 1;
            // The edge arriving from `before` has index `before`; the one leaving has index i.
            for (auto [other, edge] : {std::pair{before, before}, std::pair{after, i}}) {
                if (v[other].mY + ty <= y - 0.5)
                    remove(edge);
                else if (v[other].mY + ty > y + 0.5)
                    insert(edge, y);
            }
            ++k;
        }
        std::sort(active.begin(), active.end(), [](const ActiveEdge& a, const ActiveEdge& b) { return a.mX < b.mX; });
        for (size_t e = 0; e + 1 < active.size(); e += 2) {
            const int xl = std::max(left, int(std::ceil(active[e].mX - 0.5)));
            const int xr = std::min(right, int(std::floor(active[e + 1].mX - 0.5)));
            if (xl <= xr && spanCount < kMaxSpans)
                spans[spanCount++] = Span{y, xl, xr - xl + 1};
        }
        for (ActiveEdge& edge : active)
            edge.mX += edge.mDx;
    }
    return spanCount;
}

} // namespace Mivo
