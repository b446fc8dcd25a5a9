/*
 * Calls the listener only on the change from unfinished to finished, with the flag already stored.
 */
#include "game/effects/Effect.h"

#include "game/effects/EffectListener.h"

namespace Mivo {

bool Effect::ReportDone(bool finished, EffectListener* listener)
{
    const bool justFinished = finished && !mDone;
    mDone = finished;
    if (justFinished && listener)
        return listener->OnEffectDone();
    return mDone;
}

} // namespace Mivo
