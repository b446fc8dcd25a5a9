/*
 * Hands out a mutex-guarded override list when one is set, and otherwise reads the kernel's
 * argument list anew on each call.
 */
#include "platform/CommandLine.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {
namespace {

std::mutex gOverrideLock;
std::vector<std::string> gOverride;

} // namespace

void SetProcessArguments(std::vector<std::string> arguments)
{
    std::lock_guard<std::mutex> lock(gOverrideLock);
    gOverride = std::move(arguments);
}

std::vector<std::string> ProcessArguments()
{
    {
        std::lock_guard<std::mutex> lock(gOverrideLock);
        if (!gOverride.empty())
            return gOverride;
    }
    // The kernel lists the arguments separated (and ended) by NUL bytes.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Empty arguments survive: "ab", NUL, NUL, "c", NUL gives "ab", "" and "c", with `start` at 0,
    // 3, 4 and then 6, the size, which ends the loop.
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

} // namespace platform
