#pragma once
// A text link: a label with optional shadow, underline and word wrap, drawn without a
// background in the text colour or, while the pointer is over it, the hovered colour. It
// reports to its `ButtonListener` as a button does.
//
// Ownership and threads as for `ButtonWidget`.

#include "framework/widgets/ButtonWidget.h"

namespace Mivo {

class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    // As for the button, then what lies below is redrawn: the link has no background.
    void MouseEnter() override;
    void MouseLeave() override;

    Color mColor{255, 255, 255};
    Color mOverColor{255, 255, 255};
    Color mShadowColor{0, 0, 0, 255};
    int mShadowOffsetX = 0;
    int mShadowOffsetY = 0;
    int mUnderlineSize = 1;
    int mUnderlineOffset = 3;
    int mJustification = 1; // 0 left, 1 centred, 2 right
    bool mWordWrap = false;

protected:
    void EnsureFont() override;
};

} // namespace Mivo
