/*
 * Brings names into their stored form and lays out a pack as one string. The directory holds sizes
 * but no offsets, so the data must follow in the directory's order.
 */
#include "tools/pack/PackWriter.h"

#include "framework/resources/PackFormat.h"

namespace Mivo::PackTool {
namespace {

// Writes the lowest byte first: 0x1234 in 4 bytes becomes 34 12 00 00.
void PutNumber(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::optional<std::string> StoredName(const std::string& name)
{
    std::string stored;
    size_t i = 0;
    // `a//./b` splits into `a`, an empty segment, `.` and `b`, and gives `a\b`. The last segment
    // sets `i` to the size plus one, which ends the loop.
    while (i <= name.size()) {
        size_t end = name.find_first_of("/\\", i);
        if (end == std::string::npos)
            end = name.size();
        std::string segment = name.substr(i, end - i);
        i = end + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..")
            return std::nullopt;
        stored += (stored.empty() ? "" : "\\") + segment;
    }
    if (stored.empty() || stored.size() > PackFormat::kMaxNameLength)
        return std::nullopt;
    return stored;
}

std::optional<std::string> BuildPack(const std::vector<PackSource>& files)
{
    std::string out;
    PutNumber(out, PackFormat::kMagic, 4);
    PutNumber(out, PackFormat::kVersion, 4);
    for (const PackSource& file : files) {
        const std::string& name = file.name;
        if (name.empty() || name.size() > PackFormat::kMaxNameLength || file.data.size() > UINT32_MAX)
            return std::nullopt;
        out += '\0'; // flags
        PutNumber(out, name.size(), 1);
        out += name;
        PutNumber(out, file.data.size(), 4);
        PutNumber(out, file.fileTime, 8);
    }
    out += static_cast<char>(PackFormat::kEndOfDirectory);
    for (const PackSource& file : files)
        out += file.data;
    // Runs last and over everything, so the header and directory are scrambled along with the
    // data.
    for (char& c : out)
        c = static_cast<char>(c ^ PackFormat::kScramble);
    return out;
}

} // namespace Mivo::PackTool
