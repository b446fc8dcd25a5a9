#include "framework/graphics/SysFont.h"

#include "framework/graphics/FontHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/DDImage.h"
#include "framework/images/SurfaceArea.h"
#include "platform/SystemFont.h"

#include <algorithm>
#include <vector>

namespace Mivo {

namespace {

constexpr int kFixedDotsPerInch = 96;
// The screen's vertical resolution as the system reports it to programs of this kind.
constexpr int kScreenDotsPerInch = 96;

// number x numerator / denominator, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator)
{
    long long product = static_cast<long long>(number) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italic, bool underline)
{
    Init(FontHost::GetDefault(), faceName, pointSize, 0, bold, italic, underline, false);
}

SysFont::SysFont(FontHost* host, const std::string& faceName, int pointSize, int charSet, bool bold, bool italic,
                 bool underline)
{
    Init(host, faceName, pointSize, charSet, bold, italic, underline, true);
}

SysFont::SysFont(const SysFont& other) : Font(), mApp(other.mApp), mPixelHeight(other.mPixelHeight)
{
    if (other.mFace)
        mFace = platform::SystemFont::Create(other.mFace->GetFaceName(), other.mFace->GetPixelHeight(),
                                             other.mFace->GetStyle());
    mHeight = other.mHeight;
    mAscent = other.mAscent;
}

SysFont::~SysFont() = default;

void SysFont::Init(FontHost* host, const std::string& faceName, int pointSize, int /*charSet*/, bool bold,
                   bool italic, bool underline, bool useScreenResolution)
{
    mApp = host;
    int resolution = useScreenResolution ? kScreenDotsPerInch : kFixedDotsPerInch;
    mPixelHeight = MulDiv(pointSize, resolution, 72);
    mFace = platform::SystemFont::Create(faceName, mPixelHeight, {bold, italic, underline});
    if (mFace) {
        mAscent = mFace->GetAscent();
        mHeight = mFace->GetHeight();
    }
}

Font* SysFont::Duplicate() { return new SysFont(*this); }

// Measured as the program's text measure does: a carriage return, a line feed or both break
// the text into lines, and the text is as wide as its widest line.
int SysFont::StringWidth(const std::wstring& text)
{
    if (!mFace)
        return 0;
    int widest = 0;
    for (size_t start = 0;;) {
        const size_t end = text.find_first_of(L"\r\n", start);
        widest = std::max(widest, mFace->MeasureText(text.substr(start, end - start)));
        if (end == std::wstring::npos)
            return widest;
        start = end + 1;
    }
}

int SysFont::StringWidthUnicode(const std::wstring& text) { return StringWidth(text); }

// System text is drawn only onto the surface of a surface image, like any drawing there: the
// surface is made from the pixels when missing, and afterwards holds the only current copy.
// The face draws 32-bit pixels, so the part of the surface the text may touch is taken as
// such pixels (see SurfaceArea), drawn on with the kernels' coverage blend and written back. `y` is the baseline; alpha is not used, and each channel is
// held to 0..255 like every drawing colour.
void SysFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& requested,
                         const Rect& clip)
{
    const Color color = requested.Clamped();
    DDImage* image = dynamic_cast<DDImage*>(g->mDestImage);
    if (!mFace || !image || !image->CreateSurfaceFromPixels())
        return;
    const int left = int(float(x) + g->mTransX);
    const int top = int(float(y - mAscent + 1) + g->mTransY);
    // Room for glyphs that reach past the advance width or the line (italics, accents).
    const int margin = mHeight;
    const Rect touched = Rect(left - margin, top - margin, mFace->MeasureText(text) + 2 * margin, mHeight + 2 * margin)
                             .Intersection(clip)
                             .Intersection(Rect(0, 0, image->mWidth, image->mHeight));
    if (touched.mWidth <= 0 || touched.mHeight <= 0)
        return;
    if (image->Is3DScreen()) {
        DrawThroughRenderer(image, left - touched.mX, top - touched.mY, touched, text, color);
        return;
    }
    if (!image->LockSurface(touched))
        return;
    SurfaceArea area(*image, touched);
    const platform::SystemFontTarget target{area.GetPixels(), area.GetWidth(), area.GetHeight(), area.GetPitch(),
                                            SurfaceArea::CoverageBlend()};
    mFace->DrawText(target, {0, 0, area.GetWidth(), area.GetHeight()}, left - touched.mX, top - touched.mY, text,
                    uint8_t(color.GetRed()), uint8_t(color.GetGreen()), uint8_t(color.GetBlue()));
    area.WriteBack();
    image->UnlockSurface();
    image->DropMemoryCopies();
}

// The 3D screen is never locked: white text on black gives the glyph coverage, which becomes
// the alpha of a picture in the text colour that the renderer blends onto the screen.
void SysFont::DrawThroughRenderer(DDImage* screen, int x, int top, const Rect& touched, const std::wstring& text,
                                  const Color& color)
{
    std::vector<uint32_t> pixels(size_t(touched.mWidth) * size_t(touched.mHeight), 0xFF000000);
    const platform::SystemFontTarget target{pixels.data(), touched.mWidth, touched.mHeight, touched.mWidth,
                                            SurfaceArea::CoverageBlend()};
    mFace->DrawText(target, {0, 0, touched.mWidth, touched.mHeight}, x, top, text, 255, 255, 255);
    const uint32_t rgb = color.ToInt() & 0xFFFFFF;
    for (uint32_t& pixel : pixels)
        pixel = ((pixel & 0xFF0000) << 8) | rgb;
    MemoryImage picture(screen->GetRegistry());
    picture.SetPixels(pixels.data(), touched.mWidth, touched.mHeight, true);
    screen->BlitAt(&picture, touched.mX, touched.mY, Rect(0, 0, touched.mWidth, touched.mHeight), Color::White,
                   DRAWMODE_NORMAL);
}

void SysFont::DrawStringUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                const Rect& clip)
{
    DrawString(g, x, y, text, color, clip);
}

} // namespace Mivo
