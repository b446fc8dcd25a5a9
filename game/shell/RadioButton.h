#pragma once
// A two-state button with an optional text label, drawn from up to five pictures (normal,
// checked, hovered, pressed, disabled) or from source rectangles of the normal picture, or,
// without pictures, as a grey box in a white frame with a yellow cross when checked.
// Releasing the mouse over it checks it, releasing elsewhere unchecks it; every change is
// reported to a check-box listener.
//
// Colour table: 0 label, 1 label while hovered, then the button's edge and face colours.
//
// Ownership: the pictures and the listener are borrowed (the listener may be null); the
// font is the button's own copy. Threads: main thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Mivo {

class CheckboxListener;
class Font;

class RadioButton : public Widget {
public:
    RadioButton(Image* normalImage, Image* checkedImage, int id, CheckboxListener* listener, Image* overImage,
                Image* downImage, Image* disabledImage);
    ~RadioButton() override;

    // Stores the state; with `tell` the listener hears it, changed or not.
    virtual void SetChecked(bool checked, bool tell);
    virtual bool IsChecked();
    // Keeps a copy of `font` (null: none; the label is then drawn in the default font).
    void SetFont(Font* font);

    void Draw(Graphics* g) override;
    // After a press on the button: checked when released over it, and the listener hears
    // it either way.
    void MouseUp(int x, int y, int button, int clickCount) override;
    using Widget::MouseUp;

    CheckboxListener* mListener;
    int mId;
    std::wstring mLabel;
    int mJustification = 0; // 0 centred, 1 right, other values left
    std::unique_ptr<Font> mFont;
    bool mChecked = false;
    Image* mNormalImage;
    Image* mCheckedImage;
    Image* mOverImage;
    Image* mDownImage;
    Image* mDisabledImage;
    // Parts of the normal picture; an empty one is not used.
    Rect mCheckedRect;
    Rect mUncheckedRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    // The look without pictures.
    Color mOuterColor{255, 255, 255, 255};
    Color mInnerColor{80, 80, 80};
    Color mCrossColor{255, 255, 0};

private:
    // Draws the state's own picture or its part of the normal one; false when it has
    // neither.
    bool DrawStatePicture(Graphics* g, Image* image, const Rect& srcRect);
    void DrawNormal(Graphics* g);
    void DrawLabel(Graphics* g, int offset);
};

} // namespace Mivo
