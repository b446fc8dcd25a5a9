// The run search of the chip field and what runs do to the cells they cover.

#include "game/board/ChipField.h"

#include "game/meta/ItemCatalog.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

namespace {

// Finds rows and columns of three or more equal chips, hits the cells they cover and marks their
// chips as removed. FindMatches scans the rows, then the columns; a run that closes becomes an
// entry in Groups, and HitCell steps each covered cell's lock or takes a layer and a matching
// secret. Item ids stay as they are during the search, so a run crossing another is still found.
// MarkMatched changes them afterwards from Groups, so it must follow the search; MarkCascade joins
// the two and tells the listener last.
Image* LockPicture(int kind)
{
    switch (kind) {
    case 1:
        return Res::IMAGE_CHAIN;
    case 2:
        return Res::IMAGE_CHAIN1;
    case 3:
        return Res::IMAGE_CHAIN2;
    default:
        return nullptr;
    }
}

} // namespace

Image* ChipField::ChipPicture(int itemId)
{
    // A negative id skips the catalogue and an unknown one finds nothing; both give null, which
    // leaves the chip sprite without a picture.
    const ItemInfo* item = itemId >= 0 ? ItemCatalog::Instance().FindById(itemId) : nullptr;
    return item ? item->picture.get() : nullptr;
}

Image* ChipField::SecretPicture(int itemId)
{
    const ItemInfo* item = itemId >= 0 ? ItemCatalog::Instance().FindById(itemId) : nullptr;
    return item ? item->secretImage.get() : nullptr;
}

// More than a query: each run found hits its cells at once, so a second call on the same board
// hits them again. Groups holds the runs of the latest call only.
int ChipField::FindMatches(bool includeMoving, bool keepLayers, Point swapA, Point swapB)
{
    Groups.clear();
    ScanLine(true, includeMoving, keepLayers, swapA, swapB);
    ScanLine(false, includeMoving, keepLayers, swapA, swapB);
    return int(Groups.size());
}

// One pass over the rows (or the columns) of the bounds, keeping an open run per line.
void ChipField::ScanLine(bool rows, bool includeMoving, bool keepLayers, Point swapA, Point swapB)
{
    const int firstLine = rows ? FirstRow : FirstCol;
    const int lines = rows ? Height : Width;
    const int firstPos = rows ? FirstCol : FirstRow;
    const int endPos = firstPos + (rows ? Width : Height);
    // With no active cell the bounds are all -1, so the loop would go from -1 to below -2 and does
    // not run.
    for (int line = firstLine; line < firstLine + lines; ++line) {
        int runItem = kNoItem;
        int runLength = 0; // 0: no run open
        for (int pos = firstPos; pos < endPos; ++pos) {
            const ChipCell& cell = rows ? Cell(pos, line) : Cell(line, pos);
            // An inactive cell, a negative item id or, unless includeMoving is set, a moving chip
            // ends the open run and starts none.
            const bool qualifies = cell.Active && cell.ItemId >= 0 && (includeMoving || !cell.IsMoving());
            if (qualifies && runLength > 0 && cell.ItemId == runItem) {
                ++runLength;
                continue;
            }
            if (runLength >= 3)
                AddGroup(rows, line, pos, runLength, runItem, keepLayers, swapA, swapB);
            runLength = qualifies ? 1 : 0;
            runItem = qualifies ? cell.ItemId : kNoItem;
        }
        // A run that reaches the edge of the bounds has no further cell to close it.
        if (runLength >= 3)
            AddGroup(rows, line, endPos, runLength, runItem, keepLayers, swapA, swapB);
    }
}

