// Edit field: typing, selection, undo, the clipboard, limits, the password mask, the key
// filter and the control characters the window system types for Ctrl and editing keys.

#include "framework/widgets/EditWidget.h"
#include "tests/framework/widgets/MoreWidgetsTestSupport.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

constexpr int kShift = 16;
constexpr int kCtrl = 17;

// A focused 100 x 20 field in a manager, with a fixed font 6 pixels per character, and an
// application whose clipboard the field uses.
class EditFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.SetFont(&font);
        edit.Resize(0, 0, 100, 20);
        manager->AddWidget(&edit);
        manager->SetFocus(&edit);
    }
    void TearDown() override { manager->RemoveWidget(&edit); }

    void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
            edit.KeyChar(c);
    }
    // A key with Ctrl held, as the window system sends it: the key, then its character.
    void CtrlKey(int keyCode, wchar_t character)
    {
        manager->mKeyDown[kCtrl] = 1;
        edit.KeyDown(keyCode);
        edit.KeyChar(character);
        manager->mKeyDown[kCtrl] = 0;
    }
    void Hold(int keyCode, bool down) { manager->mKeyDown[keyCode] = down ? 1 : 0; }

    ScriptedApp app;
    std::unique_ptr<WidgetManager> manager = MakeManager();
    FixedFont font;
    EditRecorder listener;
    EditWidget edit{5, &listener};
};

TEST_F(EditFieldTest, SetTextSelectsAllAndTypingReplacesIt)
{
    edit.SetText(L"hello");
    EXPECT_EQ(edit.mCursorPos, 5);
    EXPECT_EQ(edit.mHilitePos, 0);
    Type(L"x");
    EXPECT_EQ(edit.mString, L"x");
    EXPECT_EQ(edit.mCursorPos, 1);
    EXPECT_EQ(edit.mHilitePos, -1);
}

TEST_F(EditFieldTest, UndoRestoresTheLastStepAndRedoes)
{
    Type(L"abc");
    CtrlKey('Z', 26);
    EXPECT_EQ(edit.mString, L"");
    CtrlKey('Z', 26);
    EXPECT_EQ(edit.mString, L"abc");
    EXPECT_EQ(edit.mCursorPos, 3);

    // A run of Backspaces is one step.
    edit.KeyDown(8);
    edit.KeyDown(8);
    EXPECT_EQ(edit.mString, L"a");
    CtrlKey('Z', 26);
    EXPECT_EQ(edit.mString, L"abc");
}

TEST_F(EditFieldTest, ControlCharactersOfEditingKeysTypeNothing)
{
    Type(L"ab");
    // Backspace, Tab and Enter also arrive as the characters 8, 9 and 13; only their keys act.
    Type(std::wstring{8, 9, 13});
    EXPECT_EQ(edit.mString, L"ab");
    EXPECT_TRUE(listener.mSubmitted.empty());
    edit.KeyDown(13);
    EXPECT_EQ(listener.mSubmitted, std::vector<std::wstring>{L"ab"});
    edit.KeyDown(8);
    EXPECT_EQ(edit.mString, L"a");
    edit.KeyDown(36); // Home
    edit.KeyDown(8);  // at position 0: nothing
    EXPECT_EQ(edit.mString, L"a");
    edit.KeyDown(46); // Delete
    EXPECT_EQ(edit.mString, L"");
}

TEST_F(EditFieldTest, OnlyTheLetterZReachesTheKeyFilter)
{
    for (int key = 'A'; key <= 'Z'; ++key)
        edit.KeyDown(key);
    edit.KeyDown(37);
    EXPECT_EQ(listener.mKeys, (std::vector<int>{'Z', 37}));
}

TEST_F(EditFieldTest, CopyCutAndPasteGoThroughTheClipboard)
{
    Type(L"one two");
    Hold(kShift, true);
    for (int i = 0; i < 3; ++i)
        edit.KeyDown(37);
    Hold(kShift, false);
    CtrlKey('C', 3);
    EXPECT_EQ(app.ReadClipboardText(), "two");
    EXPECT_EQ(edit.mHilitePos, 7); // copying keeps the selection
    CtrlKey('X', 24);
    EXPECT_EQ(edit.mString, L"one ");
    CtrlKey('V', 22);
    CtrlKey('V', 22);
    EXPECT_EQ(edit.mString, L"one twotwo");
    CtrlKey('Z', 26);
    EXPECT_EQ(edit.mString, L"one two");
}

