#include "platform/System.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

SystemVersion GetSystemVersion()
{
    SystemVersion version;
    struct utsname names;
    if (uname(&names) != 0)
        return version;
    version.name = names.sysname;
    version.release = names.release;
    version.machine = names.machine;
    std::sscanf(names.release, "%d.%d", &version.major, &version.minor);
    return version;
}

namespace {
// How much lower than normal a background thread runs: enough that the drawing thread
// wins every contended core, not so much that the work starves.
constexpr int kBackgroundNiceStep = 5;
} // namespace

int GetCurrentThreadNice()
{
    // On Linux a thread id names the thread alone for the priority calls.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? nice : 0;
}

bool LowerCurrentThreadPriority()
{
    // Raising the nice value needs no privileges; lowering it would.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), GetCurrentThreadNice() + kBackgroundNiceStep) == 0;
}

void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    // With no padding to keep: every whole free page of every arena goes back.
    malloc_trim(0);
#endif
}

} // namespace platform