// `end` is the position just past the run's last cell.
void ChipField::AddGroup(bool rows, int line, int end, int length, int itemId, bool keepLayers, Point swapA,
                         Point swapB)
{
    MatchGroup group;
    group.ItemId = itemId;
    group.Length = length;
    // The middle cell, or the earlier of two: positions 2 to 4 have end 5 and give 5 - 1 - 1 = 3;
    // positions 1 to 4 give 5 - 1 - 2 = 2.
    const int centre = end - 1 - length / 2;
    group.CentreCol = rows ? centre : line;
    group.CentreRow = rows ? line : centre;
    group.SwapA = swapA;
    group.SwapB = swapB;
    Groups.push_back(std::move(group));
    // HitCell calls the listener, so the group is looked up by index each time; a reference would
    // dangle if Groups grew meanwhile.
    const size_t index = Groups.size() - 1;
    for (int pos = end - 1; pos >= end - length; --pos) {
        const Point at = rows ? Point(pos, line) : Point(line, pos);
        Groups[index].Cells.push_back(at);
        HitCell(&Cell(at.mX, at.mY), keepLayers, itemId);
    }
}

void ChipField::HitCell(ChipCell* cell, bool keepLayers, int itemId)
{
    // A lock takes the whole hit: layers and secret stay untouched until a hit finds the cell
    // unlocked.
    if (cell->LockKind != 0) {
        cell->StepLock();
        RefreshLockImage(cell);
        if (Listener)
            Listener->OnUnlock(cell);
        return;
    }
    if (keepLayers)
        return;
    if (cell->Layers > 0)
        --cell->Layers;
    // Only a real item finds a secret: bonus groups hit with -1 or -2.
    if (cell->SecretItemId >= 0 && cell->SecretItemId == itemId) {
        cell->SecretItemId = kNoItem;
        cell->SecretSprite.SetImagePtr(nullptr);
        if (Listener)
            Listener->OnSecretFound(cell->X, cell->Y);
    }
}

void ChipField::RefreshLockImage(ChipCell* cell)
{
    // Kind 0 leaves the sprite as it is, which is why Load clears the picture first.
    if (cell->LockKind == 0)
        return;
    cell->LockSprite.SetImagePtr(LockPicture(cell->LockKind));
    cell->LockSprite.mX = float(cell->TargetX);
    cell->LockSprite.mY = float(cell->TargetY);
    cell->LockSprite.mCentred = true;
}

void ChipField::MarkMatched()
{
    for (const MatchGroup& group : Groups) {
        for (const Point& at : group.Cells) {
            ChipCell& cell = Cell(at.mX, at.mY);
            // A chip that is still locked, or whose cell is flagged JustUnlocked, stays on the
            // board although its run counted.
            if (cell.LockKind == 0 && !cell.JustUnlocked)
                cell.ItemId = kRemovedItem;
        }
    }
}

void ChipField::SwapCells(Point a, Point b)
{
    ChipCell& first = Cell(a.mX, a.mY);
    ChipCell& second = Cell(b.mX, b.mY);
    // Only the item moves; layers, lock and secret belong to the cell.
    std::swap(first.ItemId, second.ItemId);
    first.X = float(CellX(a.mX, true));
    first.Y = float(CellY(a.mY, true));
    second.X = float(CellX(b.mX, true));
    second.Y = float(CellY(b.mY, true));
    PlaceChipSprite(first);
    PlaceChipSprite(second);
}

void ChipField::PlaceChipSprite(ChipCell& cell) const
{
    cell.ChipSprite.SetImagePtr(ChipPicture(cell.ItemId));
    cell.ChipSprite.mX = cell.X;
    cell.ChipSprite.mY = cell.Y;
    cell.ChipSprite.mCentred = true;
}

void ChipField::CheckCascade()
{
    MarkCascade();
}

bool ChipField::MarkCascade()
{
    if (FindMatches(false, false, Point(0, 0), Point(0, 0)) == 0 || !Listener)
        return false;
    // Marking and the chain count come before the call, so the listener sees both up to date.
    MarkMatched();
    ++ChainCount;
    Listener->OnMatches(false);
    return true;
}

// Without runs nothing falls, so nothing else would rebuild the move list, and the old one
// may list swaps that no longer match or miss new ones.
void ChipField::CascadeOrRecount()
{
    if (MarkCascade())
        return;
    DeadDeal = false;
    FindPossibleMoves(false);
}

} // namespace Mivo
