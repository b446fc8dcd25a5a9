// The playback dialogs "Jump To Time" and "Marker List". They run modally over the
// playback, which stands still meanwhile; the live input that playback otherwise drops goes
// to them.
#include "framework/app/MivoAppBase.h"

#include "framework/app/demo/JumpToTimeDialog.h"
#include "framework/app/demo/MarkerListDialog.h"
#include "framework/graphics/Rect.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace Mivo {

namespace {
// The last text entered, kept beside the settings but outside the demo.
constexpr const char* kJumpTimeValue = "DemoJumpTime";
constexpr size_t kMaxStoredText = 1000;
const Rect kJumpToTimeRect(10, 10, 300, 160);
const Rect kMarkerListRect(10, 10, 300, 325);
} // namespace

int MivoAppBase::RunDemoDialog(Dialog* dialog, const Rect& rect)
{
    dialog->Resize(rect);
    AddDialog(dialog->mId, dialog);
    bool paused = mTimingPaused;
    mTimingPaused = true;
    mDemoDialogOpen = true;
    int result = dialog->RunModal(false);
    mDemoDialogOpen = false;
    mTimingPaused = paused;
    mTimeAccumulator = 0; // the time the dialog was open is not caught up
    mAccumulatorTime = platform::GetTickCount();
    return result;
}

void MivoAppBase::ShowJumpToTimeDialog()
{
    std::string text;
    platform::SettingValue stored;
    if (!mRegKey.empty() && platform::ReadSetting(RegistryKeyPath(), kJumpTimeValue, &stored) &&
        stored.type == platform::kSettingString)
        text.assign(stored.data.begin(), stored.data.begin() + std::min(stored.data.size(), kMaxStoredText));
    auto* dialog = new JumpToTimeDialog(text);
    int result = RunDemoDialog(dialog, kJumpToTimeRect);
    if (FindDialog(JumpToTimeDialog::kDialogId) != dialog)
        return; // closed from elsewhere
    text = dialog->GetText();
    CloseDialog(JumpToTimeDialog::kDialogId);
    if (result != Dialog::kYesButtonId)
        return;
    if (!mRegKey.empty())
        platform::WriteSetting(RegistryKeyPath(), kJumpTimeValue,
                               {platform::kSettingString, std::vector<uint8_t>(text.begin(), text.end())});
    JumpToDemoTime(text);
}

void MivoAppBase::ShowMarkerListDialog()
{
    auto* dialog = new MarkerListDialog(DemoMarkerLines());
    int result = RunDemoDialog(dialog, kMarkerListRect);
    if (FindDialog(MarkerListDialog::kDialogId) != dialog)
        return;
    int chosen = dialog->GetChosenUpdate();
    CloseDialog(MarkerListDialog::kDialogId);
    if (result == Dialog::kYesButtonId && chosen > mUpdateCount)
        mJumpTarget = chosen;
}

} // namespace Mivo
