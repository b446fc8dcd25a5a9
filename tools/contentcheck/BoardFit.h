#pragma once
// Whether a board shows whole on the board screen.
//
// The board screen draws the field's 16 x 10 cells of 50 pixels from an origin, the frame's
// bevel pieces that the layout gives its cells, and then, over the field, pictures of its own
// (the bonus panel below it, the plate of the stage's goals above it). A board shows whole
// when every active cell and every frame piece lies on the screen and under none of those
// pictures. The frame is measured in every bevel set given, since each restaurant draws its
// own. Used by the content checker alone.

#include "framework/graphics/Rect.h"
#include "game/board/BevelSet.h"
#include "game/meta/BoardLayouts.h"

#include <string>
#include <vector>

namespace Mivo::ContentCheck {

class BoardFit {
public:
    // The field's cell (0, 0) at (`x`, `y`) on `screen`.
    BoardFit(int x, int y, const Rect& screen);

    // A picture drawn over the field, named for the problems.
    void AddCover(const std::string& name, const Rect& box);

    // One line per cell that does not show, alone or with the frame round it in one of
    // `bevelSets`; empty when the board shows whole.
    std::vector<std::string> Check(const BoardLayout& layout, const std::vector<BevelSet*>& bevelSets) const;

private:
    struct Cover {
        std::string name;
        Rect box;
    };

    // Where `box` lies when it does not show ("off the screen", "under ..."); "" when it shows.
    std::string Hidden(const Rect& box) const;
    // What keeps the cell (`row`, `col`) or its frame from showing; "" when it shows.
    std::string CellProblem(const BoardCell& cell, int row, int col, const std::vector<BevelSet*>& bevelSets) const;
    // The screen rectangles of the pieces the frame draws round the cell (`row`, `col`).
    std::vector<Rect> FramePieces(const BoardCell& cell, int row, int col, const BevelSet& set) const;

    int mX, mY;
    Rect mScreen;
    std::vector<Cover> mCovers;
};

} // namespace Mivo::ContentCheck
