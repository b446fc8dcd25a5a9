#pragma once
// Shared pieces of the shell's widget tests: resource pointers set for one test, a record
// of dialog reports, and the fixture pictures and font of the widget tests.

#include "framework/widgets/DialogListener.h"
#include "game/shell/ResourceId.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <string>
#include <vector>

namespace Mivo::test {

// Points a resource pointer (`Res::FONT_DEFAULT`, `Res::IMAGE_TIP`...) at a test object
// and restores it when the test ends.
template <typename T>
class ScopedResource {
public:
    ScopedResource(T*& slot, T* value) : mSlot(slot), mOld(slot) { slot = value; }
    ~ScopedResource() { mSlot = mOld; }
    ScopedResource(const ScopedResource&) = delete;
    ScopedResource& operator=(const ScopedResource&) = delete;

private:
    T*& mSlot;
    T* mOld;
};

// Records each dialog report as "dialog:button".
class ReportLog : public DialogListener {
public:
    void OnDialogButtonClicked(int dialogId, int buttonId) override
    {
        mReports.push_back(std::to_string(dialogId) + ":" + std::to_string(buttonId));
    }
    std::vector<std::string> mReports;
};

} // namespace Mivo::test
