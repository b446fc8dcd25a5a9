#pragma once
// The board screen on the game itself, headless, in the committed content, for the board's
// tests: stages, layouts, items and bevels loaded, one board made, and the helpers that play
// it up to the start of play and build runs.

#include "game/board/BevelSet.h"
#include "game/board/BoardScreen.h"
#include "game/effects/ImageSheetCache.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/StageList.h"
#include "tests/game/meta/MetaScreenFixture.h"

namespace Mivo::test {

class BoardScreenFixture : public MetaScreenFixture {
protected:
    BoardScreenFixture()
    {
        StageList::Instance().Load("data/stages.txt");
        BoardLayouts::Instance().Load("data/boards.dat");
        ItemCatalog::Instance().Load("data/items.txt");
        LoadBevelSets("data/bevels.txt");
        // The item sheet the chips' scale-in copies, cached as the game does while loading.
        EXPECT_NE(LoadImageSheet("data/item.anim", true, false), nullptr);
        mBoard = std::make_unique<BoardScreen>();
        mBoard->Resize(0, 0, 1024, 768);
    }
    ~BoardScreenFixture() override
    {
        mBoard.reset();
        DestroyBevelSets();
        ItemCatalog::Instance().Clear();
        BoardLayouts::Instance().Clear();
        StageList::Instance().Clear();
    }

    // Updates until `done` holds, at most `limit` times; false when it never did.
    template <typename Done>
    bool UpdateUntil(Done done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            mBoard->Update();
        }
        return done();
    }

    // A new game's first board, shown and played up to the start of play.
    void ShowNewGame()
    {
        ASSERT_TRUE(UserManager::Instance().NewGame());
        mBoard->OnShow();
        ASSERT_EQ(mBoard->mState, BOARD_APPEARING);
        ASSERT_TRUE(UpdateUntil([&] { return mBoard->mState == BOARD_PLAYING && !mBoard->mTimer.CountDown; }, 5000));
    }

    // The first item of `category` in the catalogue.
    const ItemInfo& ItemOf(int category)
    {
        for (int i = 0; i < ItemCatalog::Instance().Count(); ++i)
            if (ItemCatalog::Instance().At(i).type == category)
                return ItemCatalog::Instance().At(i);
        ADD_FAILURE() << "no item of category " << category;
        return ItemCatalog::Instance().At(0);
    }

    std::unique_ptr<BoardScreen> mBoard;
};

// A run of `length` cells from (col, row) going right (or down), of `item`.
inline MatchGroup MakeRun(int item, int col, int row, int length, bool down)
{
    MatchGroup run;
    run.ItemId = item;
    run.Length = length;
    for (int i = 0; i < length; ++i)
        run.Cells.push_back(Point(down ? col : col + i, down ? row + i : row));
    return run;
}

inline int ScoredTotal(const BoardScreen& board)
{
    int total = 0;
    for (const ScoredCell& cell : board.mLastScored)
        total += cell.points;
    return total;
}

} // namespace Mivo::test
