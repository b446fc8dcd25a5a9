#include "tools/contentcheck/TipFit.h"

#include "framework/graphics/Font.h"
#include "game/shell/TipWindow.h"

#include <sstream>

namespace Mivo::ContentCheck {

TipFit::TipFit(Font* font, int okHeight, int arrowHeight, const Rect& screen)
    : mDialog(nullptr, nullptr, 0, false, L"", L"", L"", 0), mOkHeight(okHeight), mArrowHeight(arrowHeight),
      mScreen(screen)
{
    mDialog.SetTitleFont(font);
    mDialog.SetBodyFont(font);
    const int inset = TipWindow::kInset;
    mDialog.mBackgroundInsets = {inset, inset, inset, inset};
}

int TipFit::TextHeight(const std::wstring& text)
{
    mDialog.mDialogLines = text;
    return mDialog.MeasureHeight(TipWindow::kWidth);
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
    // As `TipWindow::ContentHeight` has it: the Ok button and an inset below the text.
    const int height = TextHeight(text) + mOkHeight + TipWindow::kInset;
    return TipWindow::PlaceBeside(Point(x, y), mScreen, height, TipWindow::kArrowInset, mArrowHeight).window;
}

bool TipFit::OnScreen(const Rect& window) const { return window.Intersection(mScreen) == window; }

std::vector<TipFit::Button> TipFit::CoveredButtons(const Rect& window, const std::vector<Button>& buttons)
{
    std::vector<Button> covered;
    for (const Button& button : buttons) {
        // Rectangles that only touch share no pixel.
        const Rect overlap = window.Intersection(button.place);
        if (overlap.mWidth > 0 && overlap.mHeight > 0)
            covered.push_back(button);
    }
    return covered;
}

} // namespace Mivo::ContentCheck
