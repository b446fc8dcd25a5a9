#include "platform/Debug.h"

#include <cstdio>

namespace platform {

void DebugOutput(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace platform
