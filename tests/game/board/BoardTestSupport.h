#pragma once
// What the chip field tests share: a listener that logs what the field reports, fields drawn
// as text, an item catalogue without pictures, the stand-in board layouts, a brute-force
// move oracle with a watch of when the field's list must match it, a field rigged so that a
// move's run clears it and finds a secret piece, and stepping the field as the board screen
// does.

#include "framework/common/Buffer.h"
#include "game/board/ChipField.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/ItemCatalog.h"
#include "game/shell/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Mivo::test {

class RecordingFieldListener : public FieldListener {
public:
    void OnMatches(bool afterPlayerMove) override { log.push_back(afterPlayerMove ? "Matches(player)" : "Matches"); }
    void OnWrongMove() override { log.push_back("WrongMove"); }
    void OnSelect() override { log.push_back("Select"); }
    void OnMove() override { log.push_back("Move"); }
    void OnNoMoreMoves() override { log.push_back("NoMoreMoves"); }
    void OnBoardCleared(bool) override { log.push_back("BoardCleared"); }
    void OnSecretFound(float x, float y) override
    {
        log.push_back("SecretFound " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void OnFieldReady() override { log.push_back("FieldReady"); }
    void OnDroppedOut() override { log.push_back("DroppedOut"); }
    void OnUnlock(ChipCell* cell) override { log.push_back("Unlock kind " + std::to_string(cell->LockKind)); }
    void OnMovesChanged() override { log.push_back("MovesChanged"); }

    // The entries since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
};

// The origin the tests put the field at; cell (c, r) is centred on (OX + 50c + 25, OY + 50r + 25).
constexpr int OX = 100;
constexpr int OY = 40;

inline int CentreX(int col) { return OX + 50 * col + 25; }
inline int CentreY(int row) { return OY + 50 * row + 25; }

// Lays out a field from text rows (top row first, at most 16 characters, missing ones
// inactive): '.' inactive, '_' active and empty, '0'..'9' active with that item. Every active
// cell gets `layers`; the rows of `locks` give lock kinds '1'..'3' ('.' none). Items 0..9.
inline void LayOut(ChipField& field, const std::vector<std::string>& rows, int layers = 1,
                   const std::vector<std::string>& locks = {})
{
    field.ResetCells(kNoItem);
    field.SetOrigin(OX, OY);
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            ChipCell& cell = field.Cell(col, row);
            const char c = row < int(rows.size()) && col < int(rows[size_t(row)].size()) ? rows[size_t(row)][size_t(col)] : '.';
            cell.Active = c != '.';
            cell.ItemId = c >= '0' && c <= '9' ? c - '0' : kNoItem;
            cell.Layers = cell.Active ? layers : 0;
            const char lock = row < int(locks.size()) && col < int(locks[size_t(row)].size()) ? locks[size_t(row)][size_t(col)] : '.';
            cell.LockKind = lock >= '1' && lock <= '3' ? lock - '0' : 0;
        }
    }
    field.ComputeActiveBounds();
}

// The field's items as text rows in `LayOut`'s notation ('-' for removed, '*' for others).
inline std::vector<std::string> ItemsOf(const ChipField& field)
{
    std::vector<std::string> rows;
    for (int row = 0; row < kBoardRows; ++row) {
        std::string line;
        for (int col = 0; col < kBoardCols; ++col) {
            const ChipCell& cell = field.Cell(col, row);
            const int id = cell.ItemId;
            line += !cell.Active ? '.' : id >= 0 && id <= 9 ? char('0' + id) : id == kNoItem ? '_' : id == kRemovedItem ? '-' : '*';
        }
        rows.push_back(line);
    }
    return rows;
}

