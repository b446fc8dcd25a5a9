#pragma once
// "Jump To Time": a modal dialog of demo playback with one edit line for a time before the
// end of the demo (hours:minutes:seconds, minutes:seconds or seconds) and "OK" / "CANCEL".
// Enter in the edit line counts as "OK".

#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditListener.h"

#include <string>

namespace Mivo {

class EditWidget;

class JumpToTimeDialog : public Dialog, public EditListener {
public:
    static constexpr int kDialogId = 0x4A54; // "JT"
    static constexpr int kEditId = 100;

    explicit JumpToTimeDialog(const std::string& text);
    ~JumpToTimeDialog() override;

    // The edit line's text (8-bit, at most 500 characters).
    std::string GetText() const;

    void OnAttached(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;
    using Dialog::Resize;
    void OnEditSubmitted(int editId, const std::wstring& text) override;

    EditWidget* mEdit;
};

} // namespace Mivo
