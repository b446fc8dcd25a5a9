/*
 * Sets a new cell's three sprites to draw about their centres and opens its lock stepwise.
 */
#include "game/board/ChipCell.h"

namespace Mivo {

ChipCell::ChipCell()
{
    for (Sprite* sprite : {&ChipSprite, &SecretSprite, &LockSprite})
        sprite->mCentred = true;
}

void ChipCell::StepLock()
{
    LockKind = LockKind == 3 ? 1 : 0;
    if (LockKind == 0)
        JustUnlocked = true;
}

} // namespace Mivo
