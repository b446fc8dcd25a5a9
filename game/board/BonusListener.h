#pragma once
// How a bonus of the bonus panel reports to its owner: the board screen implements every
// operation and carries out what a used bonus does to the chip field; the bonus unlock
// dialog drives its bonus without a listener. Every operation defaults to nothing, so an
// owner overrides only what it needs. `kind` is the reporting bonus's `BonusKind`.
// Threads: main thread only.

namespace Mivo {

class Image;

class BonusListener {
public:
    virtual ~BonusListener() = default;
    // A use starts at the screen point (x, y) (the press point of a targeted kind).
    virtual void OnBonusUsed(int kind, int x, int y) { (void)kind, (void)x, (void)y; }
    // The use takes effect: right after `OnBonusUsed`, or when the kind's animation ends. The
    // owner may `Cancel` the bonus from here when the use finds nothing to act on.
    virtual void OnBonusApplied(int kind) { (void)kind; }
    // The bonus was armed; `cursor` (not owned, may be null) is the picture the pointer
    // should show while it is.
    virtual void OnBonusArmed(int kind, Image* cursor) { (void)kind, (void)cursor; }
    virtual void OnBonusCancelled(int kind) { (void)kind; }
    // The charge first reached the requirement.
    virtual void OnBonusCharged(int kind) { (void)kind; }
    // Whether an armed bonus may be used at (x, y); `ok` arrives false.
    virtual void CanApplyBonusAt(int kind, bool& ok, int x, int y) { (void)kind, (void)ok, (void)x, (void)y; }
    // An armed kind asks the pointer to show `cursor` (not owned, may be null);
    // `variant` tells which of its cursors it is.
    virtual void SetBonusCursor(int kind, Image* cursor, int variant) { (void)kind, (void)cursor, (void)variant; }
};

} // namespace Mivo
