#pragma once
// The drawing context through which everything draws. A context is bound to one destination
// image and carries the drawing state: translation, clip rectangle, colour, font, draw mode
// and flags. Each operation applies the translation (float sum truncated toward zero),
// clips, and calls one operation of the destination image.
//
// Ownership: a context owns neither its image nor its font; the destination must outlive it.
// Contexts are cheap: copy one, or push and pop its state, to change the state for a while.
// A copy starts with an empty state stack.
//
// Threads: main thread only. The polygon fill keeps process-wide state, so two fills must
// not run at once on different threads.
//
// The image operations are in GraphicsImage.cpp, the text operations in GraphicsText.cpp.

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class Image;
struct BlitPiece;
class Matrix3x3;
class PlaneTransform;
struct Span;

// The copyable part of a context.
class GraphicsState {
public:
    Image* mDestImage = nullptr;    // never null; not owned
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    Rect mClipRect;                 // destination pixels, always inside the destination
    Color mColor;                   // fill, line and text colour; image tint when tinting
    Font* mFont = nullptr;          // not owned
    int mDrawMode = DRAWMODE_NORMAL;
    bool mTintImages = false;       // image draws are modulated by mColor, else by white
    bool mCoarseStretch = false;    // stretched blits use nearest pixels
    bool mColorEscapes = true;      // text interprets "^" colour escapes; public by design
    bool mSmoothFiltering = false;  // matrix blits filter linearly
};

class Graphics : public GraphicsState {
public:
    // A null destination means the shared empty image: the clip is empty and nothing draws.
    explicit Graphics(Image* destination = nullptr);
    // Copies the state; the stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A heap copy (same state, empty stack), owned by the caller.
    Graphics* Create() const;

    // The 0 x 0 image of contexts built without a destination.
    static Image* GetEmptyImage();
    // A place or size in pixels: truncated toward zero; beyond the int range held at its ends,
    // where any clip cuts it away; NaN reads 0.
    static int ToPixel(float value)
    {
        if (std::isnan(value))
            return 0;
        if (value >= 2147483648.0f)
            return INT_MAX;
        return value < -2147483648.0f ? INT_MIN : int(value);
    }

