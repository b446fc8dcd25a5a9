/*
 * Plays a comic script one text at a time. The constructor loads the whole file into pages; after
 * that Tick moves the script on and Draw only reads the state. That state is the page and text
 * index, the update counter and the number of characters typed. Whenever the indices reach a new
 * text, PrepareText has to run before the next Draw, because it fits the box and the bubble to
 * that text. A kept page has at least one text, so the indices need no further check.
 */
#include "game/shell/PagePresenter.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/ImageDrawing.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/IniFile.h"
#include "game/shell/PageScriptInternal.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Mivo {

namespace {

constexpr size_t kRequiredTextFields = 8;

Font* TextFont(const ComicText& text) { return text.mFont != nullptr ? text.mFont : Res::FONT_DEFAULT; }

} // namespace

PagePresenter::PagePresenter(const std::string& scriptPath, PagePresenterListener* listener) : mListener(listener)
{
    Load(scriptPath);
    // PrepareText indexes the first page, so a script without pages has to skip it; the first Tick
    // then ends it.
    if (!mPages.empty())
        PrepareText();
}

PagePresenter::~PagePresenter() = default;

void PagePresenter::Load(const std::string& scriptPath)
{
    IniFile file;
    if (!file.Load(scriptPath) || file.SectionCount() == 0) {
        NoteContentMiss("file", scriptPath);
        return;
    }
    const int count = file.GetSection("Main").GetInt("PagesCount", 0);
    for (int i = 0; i < count; ++i) {
        auto page = std::make_unique<ComicPage>();
        const IniSection& section = file.GetSection("Page" + std::to_string(i));
        ReadTexts(section, *page);
        // A page without texts would never be shown; its pictures are not read either.
        if (page->mTexts.empty())
            continue;
        ReadPictures(section, *page);
        // Skipped pages leave no gap: if Page1 has no texts, Page2 is stored as mPages[1].
        mPages.push_back(std::move(page));
    }
}

void PagePresenter::ReadTexts(const IniSection& section, ComicPage& page)
{
    for (const std::string& value : NumberedValues(section, "Text")) {
        const std::vector<std::string> fields = SplitFields(value, ',');
        if (fields.size() < kRequiredTextFields)
            continue;
        ComicText text;
        text.mBox = Rect(FieldToInt(fields[0]), FieldToInt(fields[1]),
                         FieldToInt(fields[2]), FieldToInt(fields[3]));
        text.mKey = fields[4];
        text.mText = Termins::Instance().Lookup(text.mKey);
        // strtoul, because a colour such as FF000000 does not fit a signed 32-bit long.
        text.mColor = Color(int(uint32_t(std::strtoul(fields[5].c_str(), nullptr, 16))));
        text.mSpare = FieldToInt(fields[6]);
        text.mShowTime = FieldToInt(fields[7]);
        text.mPause = fields.size() > 8 ? FieldToInt(fields[8]) : kDefaultPause;
        // An unknown name, or a picture's, gives a null font here, and TextFont then falls back
        // when drawing.
        if (fields.size() > 9)
            text.mFont = GetResourceById(GetResourceIdByName(fields[9])).font;
        page.mTexts.push_back(std::move(text));
    }
}

void PagePresenter::ReadPictures(const IniSection& section, ComicPage& page)
{
    for (const std::string& value : NumberedValues(section, "Image")) {
        const std::vector<std::string> fields = SplitFields(value, ',');
        if (fields.size() < 3)
            continue;
        auto sprite = std::make_unique<Sprite>();
        sprite->SetImage(fields[2]);
        if (sprite->mImage == nullptr)
            NoteContentMiss("picture", fields[2]);
        sprite->mX = float(FieldToInt(fields[0]));
        sprite->mY = float(FieldToInt(fields[1]));
        sprite->mCentred = false;
        page.mSprites.push_back(std::move(sprite));
    }
}

