#pragma once
// The colour ramp of the effect-scene emitters: a piecewise-linear curve of (position,
// colour) keys, the colour twin of `ParamGraph_t` (ParamGraph_t.h), evaluated at a fraction
// of a particle's life.
//
// Text form: pieces "position,colour" separated by ';', the position a decimal number, the
// colour an int, decimal or hexadecimal after "0x", read as 0xAARRGGBB with the alpha taken
// from the top byte as it stands (0x00FFFFFF is transparent white, unlike `Color(int)`), for
// example "0,0xFFFFFFFF;1,0xFF000000". A part that does not parse reads as 0; a piece
// without a comma is skipped. Red, green and blue are interpolated, alpha never: each
// segment keeps its first key's alpha.
//
// A plain value; any thread may use its own graphs.

#include "framework/graphics/Color.h"

#include <string>
#include <vector>

namespace Mivo {

class ColorGraph_t {
public:
    struct Key {
        float position = 0;
        Color color;
    };

    // Replaces the keys with those of `text`.
    void Parse(const std::string& text);
    // Appends the key, after removing every key when `clear` is set.
    void AddKey(float position, const Color& color, bool clear);
    // The ramp at x (not clamped): opaque black without keys, the one key's colour, the
    // segment's colour, and at or past the last key that key's colour.
    Color Evaluate(float x) const;

    const std::vector<Key>& GetKeys() const { return mKeys; }

private:
    void Rebuild();

    std::vector<Key> mKeys;
    // widths[i] = keys[i + 1].position - keys[i].position.
    std::vector<float> mWidths;
};

} // namespace Mivo
