/*
 * Cuts a picture into a grid of tiles and runs the swap puzzle on it. mTiles is ordered by slot
 * while a tile's index keeps its home slot, so the picture is whole when the two agree everywhere
 * and no tile is turned. Click starts a swap by exchanging target coordinates, MoveStep slides the
 * two tiles, and a later Update finds both at rest and trades them in the vector. Pulse and turns
 * stand still while a swap runs.
 */
#include "game/meta/PuzzleBoard.h"

#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Point.h"
#include "framework/images/MemoryImage.h"
#include "game/effects/ImageDrawing.h"
#include "platform/CRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Mivo {

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr float kTurnStep = 0.05f;

// The part `source` of `picture` with a one-pixel black outline on its border.
std::unique_ptr<Image> CutTile(Image* picture, const Rect& source)
{
    auto tile = std::make_unique<MemoryImage>();
    tile->CreateBlank(source.mWidth, source.mHeight);
    Graphics g(tile.get());
    g.DrawImage(picture, 0, 0, source);
    g.SetColor(Color(0, 0, 0, 255));
    g.DrawRect(0, 0, source.mWidth - 1, source.mHeight - 1);
    return tile;
}

} // namespace

// Not reduced modulo 4: a click that takes turns from 3 to 4 moves the target from -3/2 pi to -2
// pi, so the tile goes on in the same direction instead of spinning back.
float PuzzleTile::TargetAngle() const { return float(turns) * -kQuarterTurn; }

PuzzleBoard::PuzzleBoard() = default;
PuzzleBoard::~PuzzleBoard() = default;

void PuzzleBoard::Init(Image* picture, int rows, int cols, bool rotate, bool shuffle)
{
    mPicture = picture;
    if (picture == nullptr) {
        // A picture size of 0 makes the tile size 0, which leaves the board without tiles but with
        // its grid and state reset.
        InitSize(0, 0, rows, cols, rotate, shuffle);
        return;
    }
    // The pictures are cut after the shuffle. That is fine because each tile carries its own
    // source rectangle, whatever slot it landed in.
    InitSize(picture->GetWidth(), picture->GetHeight(), rows, cols, rotate, shuffle);
    for (PuzzleTile& tile : mTiles)
        tile.image = CutTile(picture, tile.source);
}

void PuzzleBoard::InitSize(int pictureWidth, int pictureHeight, int rows, int cols, bool rotate, bool shuffle)
{
    // Raising rows and cols to at least 1 keeps the divisions in MakeTiles from dividing by zero.
    MakeTiles(pictureWidth, pictureHeight, std::max(rows, 1), std::max(cols, 1), rotate);
    // With turning on, a turned tile already makes the picture unsolved, so the loop may accept an
    // order in which all tiles sit in their home slots.
    if (shuffle && mTiles.size() > 1) {
        // Two or more tiles always have an unsolved order, so this ends.
        do
            Shuffle();
        while (IsSolved());
    }
    // Has to follow the shuffle, since a tile's screen position comes from the slot it ends up in.
    PlaceHome();
}

void PuzzleBoard::MakeTiles(int pictureWidth, int pictureHeight, int rows, int cols, bool rotate)
{
    // Emptying the vector first means the resize below builds fresh tiles, with no move, turn or
    // picture left over from an earlier puzzle.
    mTiles.clear();
    mRows = rows;
    mCols = cols;
    mRotate = rotate;
    // Whole pixels only: a width of 500 in 3 columns gives tiles of 166 and leaves 2 pixels
    // unused.
    mTileW = pictureWidth / cols;
    mTileH = pictureHeight / rows;
    mSelCol = mSelRow = mTargetCol = mTargetRow = mHoverCol = mHoverRow = -1;
    mPressed = 0;
    mState = kPlaying;
    if (mTileW <= 0 || mTileH <= 0)
        return; // no picture to cut: the puzzle can only be skipped
    mTiles.resize(size_t(rows) * size_t(cols));
    for (int s = 0; s < int(mTiles.size()); ++s) {
        PuzzleTile& tile = mTiles[size_t(s)];
        tile.index = s;
        // With 4 columns and tiles of 100 x 80, slot 6 is column 2, row 1 and takes its part from
        // (200, 80).
        tile.source = Rect(s % cols * mTileW, s / cols * mTileH, mTileW, mTileH);
        if (rotate) {
            // A draw equal to kCRandMax gives 4, a full turn, which the next line takes as 0 so
            // that turns starts between 0 and 3.
            const int m = platform::CRand() * 4 / platform::kCRandMax;
            tile.turns = m == 4 ? 0 : m;
            // Starting at the target angle keeps the tile from spinning into place when the puzzle
            // opens.
            tile.angle = tile.TargetAngle();
        }
    }
}

