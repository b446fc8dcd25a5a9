#include "platform/System.h"

#include <sys/utsname.h>

#include <cstdio>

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

} // namespace platform
