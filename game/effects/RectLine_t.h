#pragma once
// The box-outline path of an effect scene (type 2, see EffectLine_t.h): the outline of a box
// given by centre and size (halves truncated toward zero), run clockwise from its top-left
// corner. Its eight outline points are, in order: top-left corner, top middle, top-right
// corner, right middle, bottom-right corner, bottom middle, bottom-left corner, left middle;
// the sides (top, right, bottom, left) measure width, height, width, height. The four
// middles (1, 3, 5, 7) are its handles: 1 sets the height, 7 the width, 3 and 5 move the box.
// Placing ignores the start offset. Main thread only.

#include "game/effects/EffectLine_t.h"
#include "game/effects/EffectLineInternal.h"

#include <array>

namespace Mivo {

class RectLine_t : public EffectLine_t {
public:
    RectLine_t();

    int GetType() const override { return 2; }
    void Parse(const std::string& text) override;
    void Format(std::string& out) const override;
    void Place(float r, bool withOffset) override;
    int PointCount() const override { return 4; }
    // The nearest of the handles 1, 3, 5, 7 within reach, which becomes the drag anchor; -1.
    int HitTest(int x, int y) override;
    void MoveHandle(int index, int x, int y) override;
    void Draw(Graphics& g, bool selected, int selectedIndex) const override;

    const std::array<Point, 8>& GetOutline() const { return mOutline; }
    int GetPerimeter() const { return mPerimeter; }

    line_detail::LineBox mBox;

private:
    void Recompute();

    std::array<Point, 8> mOutline;
    std::vector<float> mSides;
    int mPerimeter = 0;
};

} // namespace Mivo