void PuzzleBoard::Shuffle()
{
    // Tile k trades with a slot from 0 to k, possibly its own. A pass over 12 tiles takes 11
    // draws, and a repeated pass takes 11 more.
    for (size_t k = 1; k < mTiles.size(); ++k)
        std::swap(mTiles[k], mTiles[size_t(platform::CRand()) % (k + 1)]);
}

// The max covers a board that has not been set up yet, where mCols is 0. With mX 235, 4 columns
// and tiles 100 wide, slot 6 starts at 235 + 2 * 100 = 435.
float PuzzleBoard::HomeX(int slot) const { return float(mX + slot % std::max(mCols, 1) * mTileW); }
float PuzzleBoard::HomeY(int slot) const { return float(mY + slot / std::max(mCols, 1) * mTileH); }

void PuzzleBoard::PlaceHome()
{
    for (int s = 0; s < int(mTiles.size()); ++s) {
        PuzzleTile& tile = mTiles[size_t(s)];
        tile.x = tile.targetX = HomeX(s);
        tile.y = tile.targetY = HomeY(s);
    }
}

void PuzzleBoard::SetPosition(int x, int y)
{
    // May be called before Init: without tiles just the corner is stored, and InitSize places the
    // tiles from it later.
    mX = x;
    mY = y;
    PlaceHome();
}

bool PuzzleBoard::IsSolved() const
{
    if (mTiles.empty())
        return false;
    for (int s = 0; s < int(mTiles.size()); ++s) {
        const PuzzleTile& tile = mTiles[size_t(s)];
        if (tile.index != s)
            return false;
        // Any multiple of four quarter turns is upright. The IsTurning test holds the result back
        // until the tile has visibly come to rest.
        if (mRotate && (tile.turns % 4 != 0 || tile.IsTurning()))
            return false;
    }
    return true;
}

PuzzleTile* PuzzleBoard::TileAt(int col, int row)
{
    if (col < 0 || row < 0 || col >= mCols || row >= mRows || mTiles.empty())
        return nullptr;
    return &mTiles[size_t(row * mCols + col)];
}

bool PuzzleBoard::CellOf(int x, int y, int& col, int& row) const
{
    // A tile size of 0 goes together with an empty vector, so this check also guards the divisions
    // below.
    if (mTiles.empty())
        return false;
    // Truncating division: up to a tile left of or above the board still counts as 0.
    col = (x - mX) / mTileW;
    row = (y - mY) / mTileH;
    return col >= 0 && row >= 0 && col < mCols && row < mRows;
}

bool PuzzleBoard::IsNeighbour(int col, int row) const
{
    if (mSelCol < 0)
        return false;
    // One step along a row or a column. Diagonal cells do not count, nor does the selected cell
    // itself, so clicking it again ends up as a wrong pick.
    return (row == mSelRow && std::abs(col - mSelCol) == 1) || (col == mSelCol && std::abs(row - mSelRow) == 1);
}

void PuzzleBoard::Click(int x, int y, int clicks)
{
    int col = 0, row = 0;
    if (mState != kPlaying || !CellOf(x, y, col, row))
        return;
    // CellOf has already checked the range, so TileAt cannot return null here.
    PuzzleTile& tile = *TileAt(col, row);
    if (!tile.active)
        return;
    ++mPressed;
    if (clicks != 1) {
        // Moves just the target angle; StepTurns brings the drawn angle after it over the
        // following updates.
        if (mRotate)
            ++tile.turns;
        return;
    }
    if (mSelCol < 0) {
        if (tile.dx != 0 || tile.dy != 0)
            return;
        mSelCol = col;
        mSelRow = row;
        if (mListener != nullptr)
            mListener->OnPicked();
    } else if (IsNeighbour(col, row)) {
        StartSwap(col, row);
    } else {
        mSelCol = col;
        mSelRow = row;
        if (mListener != nullptr)
            mListener->OnWrongPick();
    }
}

void PuzzleBoard::StartSwap(int col, int row)
{
    mTargetCol = col;
    mTargetRow = row;
    PuzzleTile& selected = *TileAt(mSelCol, mSelRow);
    PuzzleTile& other = *TileAt(col, row);
    // Neighbours differ in one coordinate, so one pair of targets is exchanged. A selected tile at
    // x 435 and its right neighbour at 535 get targets 535 and 435, with dx 1 and -1.
    if (row == mSelRow)
        std::swap(selected.targetX, other.targetX);
    else
        std::swap(selected.targetY, other.targetY);
    selected.dx = col - mSelCol;
    selected.dy = row - mSelRow;
    other.dx = -selected.dx;
    other.dy = -selected.dy;
    mState = kSwapping;
    if (mListener != nullptr)
        mListener->OnSwapStarted();
}

