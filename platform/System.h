#pragma once
// What the program may ask about the machine it runs on.

#include <string>

namespace platform {

struct SystemVersion {
    std::string name;    // kernel name, e.g. "Linux"
    std::string release; // kernel release, e.g. "6.1.0-18-amd64"
    std::string machine; // e.g. "x86_64"
    int major = 0;
    int minor = 0;
};

SystemVersion GetSystemVersion();

// Gives the calling thread a lower scheduling priority (a higher nice value) than the rest
// of the process, so that background work yields to the thread that draws. Needs no
// privileges; false when the system refused.
bool LowerCurrentThreadPriority();
// The calling thread's nice value (0 for a normal thread).
int GetCurrentThreadNice();

} // namespace platform
