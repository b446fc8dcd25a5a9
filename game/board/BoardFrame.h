#pragma once
// The bevelled frame around a board's playing cells: per cell the outer and inner bevel
// pieces its layout lists, made into placed pictures from one `BevelSet` and drawn with an
// alpha that fades in when a board appears.
//
// Owned by the board screen and reused for every board; the set is not owned. Main thread
// only.

#include "game/effects/Sprite.h"
#include "game/effects/ValueFader.h"
#include "game/meta/BoardLayouts.h"

#include <array>
#include <vector>

namespace Mivo {

class BevelSet;
class BoardBackground;
class Graphics;

struct FrameCell {
    std::vector<BevelPair> outer;
    std::vector<BevelPair> inner;
    std::vector<Sprite> sprites;
};

class BoardFrame {
public:
    // No set, alpha 255.
    BoardFrame() { Clear(); }

    // `Clear`, then every cell takes the layout's outer and inner piece lists.
    void SetLayout(const BoardLayout& layout);
    // Frees every cell's lists and pictures; alpha 255, no fade running.
    void Clear();
    // Makes the pictures of the cells in the background's active area from `set` (the
    // outer pieces, then the inner ones), placed against each cell's corner. A null set
    // clears the frame.
    void Build(BevelSet* set, const BoardBackground& background);
    // Alpha from `from` toward `to` by `step` per `StepFade`.
    void StartFade(float from, float to, float step);
    // One step of the fade; true once it has reached its target.
    bool StepFade() { return mFader.Step(); }
    // Every piece at its place in white at the fader's alpha; nothing without a set.
    void Draw(Graphics& g);

    FrameCell& At(int row, int col) { return mCells[size_t(row * kBoardCols + col)]; }

    std::array<FrameCell, kBoardCells> mCells;
    BevelSet* mBevelSet = nullptr; // not owned
    ValueFader mFader = kOpaque; // a frame without a fade stands opaque

private:
    static constexpr ValueFader kOpaque{255.0f, 255.0f, 0.0f, true};

    void AddPieces(FrameCell& cell, const BevelSet& set, bool outer, int px, int py);
};

} // namespace Mivo
