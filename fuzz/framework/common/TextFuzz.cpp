// Number parsing and relative-path resolution on text from content and command lines.
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Runs each input through the number parsers, then the path and search helpers. Results are
// ignored, so only a crash or a sanitizer report counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    int number = 0;
    double real = 0;
    Mivo::StringToInt(text, &number);
    Mivo::StringToDouble(text, &real);
    Mivo::StringToInt(Mivo::StringToWString(text), &number);
    Mivo::Trim(text);
    Mivo::GetFileName(text, true);
    Mivo::GetFileDir(text, true);

    // "a/b|c" gives path "a/b" and base "c"; without a bar the whole text is the path.
    size_t split = text.find('|');
    std::string path = text.substr(0, split);
    std::string base = split == std::string::npos ? std::string() : text.substr(split + 1);
    Mivo::ResolveRelativePath(path, base);
    std::string lowered = Mivo::StringToLower(text);
    Mivo::StrFindNoCase(lowered.c_str(), path.c_str());
    return 0;
}
