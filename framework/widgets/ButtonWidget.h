#pragma once
// The push button. It is drawn from pictures (a normal picture with optional hovered,
// pressed and disabled ones, or parts of the normal picture chosen by source rectangles) or,
// without pictures, as a bevelled box. It can fade its hovered picture in and out, and it
// reports presses, clicks (a release while the pointer is still over it), holding, hovering
// and pointer moves to its listener.
//
// Colour table: 0 label, 1 label while hovered or pressed, 2 dark edge, 3 light edge,
// 4 shade, 5 face.
//
// Ownership: the button owns its font copy; pictures and the listener are borrowed and the
// listener must be set. Threads: main thread only.

#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Mivo {

class ButtonListener;
class Font;

class ButtonWidget : public Widget {
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    // Draws `srcRect` of the normal picture when it has a width, else `image` whole.
    virtual void DrawStateImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y);
    // Keeps a copy of `font`; the old copy is deleted.
    virtual void SetFont(Font* font);
    // Down, over and enabled.
    virtual bool IsPressedDown();

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    using Widget::MouseDown;
    using Widget::MouseUp;

    int mId;
    std::wstring mLabel;
    int mLabelJustify = 0; // 0 centred, 1 right, else left
    Font* mFont = nullptr;
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false;
    bool mBtnNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mButtonListener;
    double mOverAlpha = 0;
    double mOverAlphaSpeed = 0;
    double mOverAlphaFadeInSpeed = 0;

protected:
    // Creates the default system font when there is none and the label is not empty.
    virtual void EnsureFont();
    // A picture "exists" for a state when it or its source rectangle does.
    bool HasPicture(Image* image, const Rect& srcRect) const;
    // Whether hovering changes the look, so that entering and leaving must redraw.
    bool HoverChangesLook();
    // The hovered picture over the normal one at the current hover alpha.
    void DrawHoverBlend(Graphics* g, Image* hovered, const Rect& hoveredRect);

private:
    void DrawPictureLook(Graphics* g, bool pressed, int labelX, int labelY);
    void DrawBoxLook(Graphics* g, bool pressed, int labelX, int labelY);
    void DrawLabel(Graphics* g, int x, int y, int colorIndex);
};

} // namespace Mivo
