/*
 * Keeps a list of blinking arrows in line with a list of moves. SetHints removes and adds arrows
 * until the lifetime is over; Update ticks them and, after that, takes each one away when it is
 * transparent. Drawing hands the caller's factor to each arrow first.
 */
#include "game/effects/EffectHintArrows.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr int kLifetime = 2000;

// Compares all four pairs of cells, so the order in which a move names its cells does not matter.
bool SharesCell(const EffectMove& a, const EffectMove& b)
{
    const int cellsA[2][2] = {{a.column1, a.row1}, {a.column2, a.row2}};
    const int cellsB[2][2] = {{b.column1, b.row1}, {b.column2, b.row2}};
    for (const auto& cellA : cellsA) {
        for (const auto& cellB : cellsB) {
            if (cellA[0] == cellB[0] && cellA[1] == cellB[1])
                return true;
        }
    }
    return false;
}

} // namespace

EffectHintArrows::EffectHintArrows()
{
    mHorizontal.SetImage("images/bonuses/hinthorz");
    mVertical.SetImage("images/bonuses/hintvert");
}

void EffectHintArrows::SetHints(const std::vector<EffectMove>& moves, const EffectField& field)
{
    if (mTickCount >= kLifetime)
        return;
    // Removal comes before adding, so the cells of a dropped arrow are free for a new move in the
    // same call.
    std::erase_if(mArrows, [&](const Arrow& arrow) {
        return std::find(moves.begin(), moves.end(), arrow.move) == moves.end();
    });
    for (const EffectMove& move : moves) {
        // Arrows added earlier in this loop count too, so the first listed move wins: of
        // (3,4)-(4,4) and (4,4)-(4,5) only the first gets an arrow.
        const bool taken = std::any_of(mArrows.begin(), mArrows.end(), [&](const Arrow& arrow) {
            return arrow.move == move || SharesCell(arrow.move, move);
        });
        if (taken)
            continue;
        Image* picture = move.column1 == move.column2 ? mVertical.mImage : mHorizontal.mImage;
        // The smaller column and row give the upper left cell of the pair, whichever cell the move
        // names first.
        const int x = field.CellX(std::min(move.column1, move.column2), false);
        const int y = field.CellY(std::min(move.row1, move.row2), false);
        mArrows.push_back({move, std::make_unique<EffectBlinkImage>(x, y, picture, 0, 50, false, 0)});
    }
}

bool EffectHintArrows::Update()
{
    ++mTickCount;
    for (Arrow& arrow : mArrows)
        arrow.blink->Update();
    // The blinks have no limit of their own, so they must be removed here; waiting for alpha 0
    // keeps an arrow from vanishing while visible.
    if (mTickCount >= kLifetime)
        std::erase_if(mArrows, [](const Arrow& arrow) { return int(arrow.blink->mFader.mAlpha) == 0; });
    mDone = mTickCount >= kLifetime && mArrows.empty();
    return mDone;
}

void EffectHintArrows::DrawEffectSlots(Graphics& g, float factor)
{
    for (Arrow& arrow : mArrows) {
        arrow.blink->mAlphaFactor = factor;
        arrow.blink->Draw(g);
    }
}

} // namespace Mivo