TEST_F(EditFieldTest, PasteKeepsTheFirstLineWithinTheLimits)
{
    struct Case {
        std::string clipboard;
        int maxChars;
        std::wstring refused;
        std::wstring expected;
    };
    const Case cases[] = {
        {"0123456789", 5, L"", L"01234"},
        {"first\nsecond", -1, L"", L"first"},
        {"first\rsecond", -1, L"", L"first"},
        {"a\x7F" "b-c", -1, L"-", L"abc"}, // no width, refused by the filter
        {"", -1, L"", L""},
    };
    for (const Case& c : cases) {
        edit.SetText(L"");
        edit.mMaxChars = c.maxChars;
        listener.mRefusedChars = c.refused;
        app.CopyToClipboard(c.clipboard);
        CtrlKey('V', 22);
        EXPECT_EQ(edit.mString, c.expected) << c.clipboard;
    }
}

TEST_F(EditFieldTest, PasswordMaskIsWhatIsShownAndCopied)
{
    edit.mPasswordChar = L'*';
    edit.SetText(L"secret");
    EXPECT_EQ(edit.GetDisplayString(), L"******");
    CtrlKey('C', 3);
    EXPECT_EQ(app.ReadClipboardText(), "******");
}

TEST_F(EditFieldTest, RefusedEditsComeToNothing)
{
    Type(L"ab");
    edit.KeyDown(37);
    listener.mAcceptEdits = false;
    Type(L"x");
    edit.KeyDown(36);
    Hold(kShift, true);
    edit.KeyDown(35);
    Hold(kShift, false);
    EXPECT_EQ(edit.mString, L"ab");
    EXPECT_EQ(edit.mCursorPos, 1);
    EXPECT_EQ(edit.mHilitePos, -1);
}

TEST_F(EditFieldTest, PixelLimitDropsCharactersFromTheEnd)
{
    edit.mMaxPixels = 30; // five characters
    Type(L"abcdefg");
    EXPECT_EQ(edit.mString, L"abcde");
    FixedFont wide(10, 10);
    edit.SetFont(&font, &wide); // the second font must fit too: three characters
    Type(L"z");
    EXPECT_EQ(edit.mString, L"abc");
}

TEST_F(EditFieldTest, WordJumpsAndWordSelection)
{
    edit.SetText(L"abc de_f!gh");
    edit.KeyDown(36);
    Hold(kCtrl, true);
    edit.KeyDown(39);
    EXPECT_EQ(edit.mCursorPos, 4);
    edit.KeyDown(39);
    EXPECT_EQ(edit.mCursorPos, 9);
    edit.KeyDown(39);
    EXPECT_EQ(edit.mCursorPos, 11); // the last word ends at the end
    edit.KeyDown(37);
    EXPECT_EQ(edit.mCursorPos, 9);
    Hold(kCtrl, false);

    const struct {
        int cursor, anchor, end;
    } cases[] = {{1, 0, 3}, {5, 4, 8}, {3, 0, 8}, {10, 9, 11}};
    for (const auto& c : cases) {
        edit.mCursorPos = c.cursor;
        edit.SelectWord();
        EXPECT_EQ(edit.mHilitePos, c.anchor) << c.cursor;
        EXPECT_EQ(edit.mCursorPos, c.end) << c.cursor;
    }
}

TEST_F(EditFieldTest, PressesPlaceTheCursorAndDoubleClicksSelectAWord)
{
    edit.SetText(L"abc def");
    // Text starts at x 4; a press lands after a character 5 pixels past its middle.
    const struct {
        int x, index;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {13, 1}, {14, 2}, {99, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(edit.CharIndexAt(c.x, 5), c.index) << c.x;
    manager->MouseMove(30, 5);
    manager->MouseDown(30, 5, 1);
    manager->MouseUp(30, 5, 1);
    manager->MouseDown(30, 5, 2);
    manager->MouseUp(30, 5, 1);
    EXPECT_EQ(edit.mHilitePos, 4);
    EXPECT_EQ(edit.mCursorPos, 7);
}

TEST_F(EditFieldTest, CaretScrollsIntoViewAndANarrowFieldDoesNotHang)
{
    edit.SetText(std::wstring(40, L'w'), false);
    EXPECT_GT(edit.mLeftPos, 0);
    EXPECT_LT((edit.mCursorPos - edit.mLeftPos) * font.mCharWidth, 100 - 8);
    edit.KeyDown(36);
    EXPECT_EQ(edit.mLeftPos, 0);
    edit.Resize(0, 0, 10, 20); // narrower than one character and the margins
    edit.SetText(std::wstring(40, L'w'), false);
    EXPECT_EQ(edit.mLeftPos, 39);
}

TEST_F(EditFieldTest, CaretBlinksEveryFortyOneTicksWhileFocused)
{
    int toggles = 0;
    bool showing = edit.mShowingCursor;
    for (int tick = 0; tick < 82; ++tick) {
        manager->StepFrame();
        if (edit.mShowingCursor != showing) {
            showing = edit.mShowingCursor;
            ++toggles;
        }
    }
    EXPECT_EQ(toggles, 2);
    manager->SetFocus(nullptr);
    EXPECT_FALSE(edit.mShowingCursor);
}

} // namespace
} // namespace Mivo::test
