/*
 * Looks up a channel's field by its number.
 */
#include "framework/graphics/Color.h"

namespace Mivo {
namespace {

int gScratchChannel = 0;

} // namespace

int& Color::operator[](int index)
{
    switch (static_cast<unsigned>(index)) {
    case 0: return mRed;
    case 1: return mGreen;
    case 2: return mBlue;
    case 3: return mAlpha;
    default: return gScratchChannel;
    }
}

// Returning by value keeps a const colour unchanged despite the cast.
int Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

} // namespace Mivo
