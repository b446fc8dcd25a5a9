#pragma once
// The bit set that steers the tree's update and draw passes, the (add, remove) pair that
// changes it for one subtree, and the record the passes hand down the tree.
//
// Value types; no ownership, no threads.

namespace Mivo {

enum WidgetFlags : int {
    WIDGETFLAGS_UPDATE = 1,     // `Update` runs in the update pass
    WIDGETFLAGS_MARK_DIRTY = 2, // the widget is invalidated on every update
    WIDGETFLAGS_DRAW = 4,       // `Draw` runs in the draw pass
    WIDGETFLAGS_CLIP = 8,       // drawing is clipped to the widget
    WIDGETFLAGS_ALLOW_MOUSE = 16,
    WIDGETFLAGS_ALLOW_FOCUS = 32,
    WIDGETFLAGS_DEFAULT = 61, // everything but dirty-on-every-update
};

// Applying it gives (flags | add) & ~remove.
struct FlagsModifier {
    int mAddFlags = 0;
    int mRemoveFlags = 0;

    constexpr int Apply(int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
    constexpr bool operator==(const FlagsModifier&) const = default;
};

// The two flag sets of a pass: above the modal layer and below it. The above indicator is
// set once the pass has reached the base-modal widget (or when there is none).
struct ModalFlags {
    int mOverFlags = WIDGETFLAGS_DEFAULT;
    int mUnderFlags = WIDGETFLAGS_DEFAULT;
    bool mIsOver = true;

    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

// Applies a modifier to both sets for one node of a pass and restores them when the node
// returns, also when an exception passes.
class ScopedFlagsModifier {
public:
    ScopedFlagsModifier(ModalFlags& flags, const FlagsModifier& modifier)
        : mFlags(flags), mOverFlags(flags.mOverFlags), mUnderFlags(flags.mUnderFlags)
    {
        flags.mOverFlags = modifier.Apply(flags.mOverFlags);
        flags.mUnderFlags = modifier.Apply(flags.mUnderFlags);
    }
    ~ScopedFlagsModifier()
    {
        mFlags.mOverFlags = mOverFlags;
        mFlags.mUnderFlags = mUnderFlags;
    }
    ScopedFlagsModifier(const ScopedFlagsModifier&) = delete;
    ScopedFlagsModifier& operator=(const ScopedFlagsModifier&) = delete;

private:
    ModalFlags& mFlags;
    int mOverFlags;
    int mUnderFlags;
};

} // namespace Mivo
