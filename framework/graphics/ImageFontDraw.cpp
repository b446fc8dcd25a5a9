// Image-font drawing: every glyph of every active layer is queued into a shared pool of
// render commands, sorted into 256 buckets by order, then drawn bucket by bucket.

#include "framework/graphics/ImageFont.h"

#include "framework/common/CritSect.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"

#include <algorithm>
#include <cstdint>

namespace Mivo {

namespace {

struct RenderCommand {
    Image* mImage = nullptr;
    int mDestX = 0;
    int mDestY = 0;
    Rect mSrc;
    Rect mInk; // the glyph's ink in the picture (see ActiveFontLayer::UpdateInk)
    int mMode = -1;
    Color mColor{0, 0, 0, 255};
    int mBucket = 0;
};

// At most this many glyphs go to the context in one call.
constexpr int kRunPieces = 64;

// Shared by all image fonts and guarded by the image-font lock: drawing allocates nothing,
// and no per-string array is set up (a run's pieces live here).
//
// Commands are drawn bucket by bucket, each bucket in the order its commands were queued:
// a stable counting sort of the pool's indices when the text uses more than one bucket.
struct RenderQueue {
    CritSect mLock;
    RenderCommand mPool[ImageFont::kMaxRenderCommands];
    uint16_t mOrder[ImageFont::kMaxRenderCommands];
    static_assert(ImageFont::kMaxRenderCommands <= 65536);
    BlitPiece mRun[kRunPieces];
    int mUsed = 0;
    int mCount[256] = {};
    int mLow = 0, mHigh = 255; // no bucket outside holds a command

