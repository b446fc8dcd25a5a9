#pragma once
// An ordered list of effects that its owner updates, moves and draws in one call each.
//
// Effects run in the order they were added. An owning list deletes an effect in the tick in
// which it reports that it is finished, right after its own update and before the effects
// behind it run, and deletes every effect left when it is destroyed; a list that does not own
// its effects keeps the finished ones (they draw nothing) until `Clear`.
//
// A listener called from inside `Update` may `Add` effects: the walk goes by index, so an
// effect added during a tick is updated in that tick. It must not `Clear` the list it is
// called from. Threads: main thread only.

#include <cstddef>
#include <vector>

namespace Mivo {

class Effect;
class Graphics;

class EffectList {
public:
    explicit EffectList(bool owns) : mOwns(owns) {}
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;
    // `Clear` when the list owns its effects; otherwise only the sequence goes.
    ~EffectList();

    // Appends `effect` (not null); an owning list takes it over.
    void Add(Effect* effect);
    // One tick of every effect in order; an owning list deletes each finished one at once.
    void Update();
    // Every effect's `UpdateSmooth`, finished or not.
    void UpdateSmooth(float frameTime);
    // Layer 0 through `Draw`, layer 1 through `DrawOver`, in order; other layers not at all.
    void Draw(Graphics& g);
    // Deletes every effect, whatever the owns flag says, and empties the list.
    void Clear();

    size_t GetCount() const { return mEffects.size(); }
    Effect* GetEffect(size_t index) const { return mEffects[index]; }
    bool OwnsEffects() const { return mOwns; }

private:
    std::vector<Effect*> mEffects;
    bool mOwns;
};

} // namespace Mivo
