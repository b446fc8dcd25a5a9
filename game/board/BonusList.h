#pragma once
// The program-wide list of the eight board bonuses, in `BonusKind` order (its index is the
// kind), and the maker of a bonus of any kind.
//
// Ownership: the board fills the list once and the bonuses live to the end of the program;
// `DeleteBonusList` frees them at exit. `MakeBonus` hands a new bonus to its caller (the
// unlock dialog owns the one it shows). Threads: main thread, and the loading thread that
// makes the board screen.

#include "game/board/Bonus.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

// A new bonus of `kind` (0..7); null for any other value.
std::unique_ptr<Bonus> MakeBonus(int kind);

// The list; empty until the board fills it.
std::vector<Bonus*>& GetBonusList();
// Fills an empty list with one bonus of each kind; nothing when it is filled already.
void FillBonusList();
// Deletes the bonuses and empties the list.
void DeleteBonusList();
// The listed bonus with exactly that name (case counts; the Lightning is "Pepper"), or null.
Bonus* FindBonusByName(const std::string& name);

} // namespace Mivo
