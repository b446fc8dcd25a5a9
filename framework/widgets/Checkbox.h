#pragma once
// A two-state box that flips on every press, whatever the mouse button and click count,
// and reports the new state to its listener. It is drawn from two pictures, from two parts
// of the unchecked picture, or as a plain outlined box with a cross.
//
// Ownership: pictures and listener are borrowed; the listener may be null. Threads: main
// thread only.

#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

namespace Mivo {

class CheckboxListener;
class Graphics;

// The look of a two-state box without pictures: a `background` box inside a one-pixel
// `outline`, crossed from corner to corner in `cross` when checked.
void DrawPlainCheckBox(Graphics* g, int width, int height, bool checked, const Color& outline,
                       const Color& background, const Color& cross);

class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    // Stores the state; with `notify` the listener hears it, changed or not.
    virtual void SetChecked(bool checked, bool notify = true);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    using Widget::MouseDown;

    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    Rect mCheckedRect;
    Rect mUncheckedRect;
    Color mOutlineColor{255, 255, 255};
    Color mBkgColor{80, 80, 80};
    Color mCheckColor{255, 255, 0};
};

} // namespace Mivo
