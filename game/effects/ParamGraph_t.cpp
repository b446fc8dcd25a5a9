/*
 * Keys are parsed or appended, and each change rebuilds the distances between neighbouring keys.
 * Evaluation walks those distances to find a segment and interpolates inside it, so a change to
 * the keys must be followed by `Rebuild`.
 */
#include "game/effects/ParamGraph_t.h"

#include "library/StrParser_t.h"

#include <cstdio>

namespace Mivo {

int FindGraphSegment(const std::vector<float>& widths, float& x)
{
    for (size_t i = 0; i < widths.size(); ++i) {
        x -= widths[i];
        // The strict test passes over zero-width segments when x is 0 or more, so `Evaluate` does
        // not divide by zero for such x.
        if (x < 0) {
            x += widths[i];
            return int(i);
        }
    }
    return -1;
}

void ParamGraph_t::Parse(const std::string& text)
{
    mKeys.clear();
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ';', pieces);
    for (const std::string& piece : pieces) {
        Key key;
        if (std::sscanf(piece.c_str(), "%f,%f", &key.x, &key.y) == 2)
            mKeys.push_back(key);
    }
    Rebuild();
}

void ParamGraph_t::AddKey(float x, float y, bool clear)
{
    if (clear)
        mKeys.clear();
    mKeys.push_back({x, y});
    Rebuild();
}

float ParamGraph_t::Evaluate(float x) const
{
    if (x > 1)
        x = 1;
    if (mKeys.empty())
        return 0;
    if (mKeys.size() == 1)
        return mKeys[0].y;
    const int i = FindGraphSegment(mDx, x);
    if (i < 0)
        return mKeys[0].y;
    // With keys "0,0;0.5,1;1,0" and x = 0.75, the walk gives i = 1 and x = 0.25, so the result is
    // 1 + 0.25 / 0.5 * -1 = 0.5.
    return mKeys[i].y + x / mDx[i] * mDy[i];
}

void ParamGraph_t::Rebuild()
{
    mDx.clear();
    mDy.clear();
    for (size_t i = 0; i + 1 < mKeys.size(); ++i) {
        mDx.push_back(mKeys[i + 1].x - mKeys[i].x);
        mDy.push_back(mKeys[i + 1].y - mKeys[i].y);
    }
}

} // namespace Mivo
