// The hands are drawn as runs of white pixels per row; the black outline is every
// transparent pixel that touches the white ones, so the shapes stay easy to edit.
#include "framework/app/CursorShapes.h"

#include <vector>

namespace Mivo {
namespace {

struct Run {
    int row, first, last; // white pixels first..last of the row
};

// Index finger up (columns 11-12), the other fingers folded, thumb on the left.
const std::vector<Run> kPointingHand = {
    {5, 11, 12},  {6, 11, 12},  {7, 11, 12},  {8, 11, 12},  {9, 11, 12},  {10, 11, 12}, {10, 14, 15},
    {11, 11, 12}, {11, 14, 15}, {11, 17, 18}, {12, 11, 12}, {12, 14, 15}, {12, 17, 18}, {12, 20, 20},
    {13, 8, 9},   {13, 11, 21}, {14, 8, 21},  {15, 9, 21},  {16, 9, 21},  {17, 10, 21}, {18, 10, 20},
    {19, 11, 20}, {20, 11, 19}, {21, 12, 19}, {22, 12, 19}, {23, 12, 19}, {24, 12, 19},
};

// Four fingers raised (the second one highest), the thumb out to the left.
const std::vector<Run> kOpenHand = {
    {5, 14, 15},  {6, 14, 15},  {6, 17, 18},  {7, 11, 12},  {7, 14, 15},  {7, 17, 18},  {8, 11, 12},
    {8, 14, 15},  {8, 17, 18},  {8, 20, 21},  {9, 11, 12},  {9, 14, 15},  {9, 17, 18},  {9, 20, 21},
    {10, 11, 12}, {10, 14, 15}, {10, 17, 18}, {10, 20, 21}, {11, 11, 12}, {11, 14, 15}, {11, 17, 18},
    {11, 20, 21}, {12, 6, 7},   {12, 11, 12}, {12, 14, 15}, {12, 17, 18}, {12, 20, 21}, {13, 6, 8},
    {13, 11, 21}, {14, 7, 21},  {15, 8, 21},  {16, 9, 21},  {17, 9, 21},  {18, 10, 21}, {19, 10, 20},
    {20, 11, 20}, {21, 11, 19}, {22, 12, 19}, {23, 12, 19}, {24, 12, 19},
};

constexpr int kSize = CursorMasks::kSize;

CursorMasks Build(const std::vector<Run>& runs, int hotX, int hotY)
{
    bool white[kSize][kSize] = {};
    for (const Run& run : runs)
        for (int x = run.first; x <= run.last; ++x)
            white[run.row][x] = true;
    auto touchesWhite = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx;
                int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && white[ny][nx])
                    return true;
            }
        return false;
    };
    CursorMasks masks;
    masks.hotX = hotX;
    masks.hotY = hotY;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int byte = y * (kSize / 8) + x / 8;
            auto bit = uint8_t(0x80 >> (x % 8));
            if (white[y][x])
                masks.xorMask[byte] |= bit;
            else if (!touchesWhite(x, y))
                masks.andMask[byte] |= bit; // transparent
        }
    }
    return masks;
}

} // namespace

const CursorMasks& HandCursorMasks()
{
    static const CursorMasks masks = Build(kPointingHand, 11, 4);
    return masks;
}

const CursorMasks& DragCursorMasks()
{
    static const CursorMasks masks = Build(kOpenHand, 15, 10);
    return masks;
}

} // namespace Mivo
