#pragma once
// The dialog box: a framed panel with a centred header line, a body of word-wrapped lines,
// an optional centred footer line and up to two buttons, which the user may drag around and
// which can run modally. The frame is a component picture stretched as a nine-part frame,
// or a flat grey panel with a drop shadow without one.
//
// The buttons are top-level widgets beside the dialog, not its children: the dialog adds
// them to the manager when it joins the tree, keeps them just in front of itself and lays
// them out in root coordinates whenever it moves. A click on one of them sets the result to
// the button's id (1000 yes / ok / single, 1001 no / cancel) and is reported to the dialog
// listener, which is the application object.
//
// Button modes: 0 none, 1 "YES" and "NO", 2 "OK" and "CANCEL", 3 one button labelled with
// the footer (the footer line is then not drawn).
//
// Colour table: 0 header, 1 lines, 2 footer, 3 button label, 4 hovered button label,
// 5 flat background, 6 flat outline.
//
// Ownership: the dialog owns its buttons and font copies; pictures and the listener are
// borrowed. The application registers dialogs by id and deletes them through its deferred-
// delete queue. Threads: main thread only.

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <climits>
#include <memory>
#include <string>

namespace Mivo {

class DialogButton;
class DialogListener;
class Font;
class Image;

class Dialog : public Widget, public ButtonListener {
public:
    struct Insets {
        int mLeft = 0;
        int mTop = 0;
        int mRight = 0;
        int mBottom = 0;
    };
    static constexpr int kYesButtonId = 1000;
    static constexpr int kNoButtonId = 1001;
    // The result while no button was clicked.
    static constexpr int kNoResult = INT_MAX;

    Dialog(Image* componentImage, Image* buttonComponentImage, int dialogId, bool isModal,
           const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode);
    ~Dialog() override;

    // Each button keeps its own copy.
    virtual void SetButtonsFont(Font* font);
    virtual void SetTitleFont(Font* font);
    virtual void SetBodyFont(Font* font);
    // The height the dialog needs at `width`.
    virtual int MeasureHeight(int width);
    virtual bool IsModal();
    // Runs the application's main loop until a button is clicked, the dialog leaves the
    // tree or the application shuts down; then, when asked, has the application close it.
    // Returns the result: the clicked button's id, or `kNoResult`. The dialog may already
    // be queued for deletion when this returns, so the caller must not touch it after a
    // closing run.
    virtual int RunModal(bool closeAfter = true);

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ZOrderChanged() override;
    // Index 3 and 4 also set the buttons' label colours.
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    using Widget::Resize;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDrag(int x, int y) override;

    void OnButtonPressed(int id) override;
    void OnButtonClicked(int id) override;
    using ButtonListener::OnButtonPressed;

    DialogListener* mDialogListener;
    Image* mComponentImage;
    DialogButton* mYesButton = nullptr;
    DialogButton* mNoButton = nullptr;
    std::wstring mDialogHeader;
    std::wstring mDialogFooter;
    std::wstring mDialogLines;
    int mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    int mTextAlign = 0;
    int mLineSpacingOffset = 0;
    int mButtonHeight;
    Insets mContentInsets;                   // around the frame
    Insets mBackgroundInsets{24, 24, 24, 24}; // between the frame and the text
    int mSpaceAfterHeader = 10;
    bool mDragging = false;
    int mDragMouseX = 0;
    int mDragMouseY = 0;
    int mId;
    bool mIsModal;
    int mResult = kNoResult;
    int mButtonHorzSpacing = 8;
    int mButtonSidePadding = 0;
    bool mDragEnabled = false;

private:
    // What a modal run needs to know after the dialog may have been deleted under it.
    struct ModalState {
        bool mAlive = true;
        int mResult = kNoResult;
    };

    void EnsureFonts();
    void LayoutButtons(int x, int y, int width, int height);
    // Both insets on the left and on the right together.
    int SideInsets() const;

    std::shared_ptr<ModalState> mModalState;
};

} // namespace Mivo