    // Texts use few buckets: only those are emptied.
    void Clear()
    {
        mUsed = 0;
        for (int bucket = mLow; bucket <= mHigh; ++bucket)
            mCount[bucket] = 0;
        mLow = 256;
        mHigh = -1;
    }
    bool Full() const { return mUsed == ImageFont::kMaxRenderCommands; }
    RenderCommand& Append(long long order)
    {
        int bucket = static_cast<int>(std::clamp(order + 128, 0LL, 255LL));
        mLow = std::min(mLow, bucket);
        mHigh = std::max(mHigh, bucket);
        ++mCount[bucket];
        RenderCommand& command = mPool[mUsed++];
        command.mBucket = bucket;
        return command;
    }
    // Fills mOrder with the pool's indices in drawing order.
    void SortByBucket()
    {
        int next[256];
        for (int bucket = mLow, start = 0; bucket <= mHigh; start += mCount[bucket++])
            next[bucket] = start;
        for (int i = 0; i < mUsed; ++i)
            mOrder[next[mPool[i].mBucket]++] = static_cast<uint16_t>(i);
    }
};

RenderQueue& Queue()
{
    static RenderQueue queue;
    return queue;
}

// The layer's colour applied to the text colour, channel by channel.
Color LayerColor(const FontLayer& layer, const Color& color)
{
    int channels[4];
    for (int i = 0; i < 4; ++i)
        channels[i] = std::min(255, layer.mColorMult[i] * color[i] / 255 + layer.mColorAdd[i]);
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Where one glyph goes and how far it moves the pen.
struct GlyphPlacement {
    int x;
    int y;
    int advance;
};

GlyphPlacement PlaceGlyph(const FontLayer& layer, const CharData& data, int kerning, bool hasNext, double s,
                          int pen, int y)
{
    if (s == 1.0) {
        return {pen + data.mOffsetX + layer.mOffsetX, y + data.mOffsetY - layer.mAscent + layer.mOffsetY,
                data.mWidth + (hasNext ? kerning + layer.mSpacing : 0)};
    }
    return {pen + static_cast<int>((data.mOffsetX + layer.mOffsetX) * s),
            y - static_cast<int>((layer.mAscent - data.mOffsetY - layer.mOffsetY) * s),
            static_cast<int>(data.mWidth * s) + (hasNext ? static_cast<int>((kerning + layer.mSpacing) * s) : 0)};
}

// Glyphs that follow each other in drawing order with the same picture, mode and colour
// (typically a layer's glyphs of one bucket) go to the context as one run of pieces.
class RunDrawer {
public:
    RunDrawer(Graphics* g, BlitPiece* pieces)
        : mGraphics(g), mOldColor(g->GetColor()), mOldMode(g->GetDrawMode()), mPieces(pieces)
    {
    }
    ~RunDrawer()
    {
        Flush();
        mGraphics->SetColor(mOldColor);
    }

    void Add(const RenderCommand& command)
    {
        if (mCount > 0 && (mCount == kRunPieces || !SameRun(*mHead, command)))
            Flush();
        if (mCount == 0)
            mHead = &command;
        mPieces[mCount++] = {command.mDestX, command.mDestY, command.mSrc, command.mInk};
    }

private:
    static bool SameRun(const RenderCommand& a, const RenderCommand& b)
    {
        return a.mImage == b.mImage && a.mMode == b.mMode && a.mColor == b.mColor;
    }

    void Flush()
    {
        if (mCount == 0)
            return;
        if (mHead->mMode != -1)
            mGraphics->SetDrawMode(mHead->mMode);
        mGraphics->SetColor(mHead->mColor);
        mGraphics->DrawImagePieces(mHead->mImage, mPieces, mCount);
        mGraphics->SetDrawMode(mOldMode);
        mCount = 0;
    }

    Graphics* mGraphics;
    Color mOldColor;
    int mOldMode;
    const RenderCommand* mHead = nullptr;
    BlitPiece* mPieces; // kRunPieces of them
    int mCount = 0;
};

// Commands without a picture draw nothing.
void DrawQueue(Graphics* g, RenderQueue& queue)
{
    RunDrawer runs(g, queue.mRun);
    auto draw = [&runs](const RenderCommand& command) {
        if (command.mImage)
            runs.Add(command);
    };
    if (queue.mLow == queue.mHigh) {
        for (int i = 0; i < queue.mUsed; ++i)
            draw(queue.mPool[i]);
        return;
    }
    queue.SortByBucket();
    for (int i = 0; i < queue.mUsed; ++i)
        draw(queue.mPool[queue.mOrder[i]]);
}

} // namespace

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color, const Rect& clip)
{
    DrawStringLayered(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                  const Rect& clip)
{
    DrawStringLayeredUnicode(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringLayered(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                  const Rect&, std::vector<Rect>* rects, int* width)
{
    DrawLayered(g, x, y, text, color, rects, width, false);
}

void ImageFont::DrawStringLayeredUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                         const Rect&, std::vector<Rect>* rects, int* width)
{
    DrawLayered(g, x, y, text, color, rects, width, true);
}

void ImageFont::DrawLayered(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            std::vector<Rect>* rects, int* width, bool unicode)
{
    RenderQueue& queue = Queue();
    LockGuard lock(queue.mLock);
    queue.Clear();
    if (rects)
        rects->clear();
    if (!mFontData->IsLoaded()) {
        if (width)
            *width = 0;
        return;
    }
    EnsureActiveLayers();
    for (ActiveFontLayer& active : mActiveLayerList) {
        active.UpdateInk();
        active.mGlyphColor = LayerColor(*active.mBaseFontLayer, color);
    }
    bool oldTint = g->GetTintImages();
    g->SetTintImages(true);

    // The byte family draws the low 8 bits of each character; both map codes below 256.
    auto map = [this, unicode](wchar_t ch) {
        unsigned code = unicode ? static_cast<unsigned>(ch) : static_cast<unsigned>(ch) & 0xFF;
        return code < 256 ? mFontData->mCharMap[code] : code;
    };
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = map(text[i]);
        unsigned next = i + 1 < text.size() ? map(text[i + 1]) : 0;
        int right = pen;
        for (const ActiveFontLayer& active : mActiveLayerList) {
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData* data = layer.FindChar(c);
            if (!data || queue.Full())
                continue;
            GlyphPlacement glyph =
                PlaceGlyph(layer, *data, next ? data->GetKerning(next) : 0, next != 0, active.mSizeFactor, pen, y);
            const Rect& src = *active.FindRect(c);
            RenderCommand& command = queue.Append(static_cast<long long>(data->mOrder) + layer.mBaseOrder);
            command.mImage = active.mImage;
            command.mDestX = glyph.x;
            command.mDestY = glyph.y;
            command.mSrc = src;
            command.mInk = active.FindInk(c);
            command.mMode = layer.mDrawMode;
            command.mColor = active.mGlyphColor;
            if (rects)
                rects->push_back(Rect(glyph.x, glyph.y, src.mWidth, src.mHeight));
            right = std::max(right, pen + glyph.advance);
        }
        pen = right;
    }
    if (width)
        *width = pen - x;

    DrawQueue(g, queue);
    g->SetTintImages(oldTint);
}

} // namespace Mivo
