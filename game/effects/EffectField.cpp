/*
 * Keeps one shared lookup function for item pictures; until one is set, each query gives null
 * pictures.
 */
#include "game/effects/EffectField.h"

namespace Mivo {

namespace {
ItemPictureLookup gItemPictureLookup = nullptr;
}

void SetItemPictureLookup(ItemPictureLookup lookup) { gItemPictureLookup = lookup; }

ItemPictures FindItemPictures(int id) { return gItemPictureLookup ? gItemPictureLookup(id) : ItemPictures{}; }

} // namespace Mivo