void PuzzleBoard::Drag(int x, int y)
{
    int col = 0, row = 0;
    if (mSelCol < 0 || mState != kPlaying || mPressed <= 0 || !CellOf(x, y, col, row) || !IsNeighbour(col, row))
        return;
    Click(x, y, 1);
    // Click has just raised the count again; clearing it means another press is needed before a
    // drag can swap.
    mPressed = 0;
}

void PuzzleBoard::Release(int clicks)
{
    // Releasing another button leaves a held left press able to drag.
    if (clicks == 1)
        mPressed = 0;
}

void PuzzleBoard::Hover(int x, int y)
{
    // CellOf writes col and row even when it returns false, so the pair must be reset here or Draw
    // would highlight a cell outside the grid.
    if (!CellOf(x, y, mHoverCol, mHoverRow))
        mHoverCol = mHoverRow = -1;
}

void PuzzleBoard::MoveStep(float f)
{
    // A tile that arrives keeps its old slot's home as target until the swap ends and the
    // tiles trade slots.
    for (int s = 0; s < int(mTiles.size()); ++s) {
        PuzzleTile& tile = mTiles[size_t(s)];
        if (!tile.active || (tile.dx == 0 && tile.dy == 0))
            continue;
        // A step can pass the target, so the checks below compare by direction and then set the
        // exact value. From 235 to 335 at 8 a step, the 13th step reaches 339 and is put back to
        // 335.
        tile.x += f * float(tile.dx) * tile.speed;
        tile.y += f * float(tile.dy) * tile.speed;
        if ((tile.dy > 0 && tile.y >= tile.targetY) || (tile.dy < 0 && tile.y <= tile.targetY)) {
            tile.y = tile.targetY;
            tile.dy = 0;
            tile.targetY = HomeY(s);
        }
        if ((tile.dx > 0 && tile.x >= tile.targetX) || (tile.dx < 0 && tile.x <= tile.targetX)) {
            tile.x = tile.targetX;
            tile.dx = 0;
            tile.targetX = HomeX(s);
        }
    }
}

void PuzzleBoard::Update()
{
    ++mUpdates;
    if (mState == kSwapping) {
        // Both tiles must have stopped before they trade slots, as MoveStep resets an arriving
        // tile's target from the slot it still holds.
        const bool moving = std::any_of(mTiles.begin(), mTiles.end(), [](const PuzzleTile& tile) {
            return tile.active && (tile.dx != 0 || tile.dy != 0);
        });
        if (!moving)
            FinishSwap();
        return;
    }
    if (mState != kPlaying)
        return;
    StepPulse();
    StepTurns();
}

void PuzzleBoard::FinishSwap()
{
    const int a = mSelRow * mCols + mSelCol;
    const int b = mTargetRow * mCols + mTargetCol;
    // Trades the whole tiles, pictures and turns included. The loop below then places both by
    // their new slots, which is where they have just arrived.
    std::swap(mTiles[size_t(a)], mTiles[size_t(b)]);
    for (int s : {a, b}) {
        PuzzleTile& tile = mTiles[size_t(s)];
        tile.x = tile.targetX = HomeX(s);
        tile.y = tile.targetY = HomeY(s);
    }
    mSelCol = mSelRow = mTargetCol = mTargetRow = mHoverCol = mHoverRow = -1;
    if (IsSolved()) {
        // The state changes before the listener is told, so the listener already sees a solved
        // board and further clicks are ignored.
        mState = kSolved;
        if (mListener != nullptr)
            mListener->OnSolved();
    } else {
        mState = kPlaying;
    }
}

void PuzzleBoard::StepPulse()
{
    if (mUpdates % 2 == 0) {
        // From 0 the alpha reaches 255 after 51 steps, at one step per two updates. The next step
        // gives 260, is cut back to 255 and reverses the direction, which keeps the colour's alpha
        // within 0 to 255.
        mPulseAlpha += 5.0f * float(mPulseStep);
        if (mPulseStep == 1 && mPulseAlpha > 255) {
            mPulseStep = -1;
            mPulseAlpha = 255;
        } else if (mPulseStep == -1 && mPulseAlpha < 0) {
            mPulseStep = 1;
            mPulseAlpha = 0;
        }
    }
    mHighlight = Color(5, 5, 186, int(mPulseAlpha));
}

