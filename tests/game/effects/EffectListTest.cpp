// The effect model: the list's update, draw and ownership rules, and the finished rule with
// its listener.

#include "game/effects/Effect.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectListener.h"

#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace Mivo {
namespace {

// Logs "<name>:<event>" into a shared journal; finishes on its n-th update.
class ProbeEffect : public Effect {
public:
    // With the default of -1 the effect never finishes, as the count of updates starts at 1. The
    // journal is held by reference and the destructor writes to it, so it must outlive the effect.
    ProbeEffect(std::string name, std::string& journal, int finishOnUpdate = -1, int layer = 0)
        : mName(std::move(name)), mJournal(journal), mFinishOn(finishOnUpdate)
    {
        mLayer = layer;
    }
    ~ProbeEffect() override { Log("deleted"); }

    bool Update() override
    {
        Log("update");
        // The done state is set once and stays, so an effect that is updated again after its end
        // keeps returning true.
        if (++mUpdates == mFinishOn)
            mDone = true;
        return mDone;
    }
    void UpdateSmooth(float) override { Log("smooth"); }
    void Draw(Graphics&) override { Log("draw"); }
    void DrawOver(Graphics&) override { Log("over"); }

private:
    void Log(const char* what) { mJournal += mName + ":" + what + " "; }

    std::string mName;
    std::string& mJournal;
    int mFinishOn;
    int mUpdates = 0;
};

// The order in the journal is the point: a finisher must be gone before the next effect updates.
// The case of two neighbours shows that removing one does not make the list skip the effect that
// moves into its place.
TEST(EffectList, OwningListDeletesAFinisherRightAfterItsUpdate)
{
    struct Case {
        const char* what;
        int finishA, finishB, finishC;
        const char* journal;
    } cases[] = {
        {"first update finishes", 1, -1, -1, "a:update a:deleted b:update c:update b:draw c:draw "},
        {"two adjacent finishers", 1, 1, -1, "a:update a:deleted b:update b:deleted c:update c:draw "},
        {"the last one finishes", -1, -1, 1, "a:update b:update c:update c:deleted a:draw b:draw "},
    };
    for (const Case& c : cases) {
        std::string journal;
        EffectList list(true);
        list.Add(new ProbeEffect("a", journal, c.finishA));
        list.Add(new ProbeEffect("b", journal, c.finishB));
        list.Add(new ProbeEffect("c", journal, c.finishC));
        list.Update();
        Graphics g;
        list.Draw(g);
        // The check comes while the list still exists, so whatever is deleted when it goes out of
        // scope does not appear in the text.
        EXPECT_EQ(journal, c.journal) << c.what;
        journal.clear();
    }
}

// Layer 0 is drawn through Draw and layer 1 through DrawOver, both in list order. Layer 2 is not
// drawn at all, but updates still reach it.
TEST(EffectList, DrawsLayerZeroAndOneInTheirSlotsAndNothingElse)
{
    std::string journal;
    EffectList list(true);
    list.Add(new ProbeEffect("a", journal, -1, 1));
    list.Add(new ProbeEffect("b", journal, -1, 2));
    list.Add(new ProbeEffect("c", journal, -1, 0));
    Graphics g;
    list.Draw(g);
    list.Update();
    list.UpdateSmooth(1);
    EXPECT_EQ(journal, "a:over c:draw a:update b:update c:update a:smooth b:smooth c:smooth ");
    journal.clear();
    list.Clear();
    EXPECT_EQ(journal, "a:deleted b:deleted c:deleted ");
    EXPECT_EQ(list.GetCount(), 0u);
}

// Not owning affects the removal of finishers and the destructor. Clear is different: it deletes
// the effects of a non-owning list too.
TEST(EffectList, NonOwningListKeepsFinishersUntilClear)
{
    std::string journal;
    {
        EffectList list(false);
        list.Add(new ProbeEffect("a", journal, 1));
        list.Update();
        list.Update();
        EXPECT_EQ(list.GetCount(), 1u);
        list.Clear();
        EXPECT_EQ(journal, "a:update a:update a:deleted ");
    }
    journal.clear();
    {
        EffectList list(false);
        // The effect lives on the stack, so Clear must not be called on this list. It is destroyed
        // before the list, whose destructor therefore must not touch it. A single "deleted" in the
        // journal comes from the scope itself.
        ProbeEffect kept("k", journal);
        list.Add(&kept);
    } // a non-owning list leaves its effects alone
    EXPECT_EQ(journal, "k:deleted ");
}

// A listener that starts a follow-up effect when the first one ends, as screens do.
class ChainingListener : public EffectListener {
public:
    ChainingListener(EffectList& list, std::string& journal) : mList(list), mJournal(journal) {}
    bool OnEffectDone() override
    {
        // This runs while the list is in the middle of its Update, so the list grows during its
        // own walk.
        ++mDoneCalls;
        mList.Add(new ProbeEffect("next", mJournal));
        return true;
    }

    int mDoneCalls = 0;

private:
    EffectList& mList;
    std::string& mJournal;
};

class ListenedEffect : public Effect {
public:
    ListenedEffect(EffectListener* listener, int ticks) : mListener(listener), mTicks(ticks) {}
    bool Update() override
    {
        // Once done, the effect returns before ReportDone, which keeps the listener from being
        // called again.
        if (mDone)
            return true;
        // The count drops first, so a value of 2 finishes on the second update and a value of 1 on
        // the first.
        return ReportDone(--mTicks <= 0, mListener);
    }

    // Not owned, and may be null.
    EffectListener* mListener;
    int mTicks;
};

TEST(EffectList, AnEffectAddedByAListenerRunsInTheSameTick)
{
    std::string journal;
    EffectList list(true);
    ChainingListener listener(list, journal);
    auto* first = new ListenedEffect(&listener, 2);
    list.Add(first);
    list.Update();
    EXPECT_EQ(journal, "");
    // The second tick ends the first effect, the listener appends "next", and the walk goes on to
    // reach it. The owning list has deleted the finisher by then, so the count is 1 and the
    // pointer kept above must no longer be used.
    list.Update();
    EXPECT_EQ(journal, "next:update ");
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(listener.mDoneCalls, 1);
}

TEST(Effect, ReportDoneTellsTheListenerOnceAndReturnsItsResult)
{
    EffectList list(false);
    std::string journal;
    ChainingListener listener(list, journal);
    ListenedEffect effect(&listener, 1);
    EXPECT_TRUE(effect.Update()); // the listener's result
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(effect.Update());
    EXPECT_EQ(listener.mDoneCalls, 1);
    // The list does not own its effects, so the follow-up that the listener added has to be
    // deleted through Clear.
    list.Clear();

    // Without a listener the end itself is the result.
    ListenedEffect silent(nullptr, 1);
    EXPECT_TRUE(silent.Update());
    EXPECT_TRUE(silent.IsDone());
}

} // namespace
} // namespace Mivo
