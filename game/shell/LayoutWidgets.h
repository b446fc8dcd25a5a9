#pragma once
// The framework widgets as layouts create them: each also keeps the names its pictures were
// found by (a file or a resource name, see the image rule in UILayout.h) and otherwise
// behaves as its base.
//
// Ownership and threads as for the bases: pictures are borrowed (the layout keeps those it
// read from files).

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/Slider.h"

#include <string>

namespace Mivo {

// The picture names of a button's four states.
struct ButtonImageNames {
    std::string mImage;
    std::string mOverImage;
    std::string mDownImage;
    std::string mDisabledImage;
};

class LayoutButton : public ButtonWidget {
public:
    LayoutButton(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

    ButtonImageNames mImageNames;
};

// Created without a frame picture; its style may give it one.
class LayoutDialogButton : public DialogButton {
public:
    LayoutDialogButton(Image* componentImage, int id, ButtonListener* listener)
        : DialogButton(componentImage, id, listener)
    {
    }

    ButtonImageNames mImageNames;
};

class LayoutCheckbox : public Checkbox {
public:
    LayoutCheckbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
        : Checkbox(uncheckedImage, checkedImage, id, listener)
    {
    }

    std::string mUncheckedImageName;
    std::string mCheckedImageName;
};

class LayoutSlider : public Slider {
public:
    LayoutSlider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
        : Slider(trackImage, thumbImage, id, listener)
    {
    }

    std::string mTrackImageName;
    std::string mThumbImageName;
};

} // namespace Mivo
