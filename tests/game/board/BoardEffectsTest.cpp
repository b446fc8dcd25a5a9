// The effects the board screen makes of what its field and animators report, found in its
// effect lists with the places and numbers they were given: the chips' scale-in, the dust and
// floating scores of scored runs, the combo and chain labels, the rings and sparks of the
// featured item, the rating bars' glow, the chain dust over locked cells, the blink wave and
// the plate's shine, and the developer keys that start a blink wave or charge the bonuses.

#include "game/board/BoardScreen.h"

#include "framework/graphics/DDInterface.h"
#include "game/board/Bonus.h"
#include "game/board/BonusList.h"
#include "game/effects/AnimSprite.h"
#include "game/effects/DustEffect.h"
#include "game/effects/EffectBandFlash.h"
#include "game/effects/EffectBlinkColl.h"
#include "game/effects/EffectChainDust.h"
#include "game/effects/EffectChangeRings.h"
#include "game/effects/EffectFlash.h"
#include "game/effects/EffectItem_t.h"
#include "game/effects/EffectScaleItem.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/EffectSpinImage.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/NamedPicture.h"
#include "tests/game/board/BoardScreenFixture.h"

namespace Mivo::test {
namespace {

// The effects of type T in `list`, in order.
template <typename T>
std::vector<T*> EffectsOf(const EffectList& list)
{
    // The pointers are borrowed from the list, which keeps the effects, so they must not be used
    // after the list is cleared. A class derived from T is found too, and effects of other types
    // are skipped without disturbing the order.
    std::vector<T*> found;
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (auto* effect = dynamic_cast<T*>(list.GetEffect(i)))
            found.push_back(effect);
    return found;
}

class BoardEffectsTest : public BoardScreenFixture {
protected:
    // Turns the 3D flag back off after each test, also one that ended early. The display interface
    // may be absent if the game did not get that far, hence the check.
    ~BoardEffectsTest() override
    {
        if (mGame->mDDInterface != nullptr)
            mGame->mDDInterface->mIs3D = false;
    }

    // A new game's first board in play, its effect lists emptied, and no rating bonus, so
    // only what the test starts is found.
    void Play()
    {
        // The ratings are set to zero only after the new game is shown, so whatever starting it
        // set does not remain. The lists are emptied last, because showing the board fills them.
        ShowNewGame();
        UserManager::Instance().SetMenuValue(0);
        UserManager::Instance().SetRoomValue(0);
        ClearLists();
    }

    // Empties the three lists the tests search. The blink wave in mBlinkEffect and a rating bar's
    // EndEffect are held elsewhere and survive this.
    void ClearLists()
    {
        for (EffectList* list : {&mBoard->mUnderChips, &mBoard->mOverChips, &mBoard->mOverHud})
            list->Clear();
    }

    // The display draws through the 3D device (or not): the board's decorations and the
    // sparks of the player's runs depend on it.
    void DrawThroughHardware(bool on)
    {
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_NE(mGame->mDDInterface, nullptr);
        mGame->mDDInterface->mIs3D = on;
    }

    // The first `count` active cells of the field, row by row.
    std::vector<Point> ActiveCells(size_t count) const
    {
        // Returns fewer cells than asked for when the field has fewer, so a caller that indexes
        // the result checks its size first. Active cells count whether or not they hold a chip.
        const ChipField& field = mBoard->mField;
        std::vector<Point> cells;
        for (int row = field.FirstRow; row < field.FirstRow + field.Height; ++row)
            for (int col = field.FirstCol; col < field.FirstCol + field.Width; ++col)
                if (cells.size() < count && field.Cell(col, row).Active)
                    cells.push_back(Point(col, row));
        return cells;
    }

