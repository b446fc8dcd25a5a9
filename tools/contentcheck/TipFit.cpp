#include "tools/contentcheck/TipFit.h"

#include "framework/graphics/Font.h"

#include <sstream>

namespace Mivo::ContentCheck {

namespace {

constexpr int kWidth = 350;
constexpr int kInset = 40;       // round the text, and below the Ok button
constexpr int kArrowInset = 80;  // how far the window reaches past its point

} // namespace

TipFit::TipFit(Font* font, int okHeight, int arrowHeight, const Rect& screen)
    : mDialog(nullptr, nullptr, 0, false, L"", L"", L"", 0), mOkHeight(okHeight), mArrowHeight(arrowHeight),
      mScreen(screen)
{
    mDialog.SetTitleFont(font);
    mDialog.SetBodyFont(font);
    mDialog.mBackgroundInsets = {kInset, kInset, kInset, kInset};
}

int TipFit::TextHeight(const std::wstring& text)
{
    mDialog.mDialogLines = text;
    return mDialog.MeasureHeight(kWidth);
}

std::vector<std::wstring> TipFit::CutWords(const std::wstring& text)
{
    // A word the wrap keeps whole takes one line, as a single letter does.
    const int oneLine = TextHeight(L"x");
    std::vector<std::wstring> cut;
    std::wistringstream words(text);
    std::wstring word;
    while (words >> word)
        if (TextHeight(word) > oneLine)
            cut.push_back(word);
    return cut;
}

Rect TipFit::Window(const std::wstring& text, int x, int y)
{
    const int height = TextHeight(text) + mOkHeight + kInset;
    const bool right = x > mScreen.mWidth - x;
    const bool bottom = y > mScreen.mHeight - y;
    return Rect(right ? x + kArrowInset - kWidth : x - kArrowInset, bottom ? y - mArrowHeight - height : y + mArrowHeight,
                kWidth, height);
}

bool TipFit::OnScreen(const Rect& window) const { return window.Intersection(mScreen) == window; }

} // namespace Mivo::ContentCheck
