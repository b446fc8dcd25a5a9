/*
 * Turns text or single keys into a key list plus the widths between neighbours, and blends a
 * colour from them. Both ways of adding keys end in `Rebuild`, because `Evaluate` finds its
 * segment in the widths and uses that index on the keys. Keys stay in the order given; nothing
 * sorts them.
 */
#include "game/effects/ColorGraph_t.h"

#include "framework/common/Strings.h"
#include "game/effects/EffectMath.h"
#include "game/effects/ParamGraph_t.h"
#include "library/StrParser_t.h"

namespace Mivo {
namespace {

// 0xAARRGGBB with the top byte as the alpha, 0 included.
Color UnpackWithAlpha(int packed)
{
    // Unsigned, so the shift by 24 does not extend the sign: 0xFF000000 gives alpha 255, not -1.
    const unsigned bits = unsigned(packed);
    return Color(int(bits >> 16 & 0xFF), int(bits >> 8 & 0xFF), int(bits & 0xFF), int(bits >> 24));
}

} // namespace

void ColorGraph_t::Parse(const std::string& text)
{
    mKeys.clear();
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ';', pieces);
    for (const std::string& piece : pieces) {
        const size_t comma = piece.find(',');
        if (comma == std::string::npos)
            continue;
        double position = 0;
        int packed = 0;
        StringToDouble(Trim(piece.substr(0, comma)), &position);
        StringToInt(Trim(piece.substr(comma + 1)), &packed);
        mKeys.push_back({float(position), UnpackWithAlpha(packed)});
    }
    Rebuild();
}

void ColorGraph_t::AddKey(float position, const Color& color, bool clear)
{
    if (clear)
        mKeys.clear();
    mKeys.push_back({position, color});
    Rebuild();
}

Color ColorGraph_t::Evaluate(float x) const
{
    if (mKeys.empty())
        return Color(0, 0, 0, 255);
    if (mKeys.size() == 1)
        return mKeys[0].color;
    const int i = FindGraphSegment(mWidths, x);
    if (i < 0)
        return mKeys.back().color;
    const float f = x / mWidths[i];
    const Color& c0 = mKeys[i].color;
    const Color& c1 = mKeys[i + 1].color;
    // At f = 0.5 a channel going from 200 to 100 gives 200 + (-50) = 150.
    auto channel = [f](int from, int to) { return from + TruncToInt(f * float(to - from)); };
    return Color(channel(c0.GetRed(), c1.GetRed()), channel(c0.GetGreen(), c1.GetGreen()),
                 channel(c0.GetBlue(), c1.GetBlue()), c0.GetAlpha());
}

// There is one width fewer than keys, so segment i has a key i + 1 to blend towards.
void ColorGraph_t::Rebuild()
{
    mWidths.clear();
    for (size_t i = 0; i + 1 < mKeys.size(); ++i)
        mWidths.push_back(mKeys[i + 1].position - mKeys[i].position);
}

} // namespace Mivo
