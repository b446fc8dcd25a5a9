// The bonuses' own pictures that the code reads by path: the pepper grain the pepper box
// shakes out over the board.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"

namespace Mivo::ContentGen {

using namespace Palette;

namespace {

// A 12 x 12 glowing grain: a red-hot core in an orange halo that fades to nothing.
Canvas PepperGrain()
{
    Canvas grain(12, 12);
    grain.Fill(Circle(6, 6, 6), RadialGradient(6, 6, 6, WithAlpha(kButter, 0.9f), WithAlpha(kTomato, 0.0f)));
    grain.Fill(Circle(6, 6, 2.5f), RadialGradient(6, 6, 2.5f, kCream, kTomato));
    return grain;
}

} // namespace

void AddBonusPictures(std::vector<PictureEntry>& table)
{
    table.push_back({"", "", "images/bonuses/pepper", PepperGrain});
}

} // namespace Mivo::ContentGen
