/*
 * Keeps effects as plain pointers in the order they were added and passes each tick, movement step
 * and drawing call along that order. Finished effects leave during the update walk if the list
 * owns them.
 */
#include "game/effects/EffectList.h"

#include "game/effects/Effect.h"

#include <cassert>

namespace Mivo {

EffectList::~EffectList()
{
    if (mOwns)
        Clear();
}

void EffectList::Add(Effect* effect)
{
    assert(effect);
    mEffects.push_back(effect);
}

void EffectList::Update()
{
    // By index and with the size read on every pass: listeners may append while we walk.
    size_t i = 0;
    while (i < mEffects.size()) {
        Effect* effect = mEffects[i];
        effect->Update();
        // After the erase the next effect sits at i, so the index stays; advancing it would cost
        // that effect its tick.
        if (mOwns && effect->IsDone()) {
            delete effect;
            mEffects.erase(mEffects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void EffectList::UpdateSmooth(float frameTime)
{
    for (size_t i = 0; i < mEffects.size(); ++i)
        mEffects[i]->UpdateSmooth(frameTime);
}

void EffectList::Draw(Graphics& g)
{
    for (Effect* effect : mEffects) {
        if (effect->mLayer == 0)
            effect->Draw(g);
        else if (effect->mLayer == 1)
            effect->DrawOver(g);
    }
}

// An effect must not be in the list twice, or it would be deleted twice here.
void EffectList::Clear()
{
    for (Effect* effect : mEffects)
        delete effect;
    mEffects.clear();
}

} // namespace Mivo
