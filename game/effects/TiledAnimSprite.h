#pragma once
// An animated sprite that repeats the top-left part of its picture over an area and scrolls
// the pattern at a constant speed, wrapping after one cell: the drifting clouds of the map.
//
// Its ".anim" section "Main" adds "SpeedX" and "SpeedY" (offset change per unit of frame
// time, default 0) and "Width" and "Height" (the area to cover, default 0). The area starts
// at the sprite's position when the file was parsed; tiles start one cell left of and above
// the scroll offset, and only the right and bottom edges are clipped. `Draw` tiles;
// `DrawOver` stays the single transformed cell of `AnimSprite`.
//
// Without a sheet (or with an empty active cell) it has no cell size and draws nothing.
// Threads: main thread; screens create theirs on the loading thread.

#include "game/effects/AnimSprite.h"

namespace Mivo {

class TiledAnimSprite : public AnimSprite {
public:
    // The tiles over the area, each drawn as the plain cell.
    void Draw(Graphics& g) override;
    // Scrolls by frame time x speed; an offset of a whole cell goes back to 0.
    void UpdateSmooth(float frameTime) override;
    void ParseAnim(const IniSection& main, const IniSection& sheetSection, const std::string& fileName) override;
    void SetSheet(const std::string& name) override;
    void SetSheet(ImageSheet* sheet) override;
    // Scroll offsets to 0, then the `AnimSprite` restart.
    void Restart() override;

    float mScrollX = 0;
    float mScrollY = 0;
    float mSpeedX = 0;
    float mSpeedY = 0;
    // The sheet's active cell when the sheet was set or parsed.
    int mCellWidth = 0;
    int mCellHeight = 0;
    // The area to cover.
    int mWidth = 0;
    int mHeight = 0;
    int mOriginX = 0;
    int mOriginY = 0;

private:
    void TakeCellSize();
};

} // namespace Mivo
