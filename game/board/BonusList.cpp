/*
 * Builds bonuses by kind and keeps one shared list of them, created on first access. FillBonusList
 * hands ownership of the new objects to the raw pointers in the list, and DeleteBonusList is the
 * matching release; lookups by name walk the same list.
 */
#include "game/board/BonusList.h"

#include "game/board/BonusHint.h"
#include "game/board/BonusKnife.h"
#include "game/board/BonusLightning.h"
#include "game/board/BonusLineBreak.h"
#include "game/board/BonusReplace.h"
#include "game/board/BonusShuffle.h"
#include "game/board/BonusTimer.h"
#include "game/board/BonusX2.h"

namespace Mivo {

std::unique_ptr<Bonus> MakeBonus(int kind)
{
    switch (kind) {
    case BONUS_KNIFE:
        return std::make_unique<BonusKnife>();
    case BONUS_SHUFFLE:
        return std::make_unique<BonusShuffle>();
    case BONUS_LINEBREAK:
        return std::make_unique<BonusLineBreak>();
    case BONUS_HINT:
        return std::make_unique<BonusHint>();
    case BONUS_TIMER:
        return std::make_unique<BonusTimer>();
    case BONUS_LIGHTNING:
        return std::make_unique<BonusLightning>();
    case BONUS_REPLACE:
        return std::make_unique<BonusReplace>();
    case BONUS_X2:
        return std::make_unique<BonusX2>();
    default:
        return nullptr;
    }
}

std::vector<Bonus*>& GetBonusList()
{
    static std::vector<Bonus*> list;
    return list;
}

void FillBonusList()
{
    std::vector<Bonus*>& list = GetBonusList();
    if (!list.empty())
        return;
    // Pushing in rising order makes each index equal its kind; a skipped kind would shift the ones
    // after it.
    for (int kind = 0; kind < BONUS_KIND_COUNT; ++kind)
        list.push_back(MakeBonus(kind).release());
}

void DeleteBonusList()
{
    for (Bonus* bonus : GetBonusList())
        delete bonus;
    // Without this the list would keep dangling pointers and a later fill would see it as not
    // empty.
    GetBonusList().clear();
}

Bonus* FindBonusByName(const std::string& name)
{
    for (Bonus* bonus : GetBonusList()) {
        if (bonus->mName == name)
            return bonus;
    }
    return nullptr;
}

} // namespace Mivo
