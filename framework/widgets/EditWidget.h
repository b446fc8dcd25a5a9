#pragma once
// A single-line text field: a blinking caret, a selection made with the mouse (a double
// click selects a word) or with Shift and the arrow keys, word jumps with Ctrl, copy, cut
// and paste through the application's clipboard, a one-step undo that redoes when repeated,
// limits by number of characters and by pixel width, an optional password character, and
// horizontal scrolling that keeps the caret in view. Its `EditListener` filters keys,
// characters and whole edits and hears Enter.
//
// The display text is the text itself or, with a password character, a mask as long as the
// text; drawing, measuring, the clipboard and word selection use it, editing and the limits
// use the text.
//
// Colour table: 0 background, 1 outline, 2 text, 3 selection and caret, 4 selected text.
//
// Ownership: the field owns its font copies; the listener is borrowed and must be set.
// Threads: main thread only.

#include "framework/widgets/Widget.h"

#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class EditListener;
class Font;

class EditWidget : public Widget {
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    // Applies one key (`keyCode`, character 0) or one typed character (key code 0).
    virtual void HandleEditKey(int keyCode, wchar_t character);
    // Selects the word around the cursor.
    virtual void SelectWord();
    // Keeps a copy of `font`; a `widthCheckFont` copy must also fit within the pixel limit.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    // Replaces the text and selects all of it.
    virtual void SetText(const std::wstring& text, bool leftPosToZero = true);
    virtual bool IsWordChar(wchar_t character);
    // The character index a press at (x, y) lands on.
    virtual int CharIndexAt(int x, int y);
    // Scrolls until the caret is in view, by 10 characters or by 1.
    virtual void ScrollCaretIntoView(bool bigSteps);

    // An opaque field redraws alone; a translucent one with what lies below it.
    void Invalidate() override;
    using Widget::Invalidate;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    using Widget::Resize;
    bool AcceptsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t character) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDrag(int x, int y) override;

    // The text that is shown: the text, or the password mask.
    const std::wstring& GetDisplayString();
    bool HasSelection() const;

    int mId;
    std::wstring mString;
    std::wstring mPasswordDisplayString;
    Font* mFont = nullptr;
    std::vector<std::pair<Font*, int>> mWidthCheckList; // (font copy, pixel limit)
    EditListener* mEditListener;
    bool mShowingCursor = false;
    bool mDrawSelOverride = false; // show the selection without the focus
    bool mHadDoubleClick = false;  // word selecting
    int mCursorPos = 0;
    int mHilitePos = -1; // the selection's anchor, -1 for none
    int mBlinkAcc = 0;
    int mBlinkDelay = 40;
    int mLeftPos = 0;
    int mMaxChars = -1;
    int mMaxPixels = -1;
    wchar_t mPasswordChar = 0;
    std::wstring mUndoString;
    int mUndoCursor = 0;
    int mUndoHilitePos = 0;
    int mLastModifyIdx = 0;

private:
    struct EditState {
        std::wstring text;
        int cursor;
        int anchor;
    };

    void EnsureFont();
    bool KeyHeld(int keyCode) const;
    // Width of the display text up to `index`.
    int WidthTo(int index);
    // The caret's or `index`'s offset from the left position, in pixels.
    int OffsetFromLeft(int index);
    void CopySelection();
    void DeleteSelection();
    // Returns whether an undo step is due.
    bool Paste();
    bool DeleteBefore();
    bool DeleteAt();
    bool InsertTyped(wchar_t character);
    void MoveLeft(bool ctrl, bool shift);
    void MoveRight(bool ctrl, bool shift);
    bool HandleKeyCode(int keyCode, wchar_t character, bool ctrl, bool shift);
    void EnforcePixelLimits();
    void DrawPass(Graphics* g, bool selectionPass);
};

} // namespace Mivo