// Ten items, ids 0..9, without pictures.
inline void InstallItems(int count = 10)
{
    std::string text;
    for (int id = 0; id < count; ++id)
        text += "[Item" + std::to_string(id) + "]\r\nID=" + std::to_string(id) + "\r\nType=" + std::to_string(id % 3) + "\r\n";
    IniFile ini;
    ini.Parse(text.data(), text.size());
    ItemCatalog::Instance().Load(ini);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The stand-in layouts of content/data/boards.dat.
inline void LoadStandInLayouts(BoardLayouts& layouts)
{
    const std::vector<uint8_t> bytes = ReadBytes(std::string(MIVO_CONTENT_DIR) + "/data/boards.dat");
    Buffer buffer;
    buffer.SetData(bytes.data(), int(bytes.size()));
    layouts.Load(buffer);
}

inline std::vector<uint8_t> BytesOf(const Buffer& buffer)
{
    const uint8_t* bytes = buffer.GetBytes();
    return bytes ? std::vector<uint8_t>(bytes, bytes + buffer.GetByteLength()) : std::vector<uint8_t>();
}

// A swap as an unordered pair of cells, (col, row) each, the smaller first.
using Swap = std::pair<std::pair<int, int>, std::pair<int, int>>;

inline Swap MakeSwap(int c1, int r1, int c2, int r2)
{
    auto a = std::make_pair(c1, r1);
    auto b = std::make_pair(c2, r2);
    return a < b ? Swap(a, b) : Swap(b, a);
}

inline std::set<Swap> ListedSwaps(const ChipField& field)
{
    std::set<Swap> swaps;
    for (const PossibleMove& move : field.PossibleMoves)
        swaps.insert(MakeSwap(move.Col1, move.Row1, move.Col2, move.Row2));
    return swaps;
}

// The oracle: every swap of two neighbouring free chips after which one of the two moved
// chips lies in a line of three equal chips whose other two are free as well.
inline std::set<Swap> OracleSwaps(const ChipField& field)
{
    std::vector<int> items(kBoardCells, kNoItem);
    const auto free = [&](int col, int row) {
        return col >= 0 && col < kBoardCols && row >= 0 && row < kBoardRows && field.Cell(col, row).IsFree();
    };
    for (int i = 0; i < kBoardCells; ++i)
        items[size_t(i)] = field.Cell(i % kBoardCols, i / kBoardCols).ItemId;
    const auto item = [&](int col, int row) { return items[size_t(row * kBoardCols + col)]; };
    const auto inLine = [&](int col, int row) {
        const int x = item(col, row);
        for (const auto& [dc, dr] : {std::pair(1, 0), std::pair(0, 1)}) {
            for (int start = -2; start <= 0; ++start) {
                bool run = true;
                for (int k = start; k < start + 3 && run; ++k) {
                    const int c = col + k * dc, r = row + k * dr;
                    run = (k == 0) || (free(c, r) && item(c, r) == x);
                }
                if (run)
                    return true;
            }
        }
        return false;
    };
    std::set<Swap> swaps;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            for (const auto& [dc, dr] : {std::pair(1, 0), std::pair(0, 1)}) {
                const int c2 = col + dc, r2 = row + dr;
                if (!free(col, row) || !free(c2, r2))
                    continue;
                std::swap(items[size_t(row * kBoardCols + col)], items[size_t(r2 * kBoardCols + c2)]);
                if (inLine(col, row) || inLine(c2, r2))
                    swaps.insert(MakeSwap(col, row, c2, r2));
                std::swap(items[size_t(row * kBoardCols + col)], items[size_t(r2 * kBoardCols + c2)]);
            }
        }
    }
    return swaps;
}

// The cell of `move` that its chip lines up in once the two are swapped, with that chip.
inline std::pair<Point, int> LandingCell(const ChipField& field, const PossibleMove& move)
{
    auto itemAfter = [&](int col, int row) {
        if (col == move.Col1 && row == move.Row1)
            return field.Cell(move.Col2, move.Row2).ItemId;
        if (col == move.Col2 && row == move.Row2)
            return field.Cell(move.Col1, move.Row1).ItemId;
        return field.IsActiveCell(col, row) ? field.Cell(col, row).ItemId : -1;
    };
    auto lined = [&](int col, int row) {
        const int item = itemAfter(col, row);
        int across = 1, down = 1;
        for (int c = col - 1; c >= 0 && itemAfter(c, row) == item; --c) ++across;
        for (int c = col + 1; c < kBoardCols && itemAfter(c, row) == item; ++c) ++across;
        for (int r = row - 1; r >= 0 && itemAfter(col, r) == item; --r) ++down;
        for (int r = row + 1; r < kBoardRows && itemAfter(col, r) == item; ++r) ++down;
        return across >= 3 || down >= 3;
    };
    const Point first(move.Col1, move.Row1), second(move.Col2, move.Row2);
    const Point at = lined(first.mX, first.mY) ? first : second;
    return {at, itemAfter(at.mX, at.mY)};
}

