/*
 * Shows the given lines in a list widget that the dialog owns and turns a double click into a
 * choice. Rows are added in the order of mLines, so a clicked row's index leads straight to its
 * update number.
 */
#include "framework/app/demo/MarkerListDialog.h"

#include "framework/common/Strings.h"
#include "framework/widgets/ListWidget.h"

namespace Mivo {

MarkerListDialog::MarkerListDialog(std::vector<std::pair<std::string, int>> lines)
    : Dialog(nullptr, nullptr, kDialogId, true, L"Marker List", L"", L"", 0),
      mList(new ListWidget(kListId, nullptr, this)), mLines(std::move(lines))
{
    // Reads mLines, since the parameter has already been moved from.
    for (const auto& line : mLines)
        mList->AddLine(StringToWString(line.first), false);
    AddWidget(mList);
}

MarkerListDialog::~MarkerListDialog()
{
    RemoveWidget(mList);
    delete mList;
}

void MarkerListDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    // The list fills the client area less 10 pixels on every side, below the title.
    int top = mBackgroundInsets.mTop + 20;
    mList->Resize(10, top, width - 20, height - top - 10);
}

void MarkerListDialog::OnListLineClicked(int, int lineIndex, int clickCount)
{
    // Single clicks and indices outside mLines, such as -1, change nothing.
    if (clickCount < 2 || lineIndex < 0 || lineIndex >= int(mLines.size()))
        return;
    mChosenUpdate = mLines[size_t(lineIndex)].second;
    mResult = kYesButtonId;
}

} // namespace Mivo
