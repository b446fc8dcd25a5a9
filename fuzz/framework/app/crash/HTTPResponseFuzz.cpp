// Server replies, as any peer may send them, through the HTTP response parser. The first
// byte picks the size of the pieces the reply arrives in, so chunk and line boundaries fall
// everywhere.
#include "framework/app/crash/HTTPResponseParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t piece = data[0] % 64 + 1;
    const char* reply = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;
    Mivo::HTTPResponseParser parser;
    for (size_t i = 0; i < length; i += piece)
        parser.Feed(reply + i, std::min(piece, length - i));
    parser.FinishAtClose();
    // The body never holds more than was received.
    if (parser.GetContent().size() > length)
        __builtin_trap();
    return 0;
}
