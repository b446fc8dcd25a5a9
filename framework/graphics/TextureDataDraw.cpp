// Drawing from texture pieces, and the polygon clipping that keeps each draw inside one
// piece or inside a clip rectangle.

#include "framework/common/Matrix3x3.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TextureData.h"
#include "framework/raster/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

using platform::Primitive3D;
using platform::Vertex3D;

namespace {

// Splits the drawing of an image held as a grid of textures into draws that each use one piece.
// Rectangles are walked in bands from left to right, and the loops advance by the size that
// GetPiece hands back. Triangles carry u and v counted in pieces, so they are shifted into each
// piece they may touch and clipped to its 0..1 range. Clipping handles one boundary at a time and
// passes the polygon back and forth between two vertex lists. A blit method returns at its first
// failed device call, and what it drew before stays drawn.
constexpr int kTriangleBatch = 100;

float& ComponentOf(Vertex3D& v, ClipVertexList::Component component)
{
    switch (component) {
    case ClipVertexList::X:
        return v.x;
    case ClipVertexList::Y:
        return v.y;
    case ClipVertexList::U:
        return v.u;
    default:
        return v.v;
    }
}

float ComponentOf(const Vertex3D& v, ClipVertexList::Component component)
{
    // The cast only lets the switch above be reused; the result is returned by value, so the const
    // vertex is never written.
    return ComponentOf(const_cast<Vertex3D&>(v), component);
}

// Blends each 8-bit channel on its own and drops the fraction: channels 10 and 20 at t = 0.25 give
// 12.5, stored as 12. The channels are taken as int because second - first may be negative.
uint32_t LerpColor(uint32_t a, uint32_t b, float t)
{
    if (a == b)
        return a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int first = int(a >> shift & 0xFF);
        const int second = int(b >> shift & 0xFF);
        out |= uint32_t(int(float(first) + t * float(second - first)) & 0xFF) << shift;
    }
    return out;
}

// Copies `count` vertices into a list and clips them against u, v in 0..1.
void ClipToPiece(const Vertex3D* vertices, int count, ClipVertexList& out)
{
    ClipVertexList first;
    ClipVertexList second;
    for (int i = 0; i < count; ++i)
        first.Add(vertices[i]);
    // Source and target must be different lists in each pass, because Clip empties its target
    // before it reads the source. That is why the two locals alternate and only the last pass
    // writes to out.
    first.ClipLower(ClipVertexList::U, 0.0f, second);
    second.ClipLower(ClipVertexList::V, 0.0f, first);
    first.ClipUpper(ClipVertexList::U, 1.0f, second);
    second.ClipUpper(ClipVertexList::V, 1.0f, out);
}

// Half-open like the clip passes: with mX = 10 and mWidth = 20, x = 10 is inside and x = 30 is
// outside.
bool InsideRect(const Vertex3D& v, const Rect& clip)
{
    return v.x >= float(clip.mX) && v.x < float(clip.mX + clip.mWidth) && v.y >= float(clip.mY) &&
           v.y < float(clip.mY + clip.mHeight);
}

} // namespace

void ClipVertexList::Add(const Vertex3D& vertex)
{
    if (mCount < kInlineCapacity) {
        mInline[mCount++] = vertex;
        return;
    }
    // An empty mHeap means the inline vertices have not been moved yet. They must be copied before
    // the push, so that the heap holds the whole polygon contiguously and in order.
    if (mHeap.empty())
        mHeap.assign(mInline, mInline + kInlineCapacity);
    mHeap.push_back(vertex);
    ++mCount;
}

// Expects a and b on opposite sides of the bound, which also keeps the divisor from being zero.
// For bound 1 with u = 0.5 at a and 1.5 at b, t is 0.5, and position, texture coordinates and
// color are all taken halfway.
Vertex3D ClipCrossing(const Vertex3D& a, const Vertex3D& b, ClipVertexList::Component component, float bound)
{
    const float from = ComponentOf(a, component);
    const float t = (bound - from) / (ComponentOf(b, component) - from);
    Vertex3D out = a;
    out.x = a.x + t * (b.x - a.x);
    out.y = a.y + t * (b.y - a.y);
    out.u = a.u + t * (b.u - a.u);
    out.v = a.v + t * (b.v - a.v);
    out.diffuse = LerpColor(a.diffuse, b.diffuse, t);
    return out;
}

template <typename Inside>
void ClipVertexList::Clip(Component component, float bound, Inside inside, ClipVertexList& out) const
{
    out.Clear();
    if (mCount < 2)
        return;
    const Vertex3D* v = Data();
    // Starting from the last vertex makes the closing edge, last to first, the first one tested.
    const Vertex3D* previous = &v[mCount - 1];
    bool previousInside = inside(ComponentOf(*previous, component));
    for (int i = 0; i < mCount; ++i) {
        const Vertex3D& current = v[i];
        const bool currentInside = inside(ComponentOf(current, component));
        // The crossing goes in before the current vertex, which keeps the outline in its original
        // order. An edge with both ends outside adds nothing.
        if (previousInside != currentInside)
            out.Add(ClipCrossing(*previous, current, component, bound));
        if (currentInside)
            out.Add(current);
        previous = &current;
        previousInside = currentInside;
    }
}

