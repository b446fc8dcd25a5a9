#pragma once
// Whether a tip shows whole: its text inside the tip window, and the window on the screen.
//
// The tip window (game/shell/TipWindow.h) is a framework dialog of fixed width, as tall as
// its text and Ok button need; the text is measured and wrapped as the dialog does it, with
// the content's font and Ok button rather than the running game's. The wrap breaks a line
// at a blank, and inside a word only when the word alone is wider than the text may be. The
// window is placed beside a screen point as the game places it, where it must cover no button
// of the screen under it: a player could neither see nor press that button until the tip is
// closed. Used by the content checker alone.

#include "framework/graphics/Rect.h"
#include "framework/widgets/Dialog.h"

#include <string>
#include <vector>

namespace Mivo {
class Font;
}

namespace Mivo::ContentCheck {

class TipFit {
public:
    // A button of the screen a tip shows over, by its layout section.
    struct Button {
        std::string name;
        Rect place;
    };

    // `font` (not owned) is the text's; `okHeight` and `arrowHeight` are the heights of the
    // Ok button and of the arrow picture.
    TipFit(Font* font, int okHeight, int arrowHeight, const Rect& screen);

    // The words of `text` that the wrap cuts in two, in text order; empty when none.
    std::vector<std::wstring> CutWords(const std::wstring& text);
    // Where the window showing `text` lies when placed beside the screen point (x, y).
    Rect Window(const std::wstring& text, int x, int y);
    // Whether `window` lies whole on the screen.
    bool OnScreen(const Rect& window) const;
    // The buttons that `window` covers a part of, in their order.
    static std::vector<Button> CoveredButtons(const Rect& window, const std::vector<Button>& buttons);

private:
    // The dialog's height for `text` at the window's width, Ok not counted.
    int TextHeight(const std::wstring& text);

    Dialog mDialog;
    int mOkHeight;
    int mArrowHeight;
    Rect mScreen;
};

} // namespace Mivo::ContentCheck
