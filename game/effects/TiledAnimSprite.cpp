#include "game/effects/TiledAnimSprite.h"

#include "game/effects/EffectMath.h"
#include "game/effects/ImageSheet.h"
#include "game/shell/IniFile.h"

#include <algorithm>
#include <cstdint>

namespace Mivo {

void TiledAnimSprite::TakeCellSize()
{
    mCellWidth = mSheet ? mSheet->mActiveCell.mWidth : 0;
    mCellHeight = mSheet ? mSheet->mActiveCell.mHeight : 0;
}

void TiledAnimSprite::SetSheet(const std::string& name)
{
    AnimSprite::SetSheet(name);
    TakeCellSize();
}

void TiledAnimSprite::SetSheet(ImageSheet* sheet)
{
    AnimSprite::SetSheet(sheet);
    TakeCellSize();
}

void TiledAnimSprite::ParseAnim(const IniSection& main, const IniSection& sheetSection, const std::string& fileName)
{
    AnimSprite::ParseAnim(main, sheetSection, fileName);
    // The file's position is not bounded; one beyond int's range stays at its end.
    mOriginX = TruncToInt(mX);
    mOriginY = TruncToInt(mY);
    mSpeedX = main.GetFloat("SpeedX", 0);
    mSpeedY = main.GetFloat("SpeedY", 0);
    mWidth = main.GetInt("Width", 0);
    mHeight = main.GetInt("Height", 0);
    TakeCellSize();
}

void TiledAnimSprite::Restart()
{
    mScrollX = 0;
    mScrollY = 0;
    AnimSprite::Restart();
}

void TiledAnimSprite::UpdateSmooth(float frameTime)
{
    mScrollX += frameTime * mSpeedX;
    mScrollY += frameTime * mSpeedY;
    if (mScrollX >= float(mCellWidth) || mScrollX <= -float(mCellWidth))
        mScrollX = 0;
    if (mScrollY > float(mCellHeight) || mScrollY <= -float(mCellHeight))
        mScrollY = 0;
}

// Row by row from one cell above and left of the scroll offset. Each tile's source is the
// top-left (w, h) of the picture, cut at the area's right and bottom edges (never the first
// tile of the first row), and the tile is drawn with its own top-left corner on the tile
// position: a cut tile is centred by its own half, not the cell's, so that the cover stays
// seamless up to the edge. The sheet's active cell is put back afterwards: the sheet is shared,
// and another sprite that takes its cell size from it must not see a cut tile.
void TiledAnimSprite::Draw(Graphics& g)
{
    if (!mSheet || mCellWidth <= 0 || mCellHeight <= 0)
        return;
    const int cw = mCellWidth, ch = mCellHeight;
    const float right = float(mOriginX) + float(mWidth), bottom = float(mOriginY) + float(mHeight);
    const Rect cell = mSheet->mActiveCell;
    // Tile positions are counted, not summed, so that no step is lost to float rounding.
    for (int64_t row = 0;; ++row) {
        const float y = mScrollY - float(ch) + float(row) * float(ch);
        if (!(y < bottom))
            break;
        const int h = row == 0 ? ch : int(std::min(float(ch), bottom - y));
        for (int64_t column = 0;; ++column) {
            const float x = mScrollX - float(cw) + float(column) * float(cw);
            if (!(x < right))
                break;
            const int w = row == 0 && column == 0 ? cw : int(std::min(float(cw), right - x));
            mSheet->mActiveCell = Rect(0, 0, w, h);
            // With frames the plain draw shows the frame's whole cell instead of the tile.
            const int halfW = mFrames.empty() ? w / 2 : cw / 2;
            const int halfH = mFrames.empty() ? h / 2 : ch / 2;
            mX = x + float(halfW);
            mY = y + float(halfH);
            UpdateTransform();
            AnimSprite::Draw(g);
        }
    }
    mSheet->mActiveCell = cell;
}

} // namespace Mivo
