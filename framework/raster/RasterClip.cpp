// Sutherland-Hodgman clipping of one triangle against the four bounds of the clip
// rectangle, one pass per bound, in the order left, right, top, bottom.
//
// Vertex lists are arrays of references ended by a null entry. Each pass adds at most two
// vertices, so a triangle becomes a polygon of at most 7 and uses at most 8 pool entries.

#include "framework/raster/RasterizerInternal.h"

namespace Mivo {

namespace {

constexpr int kPoolSize = 64;
constexpr int kListSize = 16;

// Per thread, so that two threads drawing into different images never share vertices.
struct ClipVertexPool {
    RasterVertex vertices[kPoolSize];
    int used = 0;
};
thread_local ClipVertexPool gPool;

RasterVertex* NewPoolVertex()
{
    // Four passes of at most two vertices each fit easily; the guard keeps a logic slip
    // from ever writing past the pool.
    if (gPool.used >= kPoolSize)
        gPool.used = 0;
    return &gPool.vertices[gPool.used++];
}

// Colour channels are interpolated byte by byte and truncated toward zero.
uint32_t LerpColor(uint32_t from, uint32_t to, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float a = float((from >> shift) & 0xFF);
        float b = float((to >> shift) & 0xFF);
        result |= (uint32_t(int(a + t * (b - a))) & 0xFF) << shift;
    }
    return result;
}

// The crossing is always computed from the outside vertex toward the inside one, so the
// same edge clips to the same point whichever way round it is walked.
const RasterVertex* Interpolate(const RasterVertex* out, const RasterVertex* in, float t)
{
    RasterVertex* v = NewPoolVertex();
    v->x = out->x + t * (in->x - out->x);
    v->y = out->y + t * (in->y - out->y);
    v->u = out->u + t * (in->u - out->u);
    v->v = out->v + t * (in->v - out->v);
    v->color = LerpColor(out->color, in->color, t);
    return v;
}

const RasterVertex* InterpolateAtX(const RasterVertex* out, const RasterVertex* in, float bound)
{
    return Interpolate(out, in, (bound - out->x) / (in->x - out->x));
}

const RasterVertex* InterpolateAtY(const RasterVertex* out, const RasterVertex* in, float bound)
{
    return Interpolate(out, in, (bound - out->y) / (in->y - out->y));
}

// One pass; `Inside` decides a vertex and `Cross` makes the crossing vertex.
template <class Inside, class Cross>
int ClipEdge(const RasterVertex* const* in, const RasterVertex** out, Inside inside, Cross cross)
{
    int n = 0;
    for (int i = 0; in[i]; ++i) {
        const RasterVertex* s = in[i];
        const RasterVertex* next = in[i + 1] ? in[i + 1] : in[0];
        bool sIn = inside(s);
        bool nextIn = inside(next);
        if (sIn)
            out[n++] = s;
        if (sIn != nextIn)
            out[n++] = sIn ? cross(next, s) : cross(s, next);
    }
    out[n] = nullptr;
    return n;
}

int ClipEdgeLeft(const RasterVertex* const* in, const RasterVertex** out, float bound)
{
    return ClipEdge(in, out, [bound](const RasterVertex* v) { return v->x >= bound; },
                    [bound](const RasterVertex* o, const RasterVertex* i) { return InterpolateAtX(o, i, bound); });
}

int ClipEdgeRight(const RasterVertex* const* in, const RasterVertex** out, float bound)
{
    return ClipEdge(in, out, [bound](const RasterVertex* v) { return v->x <= bound; },
                    [bound](const RasterVertex* o, const RasterVertex* i) { return InterpolateAtX(o, i, bound); });
}

int ClipEdgeTop(const RasterVertex* const* in, const RasterVertex** out, float bound)
{
    return ClipEdge(in, out, [bound](const RasterVertex* v) { return v->y >= bound; },
                    [bound](const RasterVertex* o, const RasterVertex* i) { return InterpolateAtY(o, i, bound); });
}

int ClipEdgeBottom(const RasterVertex* const* in, const RasterVertex** out, float bound)
{
    return ClipEdge(in, out, [bound](const RasterVertex* v) { return v->y <= bound; },
                    [bound](const RasterVertex* o, const RasterVertex* i) { return InterpolateAtY(o, i, bound); });
}

} // namespace

int ClipTriangle(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, float left, float right,
                 float top, float bottom, const RasterVertex** out)
{
    gPool.used = 0;
    const RasterVertex* first[kListSize] = {a, b, c, nullptr};
    const RasterVertex* second[kListSize];
    if (ClipEdgeLeft(first, second, left) < 3)
        return 0;
    if (ClipEdgeRight(second, first, right) < 3)
        return 0;
    if (ClipEdgeTop(first, second, top) < 3)
        return 0;
    int n = ClipEdgeBottom(second, first, bottom);
    for (int i = 0; i < n; ++i)
        out[i] = first[i];
    return n < 3 ? 0 : n;
}

} // namespace Mivo
