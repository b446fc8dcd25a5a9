#pragma once
// How a scroll bar reports its value, with its integer id. Empty by default. Called on the
// main thread from the manager's input dispatch or update pass.

namespace Mivo {

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    // The value was set, or clamping changed it.
    virtual void OnScrolled(int scrollbarId, double value)
    {
        (void)scrollbarId;
        (void)value;
    }
};

} // namespace Mivo
