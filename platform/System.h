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

// Hands back to the system the pages of memory that the program has freed but the C
// library's heap still keeps: freed blocks in the middle of the heap, and what the other
// threads' heaps hold. Without it the resident size stays at the highest the program ever
// used, minus only what lay at the heap's end. It walks every free block, so it belongs at a
// quiet moment (the end of loading, a change of screen); any thread may call it. Does
// nothing where the C library offers no such call.
void ReleaseFreedMemory();

} // namespace platform