    Point Centre(int col, int row) const { return Point(mBoard->mField.CellX(col, true), mBoard->mField.CellY(row, true)); }
};

// Starts the game and shows the board itself instead of using Play, since Play clears the list
// that holds the growing chips.
TEST_F(BoardEffectsTest, TheChipsGrowInCellByCellAndPlayStartsWhenTheyHave)
{
    ASSERT_TRUE(UserManager::Instance().NewGame());
    mBoard->OnShow();
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mState == BOARD_PLAYING; }, 5000));
    // Playing is the state in which the chips grow, so the effect is looked for in the very update
    // that enters it; the clock still counts down at this point.
    const auto scaleIns = EffectsOf<EffectScaleItem>(mBoard->mUnderChips);
    ASSERT_EQ(scaleIns.size(), 1u);
    const ChipField& field = mBoard->mField;
    // Collected row by row, the order in which the effect holds its items, so the two can be
    // compared index by index. Cells with a negative item id have no chip to grow.
    std::vector<const ChipCell*> chips;
    for (int row = field.FirstRow; row < field.FirstRow + field.Height; ++row)
        for (int col = field.FirstCol; col < field.FirstCol + field.Width; ++col)
            if (field.Cell(col, row).Active && field.Cell(col, row).ItemId >= 0)
                chips.push_back(&field.Cell(col, row));
    ASSERT_EQ(scaleIns[0]->mItems.size(), chips.size()) << "one growing chip per chip of the board";
    for (size_t i = 0; i < chips.size(); ++i) {
        const AnimSprite& sprite = *scaleIns[0]->mItems[i].sprite;
        EXPECT_EQ(sprite.GetSheet()->mImage, ChipField::ChipPicture(chips[i]->ItemId)) << i;
        EXPECT_EQ(sprite.mX, chips[i]->X) << i;
        EXPECT_EQ(sprite.mY, chips[i]->Y) << i;
    }
    // The growing sprites stand in for the chips, so the field stays hidden until they finish;
    // otherwise each chip would show at full size beneath its own sprite.
    EXPECT_FALSE(field.Visible) << "the field shows once the chips have grown";

    // The list becomes empty when the last sprite has grown. That same end shows the field, ends
    // the countdown and leaves the clock at 0.
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mUnderChips.GetCount() == 0; }, 200));
    EXPECT_TRUE(mBoard->mField.Visible);
    EXPECT_FALSE(mBoard->mTimer.CountDown) << "play has started";
    EXPECT_EQ(mBoard->mTimer.Current, 0.0f);
}

TEST_F(BoardEffectsTest, AScoredMoveLeavesDustOnEveryCellOnceAndItsPointsOverEveryScoredCell)
{
    Play();
    const ItemInfo& drink = ItemOf(CATEGORY_DRINK);
    const int p = drink.price;
    // Crossing threes of one item: five cells, the shared one (3, 4) once, 2p each.
    mBoard->mField.Groups = {MakeRun(drink.id, 2, 4, 3, false), MakeRun(drink.id, 3, 3, 3, true)};
    // No item has the id -1, so nothing counts as featured and no rings or featured sparks join
    // the effects counted below.
    mBoard->mFeaturedItemId = -1;
    mBoard->mField.ChainCount = 1;
    // The handler is called directly on the groups set above. It works from those groups, so the
    // real chips in these cells need not match.
    mBoard->OnMatches(true);

    const auto dust = EffectsOf<DustEffect>(mBoard->mUnderChips);
    ASSERT_EQ(dust.size(), 5u);
    // The list holds nothing besides the dust, which also shows that the shared cell was not given
    // a second effect of another type.
    EXPECT_EQ(mBoard->mUnderChips.GetCount(), 5u);
    const auto scores = EffectsOf<FloatingScoreEffect>(mBoard->mOverChips);
    ASSERT_EQ(scores.size(), 5u) << "no rating bonus: only the cells' points";
    // Dust in the runs' order; points as scored: the crossing run first, then the run it
    // crossed without the shared cell.
    const Point dustCells[5] = {{2, 4}, {3, 4}, {4, 4}, {3, 3}, {3, 5}};
    const Point scoreCells[5] = {{3, 3}, {3, 4}, {3, 5}, {2, 4}, {4, 4}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Each cell shows its own points and not the sum of the run: at a price of 10, five labels
        // each read 20.
        EXPECT_EQ(scores[i]->mText, std::to_wstring(2 * p));
        // Effects keep float positions while cell centres are whole pixels, so both sides are
        // compared as integers.
        EXPECT_EQ(Point(int(scores[i]->mX), int(scores[i]->mY)), Centre(scoreCells[i].mX, scoreCells[i].mY));
        EXPECT_EQ(Point(int(dust[i]->mFader.mX), int(dust[i]->mFader.mY)), Centre(dustCells[i].mX, dustCells[i].mY));
    }
    EXPECT_EQ(EffectsOf<EffectSpinImage>(mBoard->mOverHud).size(), 1u) << "two runs of one move are a combo";
    EXPECT_TRUE(EffectsOf<EffectFlash>(mBoard->mOverHud).empty()) << "the player's own wave is no chain";
    EXPECT_TRUE(EffectsOf<EffectScene_t>(mBoard->mOverHud).empty()) << "sparks need the 3D device";
}