void PuzzleBoard::StepTurns()
{
    bool finished = false;
    for (PuzzleTile& tile : mTiles) {
        const float target = tile.TargetAngle();
        // Angles run downwards only, because a click adds to turns and so lowers the target.
        if (!tile.active || tile.angle <= target)
            continue;
        tile.angle -= kTurnStep;
        if (tile.angle <= target) {
            // Set to the exact target because IsTurning compares the floats for equality; a small
            // overshoot would count as turning for good.
            tile.angle = target;
            finished = true;
        }
    }
    if (finished && IsSolved()) {
        mState = kSolved;
        if (mListener != nullptr)
            mListener->OnSolved();
    }
}

// -- Drawing --

void PuzzleBoard::Draw(Graphics& g)
{
    g.PushState();
    g.SetTintImages(false);
    g.SetDrawMode(DRAWMODE_NORMAL);
    DrawShadows(g);
    // Tiles at rest go first, so that a turning tile, whose corners reach over its neighbours,
    // lies on top.
    for (bool turning : {false, true})
        for (const PuzzleTile& tile : mTiles)
            if (tile.active && tile.IsTurning() == turning)
                DrawTile(g, tile);
    if (mState == kPlaying) {
        g.SetDrawMode(DRAWMODE_ADDITIVE);
        if (mHoverCol >= 0 && !(mHoverCol == mSelCol && mHoverRow == mSelRow))
            FillCell(g, mHoverCol, mHoverRow, Color(127, 127, 127, 127));
        if (mSelCol >= 0)
            FillCell(g, mSelCol, mSelRow, mHighlight);
    }
    g.PopState();
}

void PuzzleBoard::DrawShadows(Graphics& g) const
{
    for (int s = 0; s < int(mTiles.size()); ++s) {
        const PuzzleTile& tile = mTiles[size_t(s)];
        const int col = s % mCols, row = s / mCols;
        // Only the last column and the last row cast a shadow that shows past the grid; inside it
        // the neighbouring tiles would cover it.
        if (!tile.active || (col != mCols - 1 && row != mRows - 1))
            continue;
        const int x = int(tile.x) + 10, y = int(tile.y) + 10;
        if (mShadow != nullptr) {
            // Takes the piece of the shadow picture that belongs to this cell: with 4 columns and
            // a shadow 400 wide, column 3 starts at 300.
            const Rect part(mShadow->GetWidth() * col / mCols, mShadow->GetHeight() * row / mRows, mTileW, mTileH);
            g.DrawImage(mShadow, x, y, part);
        } else {
            g.SetColor(Color(80, 80, 80, 200));
            g.FillRect(x, y, mTileW, mTileH);
        }
    }
}

void PuzzleBoard::DrawTile(Graphics& g, const PuzzleTile& tile) const
{
    if (tile.image == nullptr)
        return;
    const bool subpixel = DrawsIn3D();
    const float x = subpixel ? tile.x : std::trunc(tile.x);
    const float y = subpixel ? tile.y : std::trunc(tile.y);
    // True just for turns 0. A tile turned a full circle has the target -2 pi and still goes
    // through the rotated drawing below.
    if (tile.TargetAngle() == 0) {
        DrawImageAt(g, tile.image.get(), x, y, Rect(), subpixel);
        return;
    }
    const float cx = float(tile.image->GetWidth()) / 2, cy = float(tile.image->GetHeight()) / 2;
    g.DrawImageRotatedSubpixel(tile.image.get(), x, y, tile.angle, cx, cy);
}

void PuzzleBoard::FillCell(Graphics& g, int col, int row, const Color& color) const
{
    g.SetColor(color);
    const int x = mX + col * mTileW, y = mY + row * mTileH;
    const PuzzleTile& tile = mTiles[size_t(row * mCols + col)];
    if (!tile.IsTurning()) {
        g.FillRect(x, y, mTileW, mTileH);
        return;
    }
    // The cell's outline turned with the tile about the cell's centre.
    const float cx = float(x) + float(mTileW) / 2, cy = float(y) + float(mTileH) / 2;
    const float c = std::cos(tile.angle), s = std::sin(tile.angle);
    const float hw = float(mTileW) / 2, hh = float(mTileH) / 2;
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Point quad[4];
    for (int i = 0; i < 4; ++i) {
        // Screen y grows downwards, so negative angles turn clockwise as seen. At -pi/2 the corner
        // (-50, -50) becomes (50, -50): top left moves to top right.
        const float px = corners[i][0] * c + corners[i][1] * s;
        const float py = -corners[i][0] * s + corners[i][1] * c;
        quad[i] = Point(int(cx + px), int(cy + py));
    }
    g.FillPolygon(quad, 4, true);
}

} // namespace Mivo
