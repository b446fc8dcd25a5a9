/*
 * Shows one restaurant's placed furniture on black, without a way to edit it. Choosing the
 * restaurant filters the profile's furniture through the shop catalogue into a room list, sorts it
 * and swaps the loaded room pictures to match. Drawing then needs only that list, and button
 * clicks go on to the listener.
 */
#include "game/meta/ShowRestDialog.h"

#include "framework/graphics/Graphics.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"

namespace Mivo {

ShowRestDialog::ShowRestDialog() : GameDialog(kDialogId, false)
{
    mLayout = std::make_unique<UILayout>("ui/showrest.txt", this);
    mCloseButton = mLayout->GetWidget("Close");
}

ShowRestDialog::~ShowRestDialog() = default;

void ShowRestDialog::SetRestaurant(int restaurant)
{
    mRestaurant = restaurant;
    UserManager& users = UserManager::Instance();
    ShopCatalogue& shop = ShopCatalogue::Instance();
    for (int i = 0; i < users.GetItemCount(LIST_FURNITURE); ++i) {
        const ProfileItem* owned = users.GetItem(i, LIST_FURNITURE);
        const ShopItem* item = shop.FindByName(owned->name);
        if (item && item->rank == restaurant && owned->placed == 1)
            mRoom.Add(item);
    }
    mRoom.SortByZOrder();
    std::vector<std::string> names;
    mRoom.CollectNames(names);
    // Releasing first frees the old room's pictures before new ones take memory; pictures needed
    // by both rooms stay loaded.
    shop.ReleaseRoomImages(names);
    shop.LoadRoomImages(names);
}

void ShowRestDialog::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    mRoom.Draw(*g);
}

void ShowRestDialog::OnButtonClicked(int id)
{
    if (gGameApp)
        gGameApp->PlaySoundByName("MouseDown", true);
    // Stored before the listener is told, since the listener may close the view in answer.
    mResult = id;
    if (mDialogListener)
        mDialogListener->OnDialogButtonClicked(mId, id);
}

} // namespace Mivo
