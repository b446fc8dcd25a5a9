#pragma once
// Stand-ins for the effects the bonuses and the board's bonus panel start, until the game's
// named effects (the cell blink, the toaster's bounce, the circling swap pictures, the
// freeze-time and double-score effects) are in game/effects; then these makers return those
// and this file goes. Each returns a new effect the caller owns.
// Threads: main thread only.

namespace Mivo {

class Effect;
class EffectListener;
class Image;
class TimerHold;

// `IMAGE_WHITECELL` centred on (x, y), fading in and out by 25 ticks per fade, for ever.
Effect* MakeStandInCellBlink(int x, int y);
// The toast (`IMAGE_BREAD`) at x rising from yStart to yTop, then falling past yEnd; done
// below it.
Effect* MakeStandInBounce(int x, int yStart, int yTop, int yEnd);
// Two pictures (not owned) circling once round (cx, cy); done after 91 ticks.
Effect* MakeStandInSwapImages(Image* first, Image* second, int cx, int cy, int radius);
// Holds the timer through `hold` (borrowed) from its first update for 560 updates (the
// fliers' way and the padlock's 500), then releases it and is done.
Effect* MakeStandInFreezeTime(TimerHold* hold);
// Lasts `ticks` updates, then tells `listener` (borrowed, may be null) and is done.
Effect* MakeStandInX2(int ticks, EffectListener* listener);

} // namespace Mivo
