#pragma once
// "Marker List": a modal dialog of demo playback listing the bookmarks still ahead, each
// with the time from it to the end of the demo. A double click on a line chooses it.

#include "framework/widgets/Dialog.h"
#include "framework/widgets/ListListener.h"

#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ListWidget;

class MarkerListDialog : public Dialog, public ListListener {
public:
    static constexpr int kDialogId = 0x4D4C; // "ML"
    static constexpr int kListId = 100;

    // Each line with its update number.
    explicit MarkerListDialog(std::vector<std::pair<std::string, int>> lines);
    ~MarkerListDialog() override;

    // The update number of the chosen line; valid once the result is set.
    int GetChosenUpdate() const { return mChosenUpdate; }

    void Resize(int x, int y, int width, int height) override;
    using Dialog::Resize;
    void OnListLineClicked(int listId, int lineIndex, int clickCount) override;

    ListWidget* mList;

private:
    std::vector<std::pair<std::string, int>> mLines;
    int mChosenUpdate = 0;
};

} // namespace Mivo
