#pragma once
// Keyframe curves of the effect-scene emitters (EffectItem_t.h): `ParamGraph_t` is a
// piecewise-linear float curve of (x, y) keys, evaluated at a fraction 0..1 of a cycle or of
// a particle's life. `ColorGraph_t` (ColorGraph_t.h) is its colour twin.
//
// Text form, one value of a scene file: pieces "x,y" separated by ';' (blanks trimmed, empty
// pieces skipped), for example "0,0;0.5,1;1,0". Keys stay in text order and are never
// sorted. Evaluation measures x from the first key whatever that key's stored x: the curve
// is read as if it started at 0, and at or past the last key it gives the first key's y.
//
// A plain value; any thread may use its own graphs.

#include <string>
#include <vector>

namespace Mivo {

// The walk of both graph kinds over their key distances: subtracts widths[i] from x until
// x falls below 0, then adds the last one back. The index of that segment with x measured
// from its start, or -1 (x unchanged in meaning) when x lies at or past the last key.
int FindGraphSegment(const std::vector<float>& widths, float& x);

class ParamGraph_t {
public:
    struct Key {
        float x = 0;
        float y = 0;
    };

    // Replaces the keys with those of `text`. A piece that is not two numbers is skipped.
    void Parse(const std::string& text);
    // Appends (x, y), after removing every key when `clear` is set.
    void AddKey(float x, float y, bool clear);
    // The curve at x (above 1 read as 1): 0 without keys, the one key's y, else the segment's
    // linear value; a negative x extrapolates the first segment.
    float Evaluate(float x) const;

    const std::vector<Key>& GetKeys() const { return mKeys; }

private:
    void Rebuild();

    std::vector<Key> mKeys;
    // dx[i] = keys[i + 1].x - keys[i].x, dy likewise; one less than the keys.
    std::vector<float> mDx;
    std::vector<float> mDy;
};

} // namespace Mivo