// Every cloth of the field cleared already: the next run clears the board.
inline void ClearEveryCloth(ChipField& field)
{
    for (int row = 0; row < kBoardRows; ++row)
        for (int col = 0; col < kBoardCols; ++col)
            field.Cell(col, row).Layers = 0;
}

// A secret piece put under the cell where `move` lines its chip up: the move's run finds it.
inline void HideSecretUnderRun(ChipField& field, const PossibleMove& move)
{
    const auto [at, item] = LandingCell(field, move);
    field.Cell(at.mX, at.mY).SecretItemId = item;
}

// The run of `move` clears the board and finds a secret piece.
inline void HideSecretUnderLastRun(ChipField& field, const PossibleMove& move)
{
    ClearEveryCloth(field);
    HideSecretUnderRun(field, move);
}

// Stands between a field and its listener, passing every report on, to know which moves the
// field must list. A dead end's reshuffle deals new chips but leaves the list empty until the
// next search rebuilds it (a fall, a load, a bonus that changes items), so from the report
// of the dead end to that rebuild the list is empty whatever the chips offer; at any other
// rest it holds exactly the oracle's swaps. The field gets its listener back on destruction.
class MoveListWatch : public FieldListener {
public:
    explicit MoveListWatch(ChipField& field) : mField(field), mInner(field.Listener) { field.Listener = this; }
    ~MoveListWatch() override { mField.Listener = mInner; }
    MoveListWatch(const MoveListWatch&) = delete;
    MoveListWatch& operator=(const MoveListWatch&) = delete;

    // The swaps the field must list now, when it is at rest.
    std::set<Swap> ExpectedSwaps() const { return mReshuffled ? std::set<Swap>() : OracleSwaps(mField); }
    // A dead end was reported and the list has not been rebuilt since.
    bool Reshuffled() const { return mReshuffled; }

    void OnNoMoreMoves() override
    {
        mReshuffled = true;
        mInner->OnNoMoreMoves();
    }
    void OnMovesChanged() override
    {
        mReshuffled = false;
        mInner->OnMovesChanged();
    }
    void OnMatches(bool afterPlayerMove) override { mInner->OnMatches(afterPlayerMove); }
    void OnWrongMove() override { mInner->OnWrongMove(); }
    void OnSelect() override { mInner->OnSelect(); }
    void OnMove() override { mInner->OnMove(); }
    void OnBoardCleared(bool cleared) override { mInner->OnBoardCleared(cleared); }
    void OnSecretFound(float x, float y) override { mInner->OnSecretFound(x, y); }
    void OnFieldReady() override { mInner->OnFieldReady(); }
    void OnDroppedOut() override { mInner->OnDroppedOut(); }
    void OnUnlock(ChipCell* cell) override { mInner->OnUnlock(cell); }

private:
    ChipField& mField;
    FieldListener* mInner;
    bool mReshuffled = false;
};

// One logic update and one frame step of a whole update, as the board screen drives them.
inline void Tick(ChipField& field, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        field.Update();
        field.UpdateSmooth(1.0f);
    }
}

// Presses the two cells of a swap at their centres.
inline void PressSwap(ChipField& field, int c1, int r1, int c2, int r2)
{
    field.MouseDown(CentreX(c1), CentreY(r1));
    field.MouseUp();
    field.MouseDown(CentreX(c2), CentreY(r2));
    field.MouseUp();
}

class BoardTest : public ::testing::Test {
protected:
    BoardTest()
    {
        InstallItems();
        field.Listener = &listener;
        field.SetOrigin(OX, OY);
    }
    ~BoardTest() override { ItemCatalog::Instance().Clear(); }

    RecordingFieldListener listener;
    ChipField field;
};

} // namespace Mivo::test
