// Card lists as a user may edit them: the input up to its first zero byte is the adapter
// description, the rest the list.

#include "framework/graphics/D3DTester.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string description = input.substr(0, split);
    std::istringstream list(split == std::string::npos ? std::string() : input.substr(split + 1));
    Mivo::D3DTester::CardListMatches(list, description);
    return 0;
}
