#pragma once
// Stand-ins for three effects the bonuses start, until the game's named effects (the cell
// blink, the toaster's bounce, the circling swap pictures) are in game/effects; then these
// makers return those and this file goes. Each returns a new effect the caller owns.
// Threads: main thread only.

namespace Mivo {

class Effect;
class Image;

// `IMAGE_WHITECELL` centred on (x, y), fading in and out by 25 ticks per fade, for ever.
Effect* MakeStandInCellBlink(int x, int y);
// The toast (`IMAGE_BREAD`) at x rising from yStart to yTop, then falling past yEnd; done
// below it.
Effect* MakeStandInBounce(int x, int yStart, int yTop, int yEnd);
// Two pictures (not owned) circling once round (cx, cy); done after 91 ticks.
Effect* MakeStandInSwapImages(Image* first, Image* second, int cx, int cy, int radius);

} // namespace Mivo
