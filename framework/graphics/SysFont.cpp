#include "framework/graphics/SysFont.h"

#include "framework/graphics/FontHost.h"
#include "platform/SystemFont.h"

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

int SysFont::StringWidth(const std::wstring& text) { return mFace ? mFace->MeasureText(text) : 0; }

int SysFont::StringWidthUnicode(const std::wstring& text) { return StringWidth(text); }

// System text reaches only display surfaces; no image kind of this build is one, so the
// text is measured but never drawn into an in-memory picture.
void SysFont::DrawString(Graphics*, int, int, const std::wstring&, const Color&, const Rect&) {}

void SysFont::DrawStringUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                const Rect& clip)
{
    DrawString(g, x, y, text, color, clip);
}

} // namespace Mivo
