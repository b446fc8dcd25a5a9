// File-path helpers: taking names apart, resolving relative paths, creating and
// deleting folders, file times, and the per-user data folder.
//
// Both "\" and "/" are separators everywhere, as in the program's content. Functions
// that touch the disk go through the platform's file layer, which also finds a file
// whatever the case of its name.
//
// Threads: every function may be called from any thread, except SetUserDataFolder,
// which the application calls once on the main thread before other threads start.
#pragma once

#include <cstdint>
#include <string>

namespace Mivo {

// The part after the last separator (the whole path without one). With `noExtension`,
// and a "." after that separator, only the part before the last ".".
std::string GetFileName(const std::string& path, bool noExtension = false);
// The part before the last separator, with the separator when `withSlash`; "" when
// the path has none.
std::string GetFileDir(const std::string& path, bool withSlash = false);
// Without one trailing separator.
std::string RemoveTrailingSlash(const std::string& path);
// With "\" (`backslash`) or "/" appended, unless empty or already ending in one.
std::string AddTrailingSlash(const std::string& path, bool backslash);

// `path` resolved against `baseDir`. A path with a drive letter stays as it is; leading
// "." and ".." components are resolved against the base, later ones are kept. The
// result uses "\" when either argument does, else "/". Examples: "..\sounds\a.wav"
// against "C:\game\data\" gives "C:\game\sounds\a.wav"; "../x" against "data/" gives
// "x".
std::string ResolveRelativePath(const std::string& path, const std::string& baseDir);

// Creates every folder along the path; folders that exist or cannot be made are passed
// over.
void MakeAllDirectories(const std::string& path);
// Deletes the folder and everything below it; true when all of it was deleted. A
// symbolic link is removed as a link: what it points to is never touched. Paths of
// fewer than two characters are refused.
bool DeleteDirectoryTree(const std::string& path);
// Last write time in seconds since 1970-01-01 UTC, truncated to 32 bits; 0 when the
// file cannot be found.
uint32_t GetFileWriteTime(const std::string& path);

// The per-user data folder, ending in a separator; "" until it is set.
const std::string& GetUserDataFolder();
// Stores `folder` with "/" appended unless it already ends in a separator; "" stays "".
void SetUserDataFolder(const std::string& folder);

// Saved files keep the user's default permissions: the data folder is per user, so no
// other account needs access. True when the file exists.
bool AllowAllAccess(const std::string& path);

} // namespace Mivo