    // -- State --
    void PushState();
    // Restores the last pushed state; nothing when the stack is empty.
    void PopState();
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetDrawMode(int mode) { mDrawMode = mode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetTintImages(bool tint) { mTintImages = tint; }
    bool GetTintImages() const { return mTintImages; }
    void SetCoarseStretch(bool coarse) { mCoarseStretch = coarse; }
    void SetSmoothFiltering(bool smooth) { mSmoothFiltering = smooth; }
    void Translate(int dx, int dy);

    // -- Clipping; coordinates are the caller's (translation applied here) --
    void ClearClipRect();
    // The destination intersected with the rectangle.
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect);
    // The current clip intersected with the rectangle: the clip only shrinks.
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const Rect& rect);
    const Rect& GetClipRect() const { return mClipRect; }

    // -- Shapes --
    // Channels outside 0..255 draw as the nearest end of that range; the colour set keeps them.
    // Nothing for a colour of alpha 0 (or below).
    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect);
    // The (width + 1) x (height + 1) outline; nothing for a colour of alpha 0. Negative sizes
    // draw the edges where the sum puts them, never outside the clip.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawSmoothLine(int x1, int y1, int x2, int y2);
    // Even-odd fill of the closed polygon; pixel centres decide. At most 8192 spans.
    void FillPolygon(const Point* vertices, int count, bool convex);
    // Clips a line (destination coordinates) to the clip rectangle's inclusive bounds; may
    // swap the end points. False when nothing is left.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

    // -- Images (GraphicsImage.cpp) --
    void DrawImage(Image* image, int x, int y);
    // True when `DrawImage(image, x, y)` in the current state replaces every pixel of `area`
    // (the caller's coordinates) that the clip lets through, so that nothing drawn there
    // before it shows: the picture covers the area, is drawn untinted in normal mode, and the
    // destination copies it unchanged (Image::BlitCovers).
    bool DrawImageCovers(Image* image, int x, int y, const Rect& area) const;
    void DrawImage(Image* image, int x, int y, const Rect& srcRect);
    // Each piece as `DrawImage(image, x, y, src)` draws it, in order, with the same pixels:
    // fewer calls for many small rectangles of one picture. Each piece's ink must hold every
    // texel of its source rectangle whose alpha is not 0.
    void DrawImagePieces(Image* image, const BlitPiece* pieces, int count);
    void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageFlipped(Image* image, int x, int y, const Rect& srcRect, bool mirror);
    void DrawImageFlipped(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror);
    void DrawImageSubpixel(Image* image, float x, float y);
    void DrawImageSubpixel(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageRotatedSubpixel(Image* image, float x, float y, double angle, float centerX, float centerY,
                                  const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect = nullptr);
    void DrawImageRotatedSubpixel(Image* image, float x, float y, double angle, const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                          const Rect* srcRect = nullptr);
    void DrawImageWithMatrix(Image* image, const Matrix3x3& matrix, float x, float y);
    void DrawImageWithMatrix(Image* image, const Matrix3x3& matrix, const Rect& srcRect, float x, float y);
    void DrawImageCell(Image* image, int x, int y, int column, int row);
    void DrawImageCell(Image* image, const Rect& destRect, int column, int row);
    void DrawImageAnimated(Image* image, int x, int y, int time);
    void DrawImageFrame(const Rect& srcRect, const Rect& destRect, Image* image);
    void DrawImageFrame(const Rect& destRect, Image* image);
    void DrawImageTransformed(Image* image, const PlaneTransform& transform, float x, float y);
    void DrawImageTransformed(Image* image, const PlaneTransform& transform, const Rect& srcRect, float x, float y);
    void DrawImageTransformedSubpixel(Image* image, const PlaneTransform& transform, float x, float y);
    void DrawImageTransformedSubpixel(Image* image, const PlaneTransform& transform, const Rect& srcRect,
                                      float x, float y);

    // -- Text (GraphicsText.cpp). Positions are the font's: x the left edge, y the baseline.
    //    The byte family uses the font's byte operations, the Unicode family its Unicode ones.
    //    With colour escapes on, "^RRGGBB^" sets the colour's red, green and blue, "^^" is a
    //    caret, and (byte family only) "^oldclr^" restores the call's old colour. --
    // Nothing (or 0) without a font.
    void DrawString(const std::wstring& text, int x, int y);
    int StringWidth(const std::wstring& text);
    // Draws a shadow one pixel right and down first: black under white, white under
    // black, else the colour at a quarter of its red, green and blue.
    void DrawStringUnicode(const std::wstring& text, int x, int y);
    // Draws (when `draw`) and measures characters start .. start + count - 1 (count < 0: to
    // the end); justification 0 centres in `width`, 1 aligns right, else left. oldColor -1
    // means the current colour. Returns the advance; the colour stays as the last escape set it.
    int DrawCodedText(const std::wstring& text, int x, int y, int width, int justification, bool draw = true,
                      int start = 0, int count = -1, int oldColor = -1);
    int DrawCodedTextUnicode(const std::wstring& text, int x, int y, int width, int justification,
                             bool draw = true, int start = 0, int count = -1);
    // Word-wraps into rect.width (the height is not used) and returns the height used.
    // lineSpacing -1 takes the font's. maxWidth receives the widest line; maxChars < 0 is no
    // limit; lastLineWidth, when given, indents the first line and receives the last one's
    // width. 0 without a font.
    int DrawWrappedText(const Rect& rect, const std::wstring& text, int lineSpacing = -1, int justification = -1,
                        int* maxWidth = nullptr, int maxChars = -1, int* lastLineWidth = nullptr);
    int DrawWrappedTextUnicode(const Rect& rect, const std::wstring& text, int lineSpacing = -1,
                               int justification = -1, int* maxWidth = nullptr);
    // The height the word wrap would use at `width`; draws nothing.
    int MeasureWrappedHeight(int width, const std::wstring& text, int lineSpacing = -1, int* maxWidth = nullptr);
    int MeasureWrappedHeightUnicode(int width, const std::wstring& text, int lineSpacing = -1,
                                    int* maxWidth = nullptr);

private:
    // Caller coordinates to destination pixels: float sum, truncated toward zero.
    int ToDestX(int x) const { return ToPixel(float(x) + mTransX); }
    int ToDestY(int y) const { return ToPixel(float(y) + mTransY); }
    // The colour the image operations get: the state's colour with each channel held to 0..255.
    Color DrawColor() const { return mColor.Clamped(); }
    // The modulation of image draws: the drawing colour when tinting, else white.
    Color ImageTint() const { return mTintImages ? DrawColor() : Color::White; }
    void DrawClippedLine(int x1, int y1, int x2, int y2, bool smooth);
    int ScanPolygon(const Point* vertices, int count, Span* spans);
    int CodedText(const std::wstring& text, int x, int y, int width, int justification, bool draw, int start,
                  int count, int oldColor, bool unicode);
    int WrapText(const Rect& rect, const std::wstring& text, int lineSpacing, int justification, int* maxWidth,
                 int maxChars, int* lastLineWidth, bool unicode);

    std::vector<GraphicsState> mStateStack;
};

} // namespace Mivo
