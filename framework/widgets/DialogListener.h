#pragma once
// How a dialog box reports its own buttons to its listener: the dialog's id and the
// button's id (1000 yes / ok, 1001 no / cancel). Both are empty by default. Called on the
// main thread from the manager's input dispatch.

namespace Mivo {

class DialogListener {
public:
    virtual ~DialogListener() = default;
    // One of the dialog's buttons was pressed.
    virtual void OnDialogButtonPressed(int dialogId, int buttonId)
    {
        (void)dialogId;
        (void)buttonId;
    }
    // One of them was released over it; the dialog's result is already set.
    virtual void OnDialogButtonClicked(int dialogId, int buttonId)
    {
        (void)dialogId;
        (void)buttonId;
    }
};

} // namespace Mivo
