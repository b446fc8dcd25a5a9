#pragma once
// The board screen with its bonus panel in play, for the bonus tests: a bonus made ready,
// its icon and the field's cells clicked through the board's mouse handlers, and the first
// free chip to aim at.

#include "game/board/BonusList.h"
#include "game/shell/GameApp.h"
#include "tests/game/board/BoardScreenFixture.h"

namespace Mivo::test {

class BoardBonusFixture : public BoardScreenFixture {
protected:
    Bonus& Listed(int kind) { return *GetBonusList()[size_t(kind)]; }

    // Offered, unlocked and charged to Ready by one board update.
    Bonus& Ready(int kind)
    {
        Bonus& bonus = Listed(kind);
        bonus.mAvailable = true;
        bonus.mLocked = false;
        bonus.StartCharging();
        bonus.SetCharge(bonus.mRequiredCharge);
        mBoard->Update();
        EXPECT_EQ(bonus.mState, BONUS_READY) << bonus.mName;
        return bonus;
    }

    void Click(int x, int y)
    {
        mBoard->MouseMove(x, y);
        mBoard->MouseDown(x, y, 1);
        mBoard->MouseUp(x, y, 1);
    }
    void ClickIcon(const Bonus& bonus) { Click(int(bonus.mX) + 20, int(bonus.mY) + 20); }
    void ClickCell(int col, int row) { Click(mBoard->mField.CellX(col, true), mBoard->mField.CellY(row, true)); }

    // The first active cell holding a chip without a lock.
    Point FreeChip()
    {
        const ChipField& field = mBoard->mField;
        for (int row = field.FirstRow; row < field.FirstRow + field.Height; ++row)
            for (int col = field.FirstCol; col < field.FirstCol + field.Width; ++col)
                if (field.Cell(col, row).IsFree())
                    return Point(col, row);
        ADD_FAILURE() << "no free chip";
        return Point(0, 0);
    }

    // A fresh game's first board in play, its introduction window gone.
    void Play()
    {
        ShowNewGame();
        if (gGameApp->FindDialog(0) != nullptr)
            gGameApp->CloseDialog(0);
        ASSERT_TRUE(UpdateUntil([&] { return mBoard->mField.IsSettled(); }, 500));
    }
};

} // namespace Mivo::test