// A combo label belongs to the player's move and needs at least two runs, while the chain flash
// belongs to a cascade and appears even for a single run. The table shows that neither takes the
// place of the other: two runs in a cascade give a flash and no combo.
TEST_F(BoardEffectsTest, SeveralRunsOfOneMoveSpinTheirComboBetweenTheSwappedCellsAndCascadesFlash)
{
    Play();
    const int drink = ItemOf(CATEGORY_DRINK).id;
    const int eat = ItemOf(CATEGORY_EAT).id;
    struct Case {
        const char* what;
        bool afterPlayerMove;
        int chain;
        int runs;
        size_t combos; // with the number runs - 1
        size_t flashes;
    };
    const Case cases[] = {
        {"two runs of a move", true, 1, 2, 1, 0},
        {"three runs of a move", true, 1, 3, 1, 0},
        {"two runs of a cascade", false, 2, 2, 0, 1},
        {"one run of a cascade", false, 3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLists();
        // The three runs share no cell: columns 2 to 4 of row 2, rows 1 to 3 of column 8, and
        // columns 11 to 13 of row 6. Crossing runs would mix the count of runs with that of shared
        // cells.
        std::vector<MatchGroup> runs = {MakeRun(drink, 2, 2, 3, false), MakeRun(eat, 8, 1, 3, true),
                                        MakeRun(eat, 11, 6, 3, false)};
        // Cuts the list down to the first one, two or three runs; the first always remains, and it
        // is the one that carries the places checked below.
        runs.resize(size_t(c.runs));
        // The swapped cells lie one above the other in column 3, so the combo's x is that column's
        // centre and its y is halfway between rows 2 and 3. The flash uses the run's centre cell
        // instead, which keeps the two places apart.
        runs[0].SwapA = Point(3, 2);
        runs[0].SwapB = Point(3, 3);
        runs[0].CentreCol = 3;
        runs[0].CentreRow = 2;
        mBoard->mField.Groups = runs;
        mBoard->mField.ChainCount = c.chain;
        mBoard->OnMatches(c.afterPlayerMove);

        const auto combos = EffectsOf<EffectSpinImage>(mBoard->mOverHud);
        ASSERT_EQ(combos.size(), c.combos);
        if (!combos.empty()) {
            EXPECT_EQ(int(combos[0]->mX), Centre(3, 2).mX);
            EXPECT_EQ(int(combos[0]->mY), (Centre(3, 2).mY + Centre(3, 3).mY) / 2);
            // The labels of one kind take turns between its two pictures.
            const std::string kind = c.runs - 1 == 1 ? "IMAGE_COMBO1_" : "IMAGE_COMBO2_";
            // Either picture is accepted, because which one comes up depends on how many labels of
            // that kind were shown before. Two runs use the COMBO1 pair and three runs the COMBO2
            // pair.
            EXPECT_TRUE(combos[0]->mImage == FindResourcePicture(kind + "1") ||
                        combos[0]->mImage == FindResourcePicture(kind + "2"));
        }
        const auto flashes = EffectsOf<EffectFlash>(mBoard->mOverHud);
        ASSERT_EQ(flashes.size(), c.flashes);
        if (!flashes.empty()) {
            // The flash is a scene of items; the first must exist before its position is read.
            ASSERT_NE(flashes[0]->mScene.GetItem(0), nullptr);
            EXPECT_EQ(Point(int(flashes[0]->mScene.GetItem(0)->mX), int(flashes[0]->mScene.GetItem(0)->mY)),
                      Centre(3, 2))
                << "at the first run's centre";
        }
    }
}

TEST_F(BoardEffectsTest, TheFeaturedItemRingsAtItsPictureAndSparksWhereItsRunWas)
{
    Play();
    const ItemInfo& drink = ItemOf(CATEGORY_DRINK);
    struct Case {
        const char* what;
        bool featured;
        bool hardware;
        bool afterPlayerMove;
        size_t rings;
        size_t scenes; // the featured scene first
    };
    // The featured scene needs neither 3D nor a player's move, but the plain sparks need both. A
    // featured move in 3D therefore has two scenes, and a plain cascade has none even in 3D.
    const Case cases[] = {
        {"featured, software", true, false, true, 1, 1},
        {"featured move, 3D", true, true, true, 1, 2},
        {"plain move, 3D", false, true, true, 0, 1},
        {"plain cascade, 3D", false, true, false, 0, 0},
        {"plain move, software", false, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawThroughHardware(c.hardware);
        ClearLists();
        MatchGroup run = MakeRun(drink.id, 5, 6, 3, false);
        // The run covers columns 5 to 7 of row 6, so its middle is (6, 6). It is filled in by hand
        // because the scenes take their place from the group's centre.
        run.CentreCol = 6;
        run.CentreRow = 6;
        mBoard->mField.Groups = {run};
        mBoard->mField.ChainCount = 1;
        mBoard->mFeaturedItemId = c.featured ? drink.id : -1;
        mBoard->OnMatches(c.afterPlayerMove);

        const auto rings = EffectsOf<EffectChangeRings>(mBoard->mOverHud);
        ASSERT_EQ(rings.size(), c.rings);
        if (!rings.empty()) {
            ASSERT_EQ(rings[0]->mRings.size(), 1u);
            // The sprite's position is cut to whole pixels before it reaches the ring, so the
            // expected value goes through int as well.
            EXPECT_EQ(rings[0]->mRings[0].x, float(int(mBoard->mFeaturedSprite.mX)));
            EXPECT_EQ(rings[0]->mRings[0].y, float(int(mBoard->mFeaturedSprite.mY)));
        }
        const auto scenes = EffectsOf<EffectScene_t>(mBoard->mOverHud);
        ASSERT_EQ(scenes.size(), c.scenes);
        // When there are two scenes, both must start at the run's centre, unlike the rings, which
        // surround the featured item's picture.
        for (const EffectScene_t* scene : scenes) {
            ASSERT_NE(scene->GetItem(0), nullptr);
            EXPECT_EQ(Point(int(scene->GetItem(0)->mX), int(scene->GetItem(0)->mY)), Centre(6, 6));
        }
    }
}

TEST_F(BoardEffectsTest, ARatingBonusRisesBesideItsBarWhichGlows)
{
    Play();
    // Set after Play, which zeroes both ratings. The room rating stays at 0, so exactly one bonus
    // label joins the three cell labels.
    UserManager::Instance().SetMenuValue(0.25f);
    const ItemInfo& drink = ItemOf(CATEGORY_DRINK);
    mBoard->mField.Groups = {MakeRun(drink.id, 2, 2, 3, false)};
    mBoard->mFeaturedItemId = -1;
    mBoard->OnMatches(true);

    const auto scores = EffectsOf<FloatingScoreEffect>(mBoard->mOverChips);
    ASSERT_EQ(scores.size(), 4u) << "the bonus, then the three cells";
    // The bonus label is added before the cells' points, so it is the first in the list; its place
    // is measured from the bar and not from the field.
    EXPECT_EQ(scores[0]->mText, L"2");
    EXPECT_EQ(int(scores[0]->mX), int(mBoard->mMenuBar.X + 5.0f));
    EXPECT_EQ(int(scores[0]->mY), int(mBoard->mMenuBar.Y + 235.0f));
    // The glow sits at the end of the filled part, so it is required only when the bar has some
    // fill to show.
    if (mBoard->mMenuBar.FillLength > 0) {
        EXPECT_NE(dynamic_cast<EffectBandFlash*>(mBoard->mMenuBar.EndEffect.get()), nullptr);
    }
}

TEST_F(BoardEffectsTest, ChainDustRisesOverEveryLockedCellAndTheHiddenSecretWhenPlayStartsAndAfterAReshuffle)
{
    Play();
    ChipField& field = mBoard->mField;
    // Four different cells: the first three serve as locks and the last only as the secret, so a
    // lock and the secret never fall on one cell and each gives its own dust.
    const std::vector<Point> cells = ActiveCells(4);
    ASSERT_EQ(cells.size(), 4u);
    const Point hidden = cells[3];
    struct Case {
        const char* what;
        std::vector<Point> locked;
        bool secret;
        size_t dust;
    };
    const Case cases[] = {
        {"nothing locked or hidden", {}, false, 0},
        {"two locks", {cells[0], cells[2]}, false, 2},
        {"a hidden secret", {}, true, 1},
        {"a lock and a secret", {cells[1]}, true, 2},
    };
    for (bool afterReshuffle : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (afterReshuffle ? " after a reshuffle" : " at the start"));
            // Runs over the whole grid and not just the active part, so neither the dealt board's
            // own locks and secret nor those of the previous case are counted.
            for (int row = 0; row < kBoardRows; ++row) {
                for (int col = 0; col < kBoardCols; ++col) {
                    field.Cell(col, row).LockKind = 0;
                    field.Cell(col, row).SecretItemId = kNoItem;
                }
            }
            for (const Point& at : c.locked)
                field.Cell(at.mX, at.mY).LockKind = 1;
            if (c.secret)
                field.Cell(hidden.mX, hidden.mY).SecretItemId = ItemOf(CATEGORY_STUFF).id;
            ClearLists();
            ClearSounds();
            if (afterReshuffle) {
                // A reshuffle takes two steps, and the dust must come from the second. The lists
                // are emptied in between so effects of the first are not counted, but the sounds
                // are not, so a chain sound from either step would be heard.
                mBoard->OnNoMoreMoves();
                ClearLists();
                mBoard->OnWaveFinished();
            } else {
                mBoard->OnFieldReady();
            }

            const auto dust = EffectsOf<EffectChainDust>(mBoard->mOverHud);
            ASSERT_EQ(dust.size(), c.dust);
            // One sound is played for the whole group: two locks still give one sound, and no dust
            // gives none.
            EXPECT_EQ(Heard("chainappear"), c.dust > 0 ? 1 : 0);
            std::vector<Point> expected;
            // The dust is expected in field order. The locks are listed in that order and the
            // secret's cell comes after them, so appending it last keeps the indexes matched.
            for (const Point& at : c.locked)
                expected.push_back(Centre(at.mX, at.mY));
            if (c.secret)
                expected.push_back(Centre(hidden.mX, hidden.mY));
            for (size_t i = 0; i < dust.size(); ++i) {
                const float x = dust[i]->mSprite.mX;
                const float y = dust[i]->mSprite.mY;
                EXPECT_EQ(Point(int(x), int(y)), expected[i]) << i;
            }
        }
    }
}

