// The picture table, assembled from its parts.

#include "tools/contentgen/Pictures.h"

namespace Mivo::ContentGen {

// Builds a new table on each call by passing one vector through the parts in turn, so the call
// order sets the row order.
std::vector<PictureEntry> PictureTable()
{
    std::vector<PictureEntry> table;
    AddInterfacePictures(table);
    AddScenePictures(table);
    AddComicPictures(table);
    AddBoardPictures(table);
    AddItemPictures(table);
    AddRoomPictures(table);
    AddMapPictures(table);
    AddBoardScreenPictures(table);
    AddEffectPictures(table);
    return table;
}

} // namespace Mivo::ContentGen
