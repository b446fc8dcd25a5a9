#pragma once
// A font drawn with an outline face of the system (see platform/SystemFont.h for how face
// names are found). Both text families measure and draw the full wide text; ascent padding
// and line spacing offset are always 0. Measuring breaks the text into lines at carriage
// returns and line feeds and gives the widest line; drawing writes the text as one line.
//
// Text is drawn only onto the surface of a surface image (`DDImage`), as the system's text
// output only reaches display surfaces; on any other image and on an image that gets no
// surface drawing does nothing. The 3D screen gets the text through the 3D renderer. A font
// that could not be created (no face file) has zero metrics, measures every text as 0 and
// draws nothing.
//
// Ownership: the font owns its face; copies own their own. The host is borrowed.
// Threads: one system font object is used by one thread at a time.

#include "framework/graphics/Font.h"

#include <memory>
#include <string>

namespace platform {
class SystemFont;
}

namespace Mivo {

class DDImage;
class FontHost;

class SysFont : public Font {
public:
    // A font of `pointSize` points at 96 dots per inch: 12 points ask for 16 pixels.
    SysFont(const std::string& faceName, int pointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // The same through an explicit host and character set; the character set is kept for
    // callers but every face covers the characters the program writes.
    SysFont(FontHost* host, const std::string& faceName, int pointSize, int charSet, bool bold = false,
            bool italic = false, bool underline = false);
    SysFont(const SysFont& other);
    ~SysFont() override;

    int StringWidth(const std::wstring& text) override;
    int StringWidthUnicode(const std::wstring& text) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect& clip) override;
    void DrawStringUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const Rect& clip) override;
    Font* Duplicate() override;

    // The pixel height the face was asked for: points x dots per inch / 72, rounded.
    int GetRequestedPixelHeight() const { return mPixelHeight; }
    bool IsValid() const { return mFace != nullptr; }

    std::unique_ptr<platform::SystemFont> mFace;
    FontHost* mApp = nullptr;
    // Filled in by the resource manager from a font resource; no font operation reads them.
    bool mDrawShadow = false;
    bool mSimulateBold = false;

private:
    void Init(FontHost* host, const std::string& faceName, int pointSize, int charSet, bool bold, bool italic,
              bool underline, bool useScreenResolution);
    void DrawThroughRenderer(DDImage* screen, int x, int top, const Rect& touched, const std::wstring& text,
                             const Color& color);

    int mPixelHeight = 0;
};

} // namespace Mivo
