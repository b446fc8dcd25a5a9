#include "platform/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

// One lock and one condition for all events: waits are few and short, and a single
// condition lets one waiter watch any mix of events.
std::mutex& Guard()
{
    static std::mutex mutex;
    return mutex;
}

std::condition_variable& Changed()
{
    static std::condition_variable condition;
    return condition;
}

} // namespace

void Event::Set()
{
    {
        std::lock_guard lock(Guard());
        signalled = true;
    }
    Changed().notify_all();
}

void Event::Reset()
{
    std::lock_guard lock(Guard());
    signalled = false;
}

bool Event::IsSet() const
{
    std::lock_guard lock(Guard());
    return signalled;
}

int WaitAny(const std::vector<Event*>& events, int timeoutMs)
{
    std::unique_lock lock(Guard());
    int found = -1;
    auto ready = [&] {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i]->signalled) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    if (timeoutMs < 0)
        Changed().wait(lock, ready);
    else if (!Changed().wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return -1;
    if (!events[found]->manual)
        events[found]->signalled = false;
    return found;
}

} // namespace platform