TEST_F(BoardEffectsTest, ThroughThe3DDeviceTheChipsBlinkAndThePlateShinesNowAndThen)
{
    Play();
    Progress().tipsEnabled = false;
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? "3D" : "software");
        DrawThroughHardware(hardware);
        ClearLists();
        // ClearLists does not reach this effect, and a wave left running would keep a new one from
        // starting.
        mBoard->mBlinkEffect.reset();
        mBoard->mTopPlate.mAlpha = 255;
        // Both are planned for the very next tick, so a single update shows whether each one
        // starts, without waiting through the long random pauses.
        mBoard->mNextBlink = mBoard->mTick + 1;
        mBoard->mNextShine = mBoard->mTick + 1;
        mBoard->Update();
        // Read after the update, because the next times are planned from the tick in which the
        // effects started. At tick 500 the next wave must fall between 1500 and 2300 and the next
        // shine between 800 and 1000.
        const int tick = mBoard->mTick;
        const auto shines = EffectsOf<AnimSprite>(mBoard->mOverHud);
        if (!hardware) {
            EXPECT_EQ(mBoard->mBlinkEffect, nullptr);
            EXPECT_TRUE(shines.empty());
            continue;
        }
        ASSERT_NE(dynamic_cast<EffectBlinkColl*>(mBoard->mBlinkEffect.get()), nullptr);
        EXPECT_GE(mBoard->mNextBlink, tick + 1000);
        EXPECT_LE(mBoard->mNextBlink, tick + 1800);
        EXPECT_GE(mBoard->mNextShine, tick + 300);
        EXPECT_LE(mBoard->mNextShine, tick + 500);
        ASSERT_EQ(shines.size(), 1u);
        EXPECT_EQ(shines[0]->mLayer, 1);
        const Point at(int(shines[0]->mX), int(shines[0]->mY));
        const Point points[5] = {{120, 28}, {214, 33}, {332, 22}, {665, 19}, {660, 28}};
        // The spot is chosen at random from a fixed set on the plate, so any of the five passes
        // but nothing in between.
        EXPECT_NE(std::find(std::begin(points), std::end(points), at), std::end(points)) << at.mX << ", " << at.mY;
        EXPECT_TRUE(shines[0]->IsPlaying());

        // No second wave while one runs, and no shine on a plate that is not fully shown.
        ClearLists();
        // The target is lowered along with the alpha, so the plate does not fade back towards full
        // during the update and let the shine through.
        mBoard->mTopPlate.mAlpha = 200;
        mBoard->mTopPlate.mTarget = 200;
        // Kept only to compare addresses: the same pointer afterwards means that the running wave
        // was neither replaced nor restarted.
        Effect* wave = mBoard->mBlinkEffect.get();
        mBoard->mNextBlink = mBoard->mTick + 1;
        mBoard->mNextShine = mBoard->mTick + 1;
        mBoard->Update();
        EXPECT_EQ(mBoard->mBlinkEffect.get(), wave);
        EXPECT_TRUE(EffectsOf<AnimSprite>(mBoard->mOverHud).empty());
        EXPECT_GE(mBoard->mNextShine, mBoard->mTick + 300) << "the next shine is still planned";
    }
}

