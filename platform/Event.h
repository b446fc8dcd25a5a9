#pragma once
// Events that threads wait on, standing in for the system's event objects.
//
// An event is signalled by `Set` and cleared by `Reset` (manual reset) or by the wait that
// returns it (automatic reset). `WaitAny` blocks until one of a list of events is signalled
// or a time-out passes. Any thread may set, reset or wait; the time-out is wall-clock time.

#include <cstdint>
#include <vector>

namespace platform {

class Event {
public:
    explicit Event(bool manualReset = true) : manual(manualReset) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

private:
    friend int WaitAny(const std::vector<Event*>& events, int timeoutMs);
    bool manual;
    bool signalled = false;
};

// The index of the first signalled event of `events` (clearing it when it resets
// automatically); -1 when `timeoutMs` (>= 0) passed first. A negative time-out waits for ever.
int WaitAny(const std::vector<Event*>& events, int timeoutMs);

} // namespace platform
