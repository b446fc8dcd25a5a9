#include "framework/app/ProductVersion.h"

#include "platform/MappedFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#ifndef MIVO_PRODUCT_VERSION
#error "the build passes MIVO_PRODUCT_VERSION"
#endif

namespace Mivo {

namespace {

// The stamp: the marker, the version and a terminating zero. The search below uses the
// marker's bytes from this very array, so the program holds them in one place only and the
// first match in a file is the stamp.
[[gnu::used]] const char kStamp[] = "\x7fMIVO-PRODUCT-VERSION:" MIVO_PRODUCT_VERSION;
constexpr size_t kMarkerLength = sizeof("\x7fMIVO-PRODUCT-VERSION:") - 1;
// A longer text after the marker is not a version.
constexpr size_t kMaxVersionLength = 64;

std::string FindStamp(std::string_view bytes)
{
    std::string_view marker(kStamp, kMarkerLength);
    size_t at = bytes.find(marker);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = bytes.substr(at + kMarkerLength, kMaxVersionLength + 1);
    size_t end = rest.find('\0');
    if (end == std::string_view::npos)
        return {};
    std::string_view version = rest.substr(0, end);
    bool printable = std::all_of(version.begin(), version.end(), [](char c) { return c > ' ' && c < 0x7f; });
    return printable ? std::string(version) : std::string();
}

} // namespace

const char* BuiltProductVersion()
{
    return kStamp + kMarkerLength;
}

std::string ReadProductVersion(const std::string& path)
{
    static std::mutex lock;
    static std::map<std::string, std::string> known;
    std::lock_guard guard(lock);
    auto found = known.find(path);
    if (found != known.end())
        return found->second;
    std::string version;
    if (auto file = platform::MappedFile::Open(path))
        version = FindStamp(std::string_view(reinterpret_cast<const char*>(file->Data()), file->Size()));
    known[path] = version;
    return version;
}

} // namespace Mivo