const ComicText* PagePresenter::CurrentText() const
{
    if (mFinished || mPageIndex >= mPages.size())
        return nullptr;
    return &mPages[mPageIndex]->mTexts[mTextIndex];
}

void PagePresenter::PrepareText()
{
    ComicText& text = mPages[mPageIndex]->mTexts[mTextIndex];
    // Boxes are measured in the default font whatever font the text is drawn in.
    Graphics measure(nullptr);
    measure.SetFont(Res::FONT_DEFAULT);
    text.mBox.mHeight = measure.MeasureWrappedHeight(text.mBox.mWidth, text.mText);
    // The scale comes first so that it does not multiply the offset. A box of 180 x 94 at (10, 20)
    // gives a scale of 2 both ways and moves the origin to the box's centre, (100, 67).
    mBubbleTransform.Reset();
    mBubbleTransform.Scale(float(text.mBox.mWidth) / kBubbleWidth, float(text.mBox.mHeight) / kBubbleHeight);
    mBubbleTransform.Translate(float(text.mBox.mX) + float(text.mBox.mWidth) / 2,
                               float(text.mBox.mY) + float(text.mBox.mHeight) / 2);
}

void PagePresenter::Tick()
{
    if (mFinished)
        return;
    if (mPages.empty()) {
        // Set before the call, so the listener already finds the presenter finished.
        mFinished = true;
        if (mListener != nullptr)
            mListener->OnPagesDone();
        return;
    }
    ++mTickCounter;
    const ComicText& text = mPages[mPageIndex]->mTexts[mTextIndex];
    if (mTickCounter >= text.mShowTime + text.mPause) {
        mTickCounter = 0;
        // The listener is told while the finished text is still the current one; NextText comes
        // after.
        if (mListener != nullptr)
            mListener->OnTextDone(int(mTextIndex));
        NextText();
        // Past the last page the indices no longer name a text, so the typing step below must not
        // run.
        if (mFinished) {
            if (mListener != nullptr)
                mListener->OnPagesDone();
            return;
        }
    }
    // A counter just reset to 0 passes this test too, so a new text goes from 1 character to 2 in
    // the same update.
    if (mTickCounter % kTicksPerCharacter == 0) {
        const int length = int(mPages[mPageIndex]->mTexts[mTextIndex].mText.size());
        mCharactersShown = std::min(mCharactersShown + 1, length);
    }
}

void PagePresenter::NextText()
{
    ++mTextIndex;
    mCharactersShown = 1;
    if (mTextIndex >= mPages[mPageIndex]->mTexts.size()) {
        mTextIndex = 0;
        ++mPageIndex;
        if (mPageIndex >= mPages.size()) {
            mFinished = true;
            return;
        }
    }
    PrepareText();
}

void PagePresenter::ShowWholeText()
{
    const ComicText* text = CurrentText();
    if (text == nullptr)
        return;
    // With a show time of 300 and a pause of 100, the text goes after 100 more updates, whatever
    // had been counted before.
    mTickCounter = text->mShowTime;
    mCharactersShown = int(text->mText.size());
}

void PagePresenter::Draw(Graphics& g)
{
    const ComicText* text = CurrentText();
    if (text == nullptr)
        return;
    g.PushState();
    if (mBubbleImage != nullptr) {
        if (DrawsIn3D())
            g.DrawImageTransformedSubpixel(mBubbleImage, mBubbleTransform, 0, 0);
        else
            g.DrawImageTransformed(mBubbleImage, mBubbleTransform, 0, 0);
    }
    g.SetFont(TextFont(*text));
    g.SetColor(text->mColor);
    g.DrawWrappedText(text->mBox, text->mText, -1, -1, nullptr, mCharactersShown);
    // Drawn last, so the pictures cover the bubble and the text where they overlap.
    for (const auto& sprite : mPages[mPageIndex]->mSprites)
        sprite->Draw(g, 255);
    g.PopState();
}

} // namespace Mivo
