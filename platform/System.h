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

} // namespace platform
