#pragma once
// The pages of the help window, read from "data/help.txt": each page is a list of text
// boxes and a list of pictures, drawn in the window's coordinates. The file:
//
//   [Main]    PagesCount=<n>
//   [Page<i>] Text<j>=x,y,width,height,<dictionary key>,<colour 0xAARRGGBB in hex; alpha 0
//                     is opaque>,<justification -1 left, 0 centred, 1 right>[,<font id>]
//             Image<j>=x,y,<image resource id or picture path>[,x;y;width;height]
//
// Texts and pictures are numbered from 0 up to the first missing or empty key. A text may
// name the current player with "%s" ("%%" is a lone '%'); nothing else in it is special.
//
// Owned by the help window. Main thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/effects/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class Graphics;
class IniSection;

struct HelpText {
    Rect mBox;
    std::string mKey;
    int mJustification = -1;
    Color mColor;
    Font* mFont = nullptr; // null: FONT_DEFAULT
};

struct HelpPage {
    std::vector<HelpText> mTexts;
    std::vector<std::unique_ptr<Sprite>> mSprites;
};

class HelpPageSet {
public:
    // Current page 0, then the pages of the file are appended; a missing file adds none.
    void Load(const std::string& path);
    // The next page; false, and finished, once past the last.
    bool NextPage();
    // The current page's texts, then its pictures; nothing past the last page.
    void Draw(Graphics& g) const;

    int GetPageCount() const { return int(mPages.size()); }
    // Page `index` (0 <= index < GetPageCount()).
    const HelpPage& GetPage(int index) const { return *mPages[size_t(index)]; }
    int GetCurrentPage() const { return mCurrentPage; }
    bool IsFinished() const { return mFinished; }

    // `text` with each "%s" replaced by `name` and each "%%" by '%'.
    static std::wstring FillPlayerName(const std::wstring& text, const std::wstring& name);

private:
    static void ReadTexts(const IniSection& section, HelpPage& page);
    static void ReadImages(const IniSection& section, HelpPage& page);

    std::vector<std::unique_ptr<HelpPage>> mPages;
    int mCurrentPage = 0;
    bool mFinished = false;
};

} // namespace Mivo
