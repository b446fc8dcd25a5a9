#pragma once
// The player list ("UI/ChangeUser.txt"): a list whose first line makes a new player and
// whose other lines are the players, with Delete (1), Select (2) and Cancel (3). The
// window makes the list itself at the layout's point "LBPos" with the size "LBSize", and a
// scroll bar beside it that hides while there is nothing to scroll.
//
// A click on the first line opens the new-player window (EditDialog.h) over this one; the
// name it reports becomes a new, current player unless a player of that name exists, which
// shows the wrong-name box and asks again. Delete asks first; deleting the last player
// disables Delete and Select. Select (or a double click on a player) makes the selected
// player current, loads and saves; it acts only on a selected player line.
//
// Opened by the main menu; owned by the application's dialogs. Main thread only.

#include "game/shell/FlyWindow.h"

#include <memory>
#include <string>

namespace Mivo {

class GameApp;
class ListWidget;
class ScrollbarWidget;

class ChangeUserDialog : public FlyWindow {
public:
    enum ButtonId { kDelete = 1, kSelect = 2, kCancel = 3 };
    static constexpr int kListId = 0;
    static constexpr int kScrollbarWidth = 25;

    ChangeUserDialog(const std::string& layoutPath, GameApp* app);
    ~ChangeUserDialog() override;

    // No sound: Delete, Select and Cancel as above.
    void OnButtonClicked(int id) override;
    // One click on line 0 asks for a new name; a double click on a player selects it.
    void OnListLineClicked(int listId, int lineIndex, int clickCount) override;
    // The new-player window's report.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    ListWidget* GetList() { return mList.get(); }

private:
    void EnableButtons();
    void FillList();
    void DeleteSelected();
    void SelectSelected();
    void AddNamedUser(const std::wstring& name);

    GameApp* mApp;
    std::unique_ptr<ListWidget> mList;
    std::unique_ptr<ScrollbarWidget> mScrollbar;
    Widget* mDeleteButton = nullptr;
    Widget* mSelectButton = nullptr;
};

} // namespace Mivo
