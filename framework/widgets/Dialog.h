#pragma once
// A dialog box widget: a header, lines of text, a footer and one or two buttons that report
// to a `DialogListener`. This is the part the application object relies on; the widget
// toolkit gives it its look and behaviour.
//
// Ownership: the application owns the dialogs it opens and deletes them. Main thread only.

#include "framework/widgets/Widget.h"

#include <string>

namespace Mivo {

class Image;

class Dialog : public Widget {
public:
    // The application passes no images.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const std::wstring& header,
           const std::wstring& lines, const std::wstring& footer, int buttonMode)
        : mId(id), mIsModal(isModal), mHeader(header), mLines(lines), mFooter(footer), mButtonMode(buttonMode)
    {
        (void)componentImage;
        (void)buttonComponentImage;
    }

    bool IsModal() const { return mIsModal; }
    // The height the dialog needs at `width` pixels.
    virtual int MeasureHeight(int width)
    {
        (void)width;
        return mHeight;
    }

    int mId = 0;
    int mResult = -1; // -1 while open, else the id of the released button
    bool mIsModal = false;
    std::wstring mHeader;
    std::wstring mLines;
    std::wstring mFooter;
    int mButtonMode = 0;
};

} // namespace Mivo
