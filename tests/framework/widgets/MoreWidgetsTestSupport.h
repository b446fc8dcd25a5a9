/*
 * Test doubles stand in for the font, the listeners and the application, so widget tests run
 * without real text drawing or a window. The recorders keep each noted call in order as a value or
 * a short string, which a test clears and compares as a whole vector. The edit recorder also
 * answers the field's questions from public fields, and the scripted application hands each loop
 * step to a callback.
 */
#pragma once
// Fixtures of the scroll bar, list, edit field and dialog tests: a font of fixed metrics,
// listeners that record their calls, and an application whose loop steps run a script.

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo::test {

// Every character but NUL and DEL is `charWidth` wide; drawing only notes the text.
class FixedFont : public Font {
public:
    explicit FixedFont(int height = 10, int charWidth = 6) : mCharWidth(charWidth)
    {
        mHeight = height;
        // Integer arithmetic: height 10 gives an ascent of 8, height 20 gives 16.
        mAscent = height * 4 / 5;
    }
    int StringWidth(const std::wstring& text) override
    {
        int width = 0;
        for (wchar_t c : text)
            width += (c == 0 || c == 127) ? 0 : mCharWidth;
        return width;
    }
    void DrawString(Graphics*, int, int, const std::wstring& text, const Color&, const Rect&) override
    {
        // Without a target vector the text is dropped, so tests that only need metrics can leave
        // mDrawn null.
        if (mDrawn != nullptr)
            mDrawn->push_back(text);
    }
    // The copy is a new heap object that the caller has to delete. It carries the same mDrawn
    // pointer, so that vector must outlive the copies too.
    Font* Duplicate() override { return new FixedFont(*this); }

    int mCharWidth;
    std::vector<std::wstring>* mDrawn = nullptr; // shared by copies: every text drawn
};

class ScrollRecorder : public ScrollListener {
public:
    void OnScrolled(int, double value) override { mValues.push_back(value); }
    std::vector<double> mValues;
};

class ListRecorder : public ListListener {
public:
    void OnListLineClicked(int id, int line, int count) override { Log("clicked", id, line, count); }
    void OnListClosed(int id) override { Log("closed", id); }
    void OnListHoverChanged(int id, int oldLine, int newLine) override { Log("hover", id, oldLine, newLine); }

    std::vector<std::string> mCalls;

private:
    // The value -99 marks an argument that was not given and is left out of the text. -1 could not
    // serve, because it is a real row value meaning none: "hover 1 -1 1".
    void Log(const char* what, int id, int a = -99, int b = -99)
    {
        std::string call = std::string(what) + " " + std::to_string(id);
        for (int value : {a, b})
            if (value != -99)
                call += " " + std::to_string(value);
        mCalls.push_back(call);
    }
};

class EditRecorder : public EditListener {
public:
    void OnEditSubmitted(int, const std::wstring& text) override { mSubmitted.push_back(text); }
    bool FilterKey(int, int keyCode) override
    {
        mKeys.push_back(keyCode);
        return true;
    }
    // Returns false for a character listed in mRefusedChars; an empty list refuses none.
    bool FilterChar(int, wchar_t c) override { return mRefusedChars.find(c) == std::wstring::npos; }
    bool AcceptEditedText(int, const std::wstring&) override { return mAcceptEdits; }

    std::vector<std::wstring> mSubmitted;
    std::vector<int> mKeys;
    std::wstring mRefusedChars;
    bool mAcceptEdits = true;
};

class DialogRecorder : public DialogListener {
public:
    void OnDialogButtonPressed(int dialogId, int buttonId) override
    {
        mCalls.push_back("pressed " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void OnDialogButtonClicked(int dialogId, int buttonId) override
    {
        mCalls.push_back("clicked " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    std::vector<std::string> mCalls;
};

// An application that never opens a window: each loop step runs `mOnStep` instead.
class ScriptedApp : public MivoAppBase {
public:
    bool StepMainLoop(bool* updated) override
    {
        if (updated != nullptr)
            *updated = false;
        // The count goes up before the callback, so the script sees 1 during the first step.
        // mStepResult is read after it, so the script can change what this very step returns.
        ++mSteps;
        if (mOnStep)
            mOnStep();
        return mStepResult;
    }
    std::function<void()> mOnStep;
    bool mStepResult = true;
    int mSteps = 0;
};

} // namespace Mivo::test
