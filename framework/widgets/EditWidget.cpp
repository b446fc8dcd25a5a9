/*
 * Edits, scrolls and draws a single line of text. KeyChar and KeyDown both lead to HandleEditKey,
 * which saves the old state, applies the key through a helper, enforces the length and pixel
 * limits, brings the caret into view and then lets the listener veto the result. mCursorPos is the
 * caret, mHilitePos the other end of the selection or -1 for none, and mLeftPos the first
 * character shown. Mouse handling changes the same three indices without passing through
 * HandleEditKey. Measuring needs a font, so EnsureFont has to come before it.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"

#include <algorithm>
#include <cstdlib>

namespace Mivo {

namespace {

// The characters Windows types for Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
constexpr wchar_t kCharCopy = 3;
constexpr wchar_t kCharPaste = 22;
constexpr wchar_t kCharCut = 24;
constexpr wchar_t kCharUndo = 26;

constexpr int kTextX = 4;     // the text's left edge
constexpr int kCaretWidth = 2;

// In the order Draw and DrawPass use them: background, outline, text, selection band or caret,
// text inside the band.
const int kEditColors[][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};

bool AllowExtendedChars()
{
    // Without an application object extended characters are allowed.
    return gMivoAppBase == nullptr || gMivoAppBase->mAllowExtendedChars;
}

} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    SetColors(kEditColors, 5);
}

EditWidget::~EditWidget()
{
    delete mFont;
    for (auto& entry : mWidthCheckList)
        delete entry.first;
}

void EditWidget::EnsureFont()
{
    if (mFont == nullptr)
        mFont = new SysFont("Arial Unicode MS", 10);
}

bool EditWidget::KeyHeld(int keyCode) const
{
    return mWidgetManager != nullptr && mWidgetManager->mKeyDown[keyCode] != 0;
}

const std::wstring& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mString;
    // All the mask characters are alike, so the cached string needs rebuilding only when the
    // length changes.
    if (mPasswordDisplayString.size() != mString.size())
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

bool EditWidget::HasSelection() const
{
    // An anchor equal to the cursor counts as no selection. CopySelection and DeleteSelection rely
    // on this check having been made, since they would otherwise take -1 as a start index.
    return mHilitePos != -1 && mHilitePos != mCursorPos;
}

// Measures the text as displayed, so a password field is laid out by its mask characters. The
// index is clamped, but mFont must already exist.
int EditWidget::WidthTo(int index)
{
    const std::wstring& shown = GetDisplayString();
    index = std::clamp(index, 0, int(shown.size()));
    return mFont->StringWidth(shown.substr(0, index));
}

// Negative for characters scrolled out on the left; DrawPass clamps such values.
int EditWidget::OffsetFromLeft(int index)
{
    return WidthTo(index) - WidthTo(mLeftPos);
}

void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    delete mFont;
    mFont = font != nullptr ? font->Duplicate() : nullptr;
    for (auto& entry : mWidthCheckList)
        delete entry.first;
    mWidthCheckList.clear();
    // The -1 means that this font has no limit of its own and is checked against mMaxPixels.
    if (widthCheckFont != nullptr)
        mWidthCheckList.emplace_back(widthCheckFont->Duplicate(), -1);
}

void EditWidget::SetText(const std::wstring& text, bool leftPosToZero)
{
    mString = text;
    mCursorPos = int(mString.size());
    // With the cursor at the end, an anchor of 0 selects the whole text, so the next typed
    // character replaces it. For empty text both are 0, which is no selection.
    mHilitePos = 0;
    if (leftPosToZero)
        mLeftPos = 0;
    else
        ScrollCaretIntoView(true);
    Invalidate();
}

bool EditWidget::IsWordChar(wchar_t c)
{
    // The range 0x410 to 0x44F holds the Cyrillic capital and small letters from А to я.
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           (c >= 0x410 && c <= 0x44F) || c == L'_';
}

void EditWidget::Invalidate()
{
    // With a translucent background the widgets behind show through, so they have to be redrawn
    // too; an opaque one needs only the plain request.
    if (mParent == nullptr)
        mDirty = true;
    else if (GetColor(0).GetAlpha() == 255)
        mParent->Invalidate(this);
    else
        mParent->InvalidateDeep(this);
}

void EditWidget::HandleEditKey(int keyCode, wchar_t character)
{
    // Pressing Ctrl on its way to Ctrl+C would otherwise count as a key without Shift and drop the
    // selection that is about to be copied.
    if (keyCode == platform::VK_SHIFT || keyCode == platform::VK_CONTROL)
        return;
    EnsureFont();
    bool shift = KeyHeld(platform::VK_SHIFT);
    bool ctrl = KeyHeld(platform::VK_CONTROL);
    // Taken before Shift sets an anchor, so a veto or an undo brings back exactly what was there
    // before the key.
    EditState old{mString, mCursorPos, mHilitePos};
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;
    bool dropSelection = !shift;
    bool recordUndo = false;

    switch (character) {
    case kCharCopy:
    case kCharCut:
        if (HasSelection()) {
            CopySelection();
            if (character == kCharCopy) {
                dropSelection = false;
            } else {
                DeleteSelection();
                recordUndo = true;
            }
        }
        break;
    case kCharPaste:
        recordUndo = Paste();
        break;
    case kCharUndo:
        mLastModifyIdx = -1;
        // Text, cursor and anchor change places with the saved step, so a second Ctrl+Z brings the
        // undone edit back. One step is kept.
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
        dropSelection = false;
        break;
    default:
        recordUndo = HandleKeyCode(keyCode, character, ctrl, shift);
        break;
    }

    if (mMaxChars != -1 && int(mString.size()) > mMaxChars)
        mString.resize(std::max(mMaxChars, 0));
    EnforcePixelLimits();
    // Trimming may have left the cursor past the end, and MoveLeft and MoveRight may step one
    // place outside the text; this clamp is what brings them back.
    mCursorPos = std::clamp(mCursorPos, 0, int(mString.size()));
    if (mCursorPos != old.cursor) {
        // The blink starts afresh with the caret visible, so it can be followed while it moves.
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    ScrollCaretIntoView(true);
    if (dropSelection || mHilitePos == mCursorPos)
        mHilitePos = -1;

    // The listener is asked after pure caret moves as well. An undo step is stored only for an
    // accepted edit.
    if (mEditListener != nullptr && !mEditListener->AcceptEditedText(mId, mString)) {
        mString = old.text;
        mCursorPos = old.cursor;
        mHilitePos = old.anchor;
    } else if (recordUndo) {
        mUndoString = old.text;
        mUndoCursor = old.cursor;
        mUndoHilitePos = old.anchor;
    }
    Invalidate();
}

// The keys that are not clipboard or undo characters; returns whether an undo step is due.
bool EditWidget::HandleKeyCode(int keyCode, wchar_t character, bool ctrl, bool shift)
{
    switch (keyCode) {
    case platform::VK_BACK:
        return DeleteBefore();
    case platform::VK_RETURN:
        if (mEditListener != nullptr)
            mEditListener->OnEditSubmitted(mId, mString);
        return false;
    case platform::VK_END:
        mCursorPos = int(mString.size());
        return false;
    case platform::VK_HOME:
        mCursorPos = 0;
        return false;
    case platform::VK_LEFT:
        MoveLeft(ctrl, shift);
        return false;
    case platform::VK_RIGHT:
        MoveRight(ctrl, shift);
        return false;
    case platform::VK_DELETE:
        return DeleteAt();
    default:
        // Typed characters arrive here with key code 0. Unhandled keys arrive with character 0,
        // which InsertTyped refuses as a control character.
        return InsertTyped(character);
    }
}

void EditWidget::CopySelection()
{
    // Copies what is displayed, so a password field puts mask characters on the clipboard instead
    // of its text.
    const std::wstring& shown = GetDisplayString();
    int start = std::min(mCursorPos, mHilitePos);
    int end = std::min(std::max(mCursorPos, mHilitePos), int(shown.size()));
    if (gMivoAppBase != nullptr)
        gMivoAppBase->CopyToClipboard(WStringToString(shown.substr(start, end - start)));
}

void EditWidget::DeleteSelection()
{
    int start = std::min(mCursorPos, mHilitePos);
    int end = std::min(std::max(mCursorPos, mHilitePos), int(mString.size()));
    mString.erase(start, end - start);
    mCursorPos = start;
    mHilitePos = -1;
}

// Keeps the clipboard's first line, without the characters the font cannot show or the
// listener refuses.
bool EditWidget::Paste()
{
    std::string clip = gMivoAppBase != nullptr ? gMivoAppBase->ReadClipboardText() : std::string();
    if (clip.empty())
        return false;
    std::wstring pasted;
    for (wchar_t c : StringToWString(clip)) {
        if (c == L'\r' || c == L'\n')
            break;
        // Filtering is done before the selection is touched, so the listener is asked while the
        // old text is still in place.
        if (mFont->CharWidth(c) != 0 && (mEditListener == nullptr || mEditListener->FilterChar(mId, c)))
            pasted += c;
    }
    if (HasSelection())
        DeleteSelection();
    mString.insert(std::min(size_t(mCursorPos), mString.size()), pasted);
    mCursorPos += int(pasted.size());
    // An undo step is due even if the filter left nothing, since the selection may have been
    // deleted.
    return true;
}

// A run of Backspaces makes one undo step.
bool EditWidget::DeleteBefore()
{
    if (mString.empty())
        return false;
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    mHilitePos = -1;
    if (mCursorPos == 0)
        return false;
    mString.erase(mCursorPos - 1, 1);
    // mLastModifyIdx is set to one less than the new cursor, which is how the next Backspace knows
    // it continues the run. Deleting at cursor 5 stores 3 and moves to 4; the next one finds 4 ==
    // 3 + 1 and records nothing.
    bool record = mCursorPos != mLastModifyIdx + 1;
    mLastModifyIdx = mCursorPos - 2;
    --mCursorPos;
    return record;
}

// A run of Deletes makes one undo step.
bool EditWidget::DeleteAt()
{
    if (mString.empty())
        return false;
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    if (mCursorPos >= int(mString.size()))
        return false;
    mString.erase(mCursorPos, 1);
    // The cursor stays put while deleting forwards, so a run is recognised by an unchanged
    // position.
    bool record = mCursorPos != mLastModifyIdx;
    mLastModifyIdx = mCursorPos;
    return record;
}

bool EditWidget::InsertTyped(wchar_t character)
{
    unsigned low = unsigned(character) & 0xFF;
    bool accepted = low >= 32 && low <= (AllowExtendedChars() ? 255u : 127u) &&
                    mFont->StringWidth(std::wstring(1, character)) > 0 &&
                    (mEditListener == nullptr || mEditListener->FilterChar(mId, character));
    if (!accepted)
        return false;
    bool record = true;
    if (HasSelection()) {
        DeleteSelection();
    } else {
        // Typing at 5 stores 5 and moves to 6; the next character finds 6 == 5 + 1 and joins the
        // same undo step. Moving the caret elsewhere breaks the match and starts a new one.
        record = mCursorPos != mLastModifyIdx + 1;
        mLastModifyIdx = mCursorPos;
    }
    mString.insert(size_t(mCursorPos), 1, character);
    ++mCursorPos;
    // While Shift is held for a capital, HandleEditKey has set an anchor at the old cursor; left
    // in place, it would select the letter just typed.
    mHilitePos = -1;
    ScrollCaretIntoView(false);
    return record;
}

void EditWidget::MoveLeft(bool ctrl, bool shift)
{
    if (ctrl) {
        // Skips separators first, then the word before them: in "foo bar" the cursor goes from 7
        // to 4 and then to 0.
        while (mCursorPos > 0 && !IsWordChar(mString[mCursorPos - 1]))
            --mCursorPos;
        while (mCursorPos > 0 && IsWordChar(mString[mCursorPos - 1]))
            --mCursorPos;
    } else if (!shift && mHilitePos != -1) {
        // A plain Left with a selection goes to its left end instead of moving by a character.
        mCursorPos = std::min(mCursorPos, mHilitePos);
    } else {
        --mCursorPos;
    }
}

// Ctrl jumps to the start of the next word, or to the end after the last one.
void EditWidget::MoveRight(bool ctrl, bool shift)
{
    int length = int(mString.size());
    if (ctrl) {
        // Stops one place short of the target, and the shared step below adds the last one. In
        // "foo bar" from 0 the loops reach 2 and then 3, and the step lands on 4, the start of
        // "bar".
        while (mCursorPos + 1 < length && IsWordChar(mString[mCursorPos + 1]))
            ++mCursorPos;
        while (mCursorPos + 1 < length && !IsWordChar(mString[mCursorPos + 1]))
            ++mCursorPos;
    }
    if (shift || mHilitePos == -1)
        ++mCursorPos;
    else
        mCursorPos = std::max(mCursorPos, mHilitePos);
}

// Drops characters from the end until the text fits every pixel limit.
void EditWidget::EnforcePixelLimits()
{
    if (mWidthCheckList.empty()) {
        if (mMaxPixels <= 0)
            return;
        while (!mString.empty() && mFont->StringWidth(mString) > mMaxPixels)
            mString.pop_back();
        return;
    }
    for (auto& [font, ownLimit] : mWidthCheckList) {
        // An entry's own positive limit goes before the common one; if neither is positive, this
        // font sets no limit. Later fonts measure the text already shortened for earlier ones.
        int limit = ownLimit > 0 ? ownLimit : mMaxPixels;
        if (limit <= 0)
            continue;
        while (!mString.empty() && font->StringWidth(mString) > limit)
            mString.pop_back();
    }
}

// A double click on a separator selects the words on both sides of it.
void EditWidget::SelectWord()
{
    const std::wstring& shown = GetDisplayString();
    int length = int(shown.size());
    if (mCursorPos >= length)
        return;
    // The anchor runs left to the start of the word and the cursor right to just past its end: in
    // "foo bar" a cursor at 1 gives the selection 0 to 3. The displayed text is searched, so a
    // password field does not reveal its word boundaries.
    mHilitePos = mCursorPos;
    while (mHilitePos > 0 && IsWordChar(shown[mHilitePos - 1]))
        --mHilitePos;
    while (mCursorPos + 1 < length && IsWordChar(shown[mCursorPos + 1]))
        ++mCursorPos;
    if (mCursorPos < length)
        ++mCursorPos;
}

int EditWidget::CharIndexAt(int x, int)
{
    EnsureFont();
    int length = int(GetDisplayString().size());
    int index = 0;
    for (int i = mLeftPos; i < length; ++i) {
        int before = OffsetFromLeft(i);
        int after = OffsetFromLeft(i + 1);
        // A character's right half counts as the position after it. The 5 is the text's left edge
        // of 4 plus one pixel, so for a first character 10 pixels wide x must be at least 10 to
        // give index 1.
        if (x >= (before + after) / 2 + 5)
            index = i + 1;
    }
    return index;
}

void EditWidget::ScrollCaretIntoView(bool bigSteps)
{
    // Big steps leave some text visible beyond the caret, so the view does not shift on each key.
    // With mLeftPos 25 and the cursor at 12, it goes to 15 and then to 5.
    int step = bigSteps ? 10 : 1;
    while (mCursorPos < mLeftPos) {
        mLeftPos = std::max(mLeftPos - step, 0);
        Invalidate();
    }
    // Without a font nothing can be measured, as when SetText runs before the first drawing; the
    // scroll to the left above works regardless.
    if (mFont == nullptr || mWidth < 9)
        return;
    int lastLeft = int(GetDisplayString().size()) - 1;
    while (OffsetFromLeft(mCursorPos) >= mWidth - 8) {
        // Scrolling ends at the last character. The break prevents an endless loop when no
        // progress is possible, as with empty text, where lastLeft is -1.
        int next = std::min(mLeftPos + step, lastLeft);
        if (next <= mLeftPos)
            break;
        mLeftPos = next;
        Invalidate();
    }
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    // With mBlinkDelay at 40 the caret changes on every 41st update.
    if (++mBlinkAcc > mBlinkDelay) {
        Invalidate();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

void EditWidget::Draw(Graphics* g)
{
    EnsureFont();
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    DrawPass(g, false);
    DrawPass(g, true);
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

// The first pass draws the text; the second the caret or selection band over it, with the
// text inside the band in the selected colour.
void EditWidget::DrawPass(Graphics* g, bool selectionPass)
{
    // Works on a copy, so the clip, font and colour set here do not reach the other pass or the
    // outline.
    Graphics pass(*g);
    pass.SetFont(mFont);
    int fontHeight = mFont->GetHeight();
    int top = (mHeight - fontHeight) / 2;
    bool showSelection = mHasFocus || mDrawSelOverride;
    int colorIndex = 2;
    if (!selectionPass) {
        pass.ClipRect(kTextX, 0, mWidth - 8, mHeight);
    } else {
        int caret = OffsetFromLeft(mCursorPos);
        // The caret is treated as a selection two pixels wide. At offset 30 the band runs from 30
        // to 32; when the caret is blinked off, both ends become 32 and the band is empty.
        int other = HasSelection() ? OffsetFromLeft(mHilitePos) : caret + kCaretWidth;
        if (!mShowingCursor)
            caret += kCaretWidth;
        int limit = std::max(mWidth - 8, 0);
        // A selection reaching beyond the visible text is cut off at the field's edges.
        caret = std::clamp(caret, 0, limit);
        other = std::clamp(other, 0, limit);
        Rect band(std::min(caret, other) + kTextX, top, std::abs(other - caret), fontHeight);
        pass.ClipRect(band);
        if (showSelection) {
            pass.SetColor(GetColor(3));
            pass.FillRect(band);
            // Without focus or the override, the index stays 2 and the text in the band is simply
            // redrawn in its normal colour.
            colorIndex = 4;
        }
    }
    pass.SetColor(GetColor(colorIndex));
    const std::wstring& shown = GetDisplayString();
    pass.DrawString(shown.substr(std::min(size_t(mLeftPos), shown.size())), kTextX, top + mFont->GetAscent());
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // A narrower field could otherwise leave the caret out of view.
    ScrollCaretIntoView(false);
}

bool EditWidget::AcceptsFocus()
{
    return true;
}

void EditWidget::GotFocus()
{
    mHasFocus = true;
    mShowingCursor = true;
    mBlinkAcc = 0;
    Invalidate();
}

void EditWidget::LostFocus()
{
    // The selection itself is kept; DrawPass stops showing it unless mDrawSelOverride is set.
    mHasFocus = false;
    mShowingCursor = false;
    Invalidate();
}

void EditWidget::KeyChar(wchar_t character)
{
    HandleEditKey(0, character);
}

// Letter keys come as characters; 'Z' is let through to the key filter as well.
void EditWidget::KeyDown(int keyCode)
{
    // A letter's key press comes before its character. Handling the C of Ctrl+C here would drop
    // the selection before the copy character arrives.
    bool letter = keyCode >= 'A' && keyCode <= 'Y';
    if (!letter && (mEditListener == nullptr || mEditListener->FilterKey(mId, keyCode)))
        HandleEditKey(keyCode, 0);
    Widget::KeyDown(keyCode);
}

void EditWidget::MouseEnter()
{
    SetCursor(3);
}

void EditWidget::MouseLeave()
{
    SetCursor(0);
}

void EditWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // Cleared so that a following drag anchors at the pressed position.
    mHilitePos = -1;
    mCursorPos = CharIndexAt(x, y);
    if (clickCount > 1) {
        mHadDoubleClick = true;
        SelectWord();
    }
    Invalidate();
    ScrollCaretIntoView(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = CharIndexAt(x, y);
    Invalidate();
    ScrollCaretIntoView(false);
}

void EditWidget::MouseUp(int x, int y, int, int)
{
    // A drag that came back to its start leaves no selection.
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
    // Selects the word again at the release point, because a drag since the second press may have
    // moved the cursor end of the selection.
    if (mHadDoubleClick) {
        mHilitePos = -1;
        mCursorPos = CharIndexAt(x, y);
        mHadDoubleClick = false;
        SelectWord();
    }
    Invalidate();
}

} // namespace Mivo
