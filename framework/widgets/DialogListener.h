#pragma once
// How a dialog box reports its buttons to its listener: the dialog's id and the button's id
// (1000 yes / ok, 1001 no / cancel). Called on the main thread.

namespace Mivo {

class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void OnDialogButtonPressed(int dialogId, int buttonId) = 0;
    virtual void OnDialogButtonClicked(int dialogId, int buttonId) = 0;
};

} // namespace Mivo
