#pragma once
// How a check box reports its state, with its integer id. Empty by default. Called on the
// main thread from the manager's input dispatch.

namespace Mivo {

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    // Toggled by a press, or `SetChecked` asked to notify.
    virtual void OnCheckboxToggled(int checkboxId, bool checked)
    {
        (void)checkboxId;
        (void)checked;
    }
};

} // namespace Mivo
