#pragma once
// The spoken texts of a comic cut-scene: a script of pages, each with speech texts and
// pictures, played one text at a time in a speech bubble. Each text is typed out one
// character every `kTicksPerCharacter` updates, held until its show time has passed, then
// left standing for its pause before the next text (and after a page's last text, the next
// page) takes its place. The owner hears when each text is over and when the last page is.
//
// Script (INI text, one file per comic):
//
//   [Main]   PagesCount=<pages>
//   [Page<n>] Text<i>=x,y,width,height,key,colour,spare,show[,pause[,font]]
//             Image<i>=x,y,picture
//
//   The box (x, y, width) takes the dictionary text of `key`; its height is replaced by the
//   text's wrapped height in `FONT_DEFAULT`. The colour is hexadecimal 0xAARRGGBB (a top
//   byte of 0 is opaque); show and pause are updates (pause 100 when left out); font is a
//   resource name (anything else gives `FONT_DEFAULT`). Pictures are read by file name and
//   drawn with their corner at (x, y) while their page shows. Keys are numbered from 0 up to
//   the first missing or empty one; a text line with fewer than eight fields is skipped, and
//   so is a page without texts. A script without pages is over on the first update.
//
// Update table of one text (show S, pause P, counter c counted from the update that made
// the text current, which is c = 0 for every text but the script's first):
//
//   c multiple of 5   one more character, up to the whole text (1 at the start)
//   c = S + P         `OnTextDone(index on its page)`; the next text becomes current
//
// so the script's first text starts with 1 character and every later one with 2.
//
// Ownership: the presenter owns its pages, their texts and their pictures; the bubble
// picture and the fonts are only looked at; the listener is borrowed (may be null). Main
// thread only.

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/effects/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class Graphics;
class Image;
class IniSection;

class PagePresenterListener {
public:
    virtual ~PagePresenterListener() = default;
    // Text `index` of the current page has had its show time and pause; indices start at 0
    // on every page.
    virtual void OnTextDone(int index) = 0;
    // The last page is over; nothing more is shown.
    virtual void OnPagesDone() = 0;
};

// One speech text of a page.
struct ComicText {
    Rect mBox;              // height: the wrapped text's, once the text has been current
    std::string mKey;
    std::wstring mText;
    Font* mFont = nullptr;  // null: FONT_DEFAULT
    int mSpare = 0;         // read and kept; nothing uses it
    Color mColor;
    int mShowTime = 300;    // updates
    int mPause = 100;       // updates after the show time
};

struct ComicPage {
    std::vector<ComicText> mTexts;
    std::vector<std::unique_ptr<Sprite>> mSprites;
};

class PagePresenter {
public:
    static constexpr int kTicksPerCharacter = 5;
    static constexpr int kDefaultPause = 100;
    // The size the bubble picture is stretched from to cover a text's box.
    static constexpr float kBubbleWidth = 90;
    static constexpr float kBubbleHeight = 47;

    // Reads the script (an unreadable one has no pages) and makes the first text current.
    PagePresenter(const std::string& scriptPath, PagePresenterListener* listener);
    ~PagePresenter();
    PagePresenter(const PagePresenter&) = delete;
    PagePresenter& operator=(const PagePresenter&) = delete;

    // One update; see the table above. Nothing once finished.
    void Tick();
    // Unless finished: the whole current text at once; its pause still follows.
    void ShowWholeText();
    // The bubble, the current text as far as typed, and the current page's pictures; the
    // graphics state is kept. Nothing once finished.
    void Draw(Graphics& g);

    bool IsFinished() const { return mFinished; }
    // The current text, or null once finished.
    const ComicText* CurrentText() const;

    Image* mBubbleImage = nullptr; // set by the owner; not owned
    std::vector<std::unique_ptr<ComicPage>> mPages;
    size_t mPageIndex = 0;
    size_t mTextIndex = 0;
    int mTickCounter = 0;
    int mCharactersShown = 1;
    bool mFinished = false;
    PlaneTransform mBubbleTransform;

private:
    void Load(const std::string& scriptPath);
    static void ReadTexts(const IniSection& section, ComicPage& page);
    static void ReadPictures(const IniSection& section, ComicPage& page);
    // Measures the current text's box and fits the bubble over it.
    void PrepareText();
    // The text after the current one: on this page, else the first of the next page, else
    // the end of the script.
    void NextText();

    PagePresenterListener* mListener;
};

} // namespace Mivo