void ClipVertexList::ClipLower(Component component, float bound, ClipVertexList& out) const
{
    Clip(component, bound, [bound](float value) { return value >= bound; }, out);
}

// A vertex exactly on the bound counts as outside, yet no area is lost: on an edge from u = 0 to u
// = 1 with bound 1, the crossing has t = 1 and puts a vertex back at u = 1.
void ClipVertexList::ClipUpper(Component component, float bound, ClipVertexList& out) const
{
    Clip(component, bound, [bound](float value) { return value < bound; }, out);
}

// Cuts by x and y only; u, v and color follow because ClipCrossing interpolates them too, so the
// texture does not shift on the part that remains.
void ClipToRect(const Vertex3D* vertices, int count, const Rect& clip, ClipVertexList& out)
{
    ClipVertexList first;
    ClipVertexList second;
    for (int i = 0; i < count; ++i)
        first.Add(vertices[i]);
    first.ClipLower(ClipVertexList::X, float(clip.mX), second);
    second.ClipLower(ClipVertexList::Y, float(clip.mY), first);
    first.ClipUpper(ClipVertexList::X, float(clip.mX + clip.mWidth), second);
    second.ClipUpper(ClipVertexList::Y, float(clip.mY + clip.mHeight), out);
}

void ImageTextureSet::BlitPieces(platform::Renderer3D& device, float x, float y, const Rect& srcRect, uint32_t color)
{
    const int right = srcRect.mX + srcRect.mWidth;
    const int bottom = srcRect.mY + srcRect.mHeight;
    float destY = y;
    for (int py = srcRect.mY; py < bottom;) {
        int bandHeight = bottom - py;
        float destX = x;
        for (int px = srcRect.mX; px < right;) {
            int w = right - px;
            int h = bottom - py;
            float left, top, uRight, vBottom;
            platform::Texture3D* texture = GetPiece(px, py, w, h, left, top, uRight, vBottom);
            // With the half-pixel shift, a piece 4 wide at destX 10 spans 9.5 to 13.5, so the
            // whole coordinates 10 to 13 fall on the middles of its texels.
            const float x0 = destX - 0.5f, y0 = destY - 0.5f;
            const float x1 = x0 + float(w), y1 = y0 + float(h);
            const Vertex3D quad[4] = {{x0, y0, color, left, top},
                                      {x0, y1, color, left, vBottom},
                                      {x1, y0, color, uRight, top},
                                      {x1, y1, color, uRight, vBottom}};
            if (D3DCheckResult(device.SetTexture(texture), "SetTexture gTexture") ||
                D3DCheckResult(device.Draw(Primitive3D::TriangleStrip, quad, 4), "DrawPrimitive (Tri) 1"))
                return;
            destX += float(w);
            px += w;
            // The band advances by the height of its last piece, so the pieces of one band have to
            // come back equally high. Both w and h must be positive or the loops would not end.
            bandHeight = h;
        }
        destY += float(bandHeight);
        py += bandHeight;
    }
}

void ImageTextureSet::BlitPiecesTransformed(platform::Renderer3D& device, const Rect* clip, uint32_t color,
                                            const Rect& srcRect, const Matrix3x3& matrix, float x, float y,
                                            bool centered)
{
    // When centered, the matrix acts about the middle of srcRect and x, y is where that middle
    // lands: a source 100 wide has corners from -50 to 50. Otherwise it acts about the top left
    // corner.
    const float originX = centered ? float(srcRect.mWidth) / 2.0f : 0.0f;
    const float originY = centered ? float(srcRect.mHeight) / 2.0f : 0.0f;
    const float shiftX = centered ? x : x - 0.5f;
    const float shiftY = centered ? y : y - 0.5f;
    const int right = srcRect.mX + srcRect.mWidth;
    const int bottom = srcRect.mY + srcRect.mHeight;
    for (int py = srcRect.mY; py < bottom;) {
        int bandHeight = bottom - py;
        for (int px = srcRect.mX; px < right;) {
            int w = right - px;
            int h = bottom - py;
            float left, top, uRight, vBottom;
            platform::Texture3D* texture = GetPiece(px, py, w, h, left, top, uRight, vBottom);
            // Measured from the whole source rectangle, not from the piece, so that all pieces
            // turn about the same point and neighbours keep their shared edges.
            const float lx = float(px - srcRect.mX) - originX;
            const float ly = float(py - srcRect.mY) - originY;
            const float corners[4][4] = {{lx, ly, left, top},
                                         {lx, ly + float(h), left, vBottom},
                                         {lx + float(w), ly, uRight, top},
                                         {lx + float(w), ly + float(h), uRight, vBottom}};
            Vertex3D quad[4];
            for (int i = 0; i < 4; ++i) {
                const Vector2 p = matrix.TransformPoint(corners[i][0], corners[i][1]);
                quad[i] = {p.x + shiftX, p.y + shiftY, color, corners[i][2], corners[i][3]};
            }
            if (D3DCheckResult(device.SetTexture(texture), "SetTexture gTexture"))
                return;
            // A null clip means no clipping. Four corners inside a rectangle put the whole quad
            // inside, so the clip passes can be skipped.
            const bool needsClip = clip && !std::all_of(quad, quad + 4, [&](const Vertex3D& v) {
                return InsideRect(v, *clip);
            });
            if (needsClip) {
                // Strip order to polygon order.
                const Vertex3D polygon[4] = {quad[0], quad[1], quad[3], quad[2]};
                ClipVertexList clipped;
                ClipToRect(polygon, 4, *clip, clipped);
                // Fewer than three vertices means that nothing of this piece is visible; the loop
                // still goes on to the next one.
                if (clipped.Size() > 2 &&
                    D3DCheckResult(device.Draw(Primitive3D::TriangleFan, clipped.Data(), clipped.Size()),
                                   "DrawPrimitive (Tri) 2"))
                    return;
            } else if (D3DCheckResult(device.Draw(Primitive3D::TriangleStrip, quad, 4), "DrawPrimitive (Tri) 3")) {
                return;
            }
            px += w;
            bandHeight = h;
        }
        py += bandHeight;
    }
}

