#pragma once
// The blink wave the board runs over its chips: the cells holding an item blink in anti-
// diagonal groups ("data/BlinkColl.anim" on `IMAGE_CELLBLINK`); when a group shows frame 5
// the following group starts, and when a group is done the one two places further starts.
// Done when the last group is done, or, with an even number of groups, when the
// next-to-last group and the last are both done.
// Ownership: the sprites are owned. Threads: main thread only.

#include "game/effects/AnimSprite.h"

#include <memory>
#include <vector>

namespace Mivo {

class EffectField;

class EffectBlinkColl : public Effect {
public:
    // Reads the field's cells now; keeps no reference to it.
    explicit EffectBlinkColl(const EffectField& field);
    // The current group, then the next one while it runs.
    void Draw(Graphics& g) override;
    bool Update() override;

    using Group = std::vector<std::unique_ptr<AnimSprite>>;
    std::vector<Group> mGroups;
    size_t mCurrent = 0;
    size_t mNext = 0;

private:
    bool HasNext() const { return mNext > 0 && mNext < mGroups.size(); }
    static void RestartGroup(Group& group, bool onlyIdle);
    static bool GroupDone(const Group& group);
};

} // namespace Mivo
