#pragma once
// The restaurant view: a look from the map into a restaurant the player has reached, with
// the furniture placed there standing on a black screen and a close button; nothing can be
// changed in it.
//
// The map makes one for each look (`SetRestaurant` right after construction), listens to
// it, adds it to the application's dialogs and closes it by its id (18) when any of its
// buttons reports. The furniture is a snapshot of the profile when the view opens. The
// layout is "ui/showrest.txt" with the button "Close". The dialog owns its layout and its
// furniture list; the room pictures stay loaded when it goes. Main thread only.

#include "game/meta/RoomItemList.h"
#include "game/shell/GameDialog.h"

#include <memory>

namespace Mivo {

class UILayout;
class Widget;

class ShowRestDialog : public GameDialog {
public:
    static constexpr int kDialogId = 18;

    // Not modal; an empty room.
    ShowRestDialog();
    ~ShowRestDialog() override;

    // Stands the profile's placed furniture of `restaurant` in the room, with the room's
    // placement rules, and keeps exactly those room pictures loaded. Names the shop does
    // not know are skipped.
    virtual void SetRestaurant(int restaurant);

    // Black, then the furniture; the widgets draw above.
    void Draw(Graphics* g) override;
    // "MouseDown", the result, and (18, id) to the dialog listener.
    void OnButtonClicked(int id) override;

    std::unique_ptr<UILayout> mLayout;
    Widget* mCloseButton = nullptr;
    RoomItemList mRoom;
    int mRestaurant = 0;
};

} // namespace Mivo
