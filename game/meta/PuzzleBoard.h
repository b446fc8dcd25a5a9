#pragma once
// The picture puzzle's playing field: a picture cut into rows x cols tiles that are shuffled
// (and, for some sets, turned by quarter turns) and that the player swaps with a
// neighbour, and turns, until the picture is whole again. The puzzle dialog drives it and
// hears its events through `PuzzleListener`.
//
// Input, in screen pixels: `Click` takes the widget's signed click count (1 a single left
// press; 2 the second press of a double click, negative the right button, 3 the middle
// one); only exactly 1 selects or swaps, every other count turns the tile when turning is
// on. A press on a tile followed by a drag onto a neighbour swaps like a second click.
//
//   playing (0) --click on a neighbour of the selection--> swapping (1)
//   swapping    --both tiles home, picture not whole-----> playing
//   swapping, or a turn finishing --picture whole--------> solved (2), `OnSolved` once
//
// A tile moves 8 pixels per unit of `MoveStep` (a swap takes tileW / 8 updates) and turns
// 0.05 radians per `Update` (a quarter turn takes 32 updates).
//
// Random draws (one per tile for its turn, then the shuffle) come from `platform::CRand`,
// so a seed fixes the puzzle.
//
// Ownership: the board owns its tiles and their pictures; the whole picture, the shadow and
// the listener belong to the caller. Main thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <memory>
#include <vector>

namespace Mivo {

class Graphics;
class Image;

// What the board tells its owner, each at most once per event.
class PuzzleListener {
public:
    virtual ~PuzzleListener() = default;
    // A single left click on a tile that is not a neighbour of the selection (the selected
    // tile itself included); that tile is now selected.
    virtual void OnWrongPick() {}
    virtual void OnSwapStarted() {}
    // A first tile was selected.
    virtual void OnPicked() {}
    virtual void OnSolved() {}
};

struct PuzzleTile {
    float x = 0; // top-left corner as drawn now, screen pixels
    float y = 0;
    float targetX = 0;
    float targetY = 0;
    float angle = 0; // radians; turns toward turns x -90 degrees
    int turns = 0;   // quarter turns, clockwise as seen
    float speed = 8;
    int dx = 0; // direction of the running move, -1, 0 or 1
    int dy = 0;
    bool active = true;
    Rect source;   // the tile's part of the picture
    int index = 0; // home slot
    std::unique_ptr<Image> image; // the part with a one-pixel black outline; null without a picture

    float TargetAngle() const;
    bool IsTurning() const { return angle != TargetAngle(); }
};

class PuzzleBoard {
public:
    enum State { kPlaying = 0, kSwapping = 1, kSolved = 2 };

    PuzzleBoard();
    ~PuzzleBoard();

    // Cuts `picture` (not owned) into rows x cols tiles (each below 1 counts as 1) of
    // picture size / grid, the remainder strip left out; with `rotate` every tile draws a
    // random turn, with `shuffle` the tiles are shuffled until the picture is not whole
    // (a single tile is left as it is). A null picture, or one smaller than the grid, gives
    // no tiles: nothing to play.
    void Init(Image* picture, int rows, int cols, bool rotate, bool shuffle);
    // Init without pictures for the tiles: the same rules on a picture of that size.
    void InitSize(int pictureWidth, int pictureHeight, int rows, int cols, bool rotate, bool shuffle);

    // The board's top-left corner; tiles at rest move with it.
    void SetPosition(int x, int y);

    // One logic update: pulse, turns, the end of a swap.
    void Update();
    // Moves the running swap by f updates' worth.
    void MoveStep(float f);
    void Click(int x, int y, int clicks);
    void Drag(int x, int y);
    // A release of the left button (`clicks` 1) ends a press that could still drag.
    void Release(int clicks);
    void Hover(int x, int y);
    // Every tile home and, with turning, upright and no longer turning. False without tiles.
    bool IsSolved() const;
    void Draw(Graphics& g);

    // The tile in slot (col, row), or null outside the grid.
    PuzzleTile* TileAt(int col, int row);
    const std::vector<PuzzleTile>& Tiles() const { return mTiles; }
    // Screen position of slot s's top-left corner.
    float HomeX(int slot) const;
    float HomeY(int slot) const;

    std::vector<PuzzleTile> mTiles; // slot s at column s % cols, row s / cols
    int mSelCol = -1;
    int mSelRow = -1;
    int mTargetCol = -1;
    int mTargetRow = -1;
    int mHoverCol = -1;
    int mHoverRow = -1;
    int mPressed = 0;
    PuzzleListener* mListener = nullptr;
    int mState = kPlaying;
    int mX = 0;
    int mY = 0;
    int mRows = 0;
    int mCols = 0;
    int mTileW = 0;
    int mTileH = 0;
    bool mRotate = false;
    Image* mPicture = nullptr;
    Image* mShadow = nullptr; // under the bottom and right edge; a grey fill when null
    Color mHighlight{5, 5, 186, 0};
    float mPulseAlpha = 0;
    int mPulseStep = 1;
    int mUpdates = 0;

private:
    void MakeTiles(int pictureWidth, int pictureHeight, int rows, int cols, bool rotate);
    void Shuffle();
    void PlaceHome();
    bool CellOf(int x, int y, int& col, int& row) const;
    bool IsNeighbour(int col, int row) const;
    void StartSwap(int col, int row);
    void FinishSwap();
    void StepPulse();
    void StepTurns();
    void DrawTile(Graphics& g, const PuzzleTile& tile) const;
    void DrawShadows(Graphics& g) const;
    void FillCell(Graphics& g, int col, int row, const Color& color) const;
};

} // namespace Mivo
