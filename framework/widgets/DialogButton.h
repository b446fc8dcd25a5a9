#pragma once
// A button whose frame picture is stretched as a nine-part frame over the whole button:
// either the whole picture, or the part of it that the button's state selects through the
// source rectangles. The label moves by the press offset while pressed. Without a frame
// picture it draws as a plain button.
//
// Ownership and threads as for `ButtonWidget`; the frame picture is borrowed.

#include "framework/widgets/ButtonWidget.h"

namespace Mivo {

class DialogButton : public ButtonWidget {
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage;
    int mTranslateX = 1; // press offset
    int mTranslateY = 1;
    int mTextOffsetX = 0; // label offset
    int mTextOffsetY = 0;

protected:
    void EnsureFont() override;

private:
    // Source-rectangle mode: the part of the frame picture for the current state.
    void DrawStateFrame(Graphics* g, bool pressed);
};

} // namespace Mivo
