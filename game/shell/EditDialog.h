#pragma once
// The new-player window ("UI/NewUser.txt", dialog id 101 by its layout): one name field,
// "Edit", of at most 15 characters, with Ok (1) and Cancel. The name is trimmed of blanks
// on every button; Ok with an empty name does nothing, any other button flies the window
// out. Enter in the field is Ok. The window's listener (the main menu or the player list)
// makes the player when the window reports Ok, reading the name with `GetName`.
//
// The field takes only characters a player list can store: U+0020 to U+00FF without the
// control characters and without '/' and '\', so every name has an 8-bit form.
//
// Opened by `GameApp::ShowNewUserDialog`; owned by the application's dialogs. Main thread
// only.

#include "game/shell/FlyWindow.h"

#include <string>

namespace Mivo {

class EditWidget;

class EditDialog : public FlyWindow {
public:
    static constexpr int kOkButton = 1;
    static constexpr int kMaxNameLength = 15;

    explicit EditDialog(const std::string& layoutPath);

    // Whether a player's name may hold the character.
    static bool IsNameChar(wchar_t character);
    // Whether a new player may take the name: no player has it (in any letter case) and the
    // profile store can write a file under it (not ".", ".." nor the player list's name).
    static bool IsFreeName(const std::wstring& name);

    // Appends a player of that name with the application's current volumes; it becomes
    // the current player and is saved. Where a player file of that name exists already,
    // the player is read from it (progress, volumes and the name as stored) rather than
    // written over. The player's name as it now stands.
    static std::wstring AddUser(const std::wstring& name);

    // The name field's text (trimmed once a button was clicked); empty without a field.
    std::wstring GetName() const;

    // The field takes the focus on the first update.
    void Update() override;
    // The dialog, then the layout's pictures of level 0.
    void Draw(Graphics* g) override;
    // Trims the name; Ok needs a name, every other button flies out.
    void OnButtonClicked(int id) override;
    // Enter: Ok.
    void OnEditSubmitted(int editId, const std::wstring& text) override;
    bool FilterChar(int editId, wchar_t character) override;
    // Refuses pasted text with characters a name may not hold.
    bool AcceptEditedText(int editId, const std::wstring& text) override;

    EditWidget* mEdit = nullptr;
    bool mFocusPending = true;
};

} // namespace Mivo