TEST_F(BoardEffectsTest, DeleteStartsABlinkWaveAndNChargesEveryUnlockedBonusToOneShortOnlyForTheDeveloper)
{
    Play();
    mGame->mDebugKeysEnabled = true;
    std::vector<Bonus*>& bonuses = GetBonusList();
    ASSERT_GE(bonuses.size(), 2u);
    // The bonus list is shared by the whole program, so every charge is set to zero here and does
    // not depend on what ran before.
    for (Bonus* bonus : bonuses)
        bonus->SetCharge(0);
    bonuses[0]->mLocked = false;
    bonuses[1]->mLocked = true;

    // 0x2E is the key code of Delete. Both keys are tried first with only mDebugKeysEnabled set,
    // which must not be enough: the board's own toggle has to be pressed as well.
    mBoard->KeyUp(0x2E);
    mBoard->KeyUp('N');
    EXPECT_EQ(mBoard->mOverChips.GetCount(), 0u) << "developer keys off";
    EXPECT_EQ(bonuses[0]->mCharge, 0.0f);

    mBoard->KeyUp(BoardScreen::kDeveloperToggleKey);
    ASSERT_TRUE(mBoard->mDeveloperKeys);
    mBoard->KeyUp(0x2E);
    // The wave started by hand goes into the list over the chips and not into mBlinkEffect, where
    // the timed one is kept.
    EXPECT_EQ(EffectsOf<EffectBlinkColl>(mBoard->mOverChips).size(), 1u);
    mBoard->KeyUp('N');
    // One short means the bonus is not yet Ready, and the next point scored can finish it. With
    // 300 required the charge is 299, or 99.67 percent, which must not be rounded up to 100.
    EXPECT_EQ(bonuses[0]->mCharge, bonuses[0]->mRequiredCharge - 1);
    EXPECT_LT(bonuses[0]->mPercent, 100);
    EXPECT_EQ(bonuses[1]->mCharge, 0.0f) << "a locked bonus keeps its charge";
}

} // namespace
} // namespace Mivo::test