void ImageTextureSet::BlitPiecesTriangles(platform::Renderer3D& device, const RasterVertex* triangles, int count,
                                          uint32_t color, float x, float y)
{
    // With both extents at most 1, input u and v in 0..1 stay within the first piece, so triangles
    // can share one texture and be batched.
    const bool onePiece = mUExtent <= 1.0f && mVExtent <= 1.0f;
    Vertex3D batch[kTriangleBatch * 3];
    int batched = 0;
    for (int t = 0; t < count; ++t) {
        Vertex3D* triangle = &batch[batched * 3];
        for (int i = 0; i < 3; ++i) {
            const RasterVertex& in = triangles[t * 3 + i];
            // A vertex color of 0 takes the color of the call. Scaling by the extents turns u into
            // piece units: with mUExtent 2.5, u = 0.5 becomes 1.25, a quarter into column 1.
            triangle[i] = {in.x + x, in.y + y, in.color ? in.color : color, in.u * mUExtent, in.v * mVExtent};
        }
        if (!onePiece) {
            DrawTrianglesAcrossPieces(device, triangle);
            continue;
        }
        // Draws when the batch is full or the last triangle is in, so 250 triangles go out as 100,
        // 100 and 50.
        if (++batched == kTriangleBatch || t == count - 1) {
            if (D3DCheckResult(device.SetTexture(mPieces[0].texture.get()), "SetTexture gTexture") ||
                D3DCheckResult(device.Draw(Primitive3D::TriangleList, batch, batched * 3), "DrawPrimitive (TriList)"))
                return;
            batched = 0;
        }
    }
}

void ImageTextureSet::DrawTrianglesAcrossPieces(platform::Renderer3D& device, const Vertex3D* triangle)
{
    float minU = mUExtent, maxU = 0.0f, minV = mVExtent, maxV = 0.0f;
    for (int i = 0; i < 3; ++i) {
        minU = std::min(minU, triangle[i].u);
        maxU = std::max(maxU, triangle[i].u);
        minV = std::min(minV, triangle[i].v);
        maxV = std::max(maxV, triangle[i].v);
    }
    // The bounding box in u and v picks the candidate pieces: u from 0.5 to 2.25 visits columns 0,
    // 1 and 2, while a maximum of exactly 2 leaves column 2 out. The limits keep indices within
    // the grid.
    const int firstColumn = std::max(0, int(std::floor(minU)));
    const int endColumn = std::min(mColumns, int(std::ceil(maxU)));
    const int firstRow = std::max(0, int(std::floor(minV)));
    const int endRow = std::min(mRows, int(std::ceil(maxV)));
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            TexturePiece& piece = PieceAt(column, row);
            Vertex3D local[3];
            for (int i = 0; i < 3; ++i) {
                local[i] = triangle[i];
                local[i].u -= float(column);
                local[i].v -= float(row);
                // Pieces in the last column or row may differ in size from the regular one, so the
                // coordinate is rescaled to the piece's own: with mPieceWidth 64 and a piece 16
                // wide, a local u of 0.125 is 8 texels in and becomes 0.5.
                if (column == mColumns - 1)
                    local[i].u *= float(mPieceWidth) / float(piece.width);
                if (row == mRows - 1)
                    local[i].v *= float(mPieceHeight) / float(piece.height);
            }
            ClipVertexList clipped;
            ClipToPiece(local, 3, clipped);
            // The box may cover pieces that the triangle itself misses; those end here with no
            // polygon left.
            if (clipped.Size() <= 2)
                continue;
            if (D3DCheckResult(device.SetTexture(piece.texture.get()), "SetTexture gTexture") ||
                D3DCheckResult(device.Draw(Primitive3D::TriangleFan, clipped.Data(), clipped.Size()),
                               "DrawPrimitive (Tri) 4"))
                return;
        }
    }
}

} // namespace Mivo
