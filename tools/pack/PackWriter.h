#pragma once
// Writing pack files (the format of framework/resources/PackFormat.h).
//
// `BuildPack` lays out a whole pack in memory: header, directory in the given order, data.
// The layer finds an entry only when its name is stored the way it looks names up (backslash
// separators, no leading separator, no ".."); `StoredName` gives that form. Stateless; safe
// from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Mivo::PackTool {

struct PackSource {
    std::string name;      // stored as given (see StoredName)
    std::string data;      // the bytes to store
    uint64_t fileTime = 0; // Windows FILETIME
};

// The stored form of a relative name: "/" becomes "\", empty and "." segments are dropped.
// Nullopt for a name with a ".." segment, an empty name, or one longer than 255 bytes.
std::optional<std::string> StoredName(const std::string& name);

// The scrambled bytes of a pack holding `files`. Nullopt when a name is empty or longer than
// 255 bytes, or an entry is 4 GiB or larger.
std::optional<std::string> BuildPack(const std::vector<PackSource>& files);

} // namespace Mivo::PackTool
