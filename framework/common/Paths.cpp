/*
 * Takes path strings apart, joins them, and creates or deletes folder trees. Both slash styles
 * count as separators when a path is split. The string functions work on the text alone and do not
 * touch the disk, while the directory functions go through the platform layer. The user data
 * folder is one shared string, empty until it is set.
 */
#include "framework/common/Paths.h"

#include "platform/FileSystem.h"

namespace Mivo {

namespace {

constexpr const char* kSeparators = "\\/";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string& UserDataFolder()
{
    static std::string folder;
    return folder;
}

// True when `path` is a drive-letter path such as "C:\x" or "C:x".
bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

// One ".." against the working directory `dir`, which ends in `separator`. False when
// it used up the last directory, which ends the resolution.
bool StepUp(std::string& dir, char separator)
{
    // The trailing separator is dropped so that the search finds the one before the last
    // directory.
    std::string body = dir.substr(0, dir.size() - 1);
    size_t cut = body.find_last_of(kSeparators);
    std::string last = cut == std::string::npos ? body : body.substr(cut + 1);
    // A base ending in ".." cannot be shortened, so another is added: "../" becomes "../../".
    if (last == "..") {
        dir += "..";
        dir += separator;
        return true;
    }
    // Nothing precedes the last directory: "a/" becomes empty, and the caller keeps the remaining
    // path as it is.
    if (cut == std::string::npos) {
        dir.clear();
        return false;
    }
    dir.erase(cut + 1);
    return true;
}

} // namespace

std::string GetFileName(const std::string& path, bool noExtension)
{
    size_t slash = path.find_last_of(kSeparators);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (noExtension) {
        // Only the last dot counts, so "a.tar.gz" gives "a.tar" and ".cfg" gives an empty name.
        size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetFileDir(const std::string& path, bool withSlash)
{
    size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, withSlash ? slash + 1 : slash);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path, bool backslash)
{
    // An empty path stays empty, since a lone slash would turn it into the root.
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + (backslash ? '\\' : '/');
}

// With base "a/b" and path "../c/d.txt", dir starts as "a/b/", ".." shortens it to "a/", "c" is
// appended and ends the loop, and the result is "a/c/d.txt".
std::string ResolveRelativePath(const std::string& path, const std::string& baseDir)
{
    if (HasDrive(path))
        return path;
    // One backslash in either input makes the whole result use backslashes.
    bool backslash = path.find('\\') != std::string::npos || baseDir.find('\\') != std::string::npos;
    char separator = backslash ? '\\' : '/';

    std::string drive;
    std::string dir = baseDir;
    // The drive is set aside so that ".." cannot remove it.
    if (HasDrive(dir)) {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    if (!dir.empty() && !IsSeparator(dir.back()))
        dir += separator;

    std::string rest = path;
    // Only leading "." and ".." components are resolved; after the first ordinary name the rest is
    // appended as written. An empty base skips the loop.
    while (!dir.empty()) {
        size_t end = rest.find_first_of(kSeparators);
        if (end == std::string::npos)
            break;
        std::string component = rest.substr(0, end);
        rest.erase(0, end + 1);
        if (component == "..") {
            if (!StepUp(dir, separator))
                break;
        } else if (component == ".") {
            continue;
        } else if (component.empty()) {
            dir = separator; // a rooted path replaces the base
            break;
        } else {
            dir += component + separator;
            break;
        }
    }

    std::string result = drive + dir + rest;
    char other = backslash ? '/' : '\\';
    for (char& c : result)
        if (c == other)
            c = separator;
    return result;
}

void MakeAllDirectories(const std::string& path)
{
    // Parents come before children: "a/b/c" makes "a", "a/b" and then the full path. Results are
    // ignored, so a folder that already exists does not stop the walk.
    for (size_t i = path.find_first_of(kSeparators); i != std::string::npos;
         i = path.find_first_of(kSeparators, i + 1))
        platform::MakeDirectory(path.substr(0, i));
    platform::MakeDirectory(path);
}

bool DeleteDirectoryTree(const std::string& path)
{
    // Turns away an empty path and single characters such as "/".
    if (path.size() < 2)
        return false;
    // A link in place of the folder is not walked: its target lies outside the tree.
    if (platform::IsSymbolicLink(RemoveTrailingSlash(path)))
        return false;
    std::string folder = AddTrailingSlash(path, false);
    auto entries = platform::ListDirectory(folder);
    if (!entries)
        return false;
    bool deletedAll = true;
    // A failure does not end the loop: the deletion runs before its result is combined, so the
    // remaining entries are still tried and the function returns false at the end.
    for (const platform::DirEntry& entry : *entries) {
        std::string child = folder + entry.name;
        bool deleted = entry.isDirectory ? DeleteDirectoryTree(child) : platform::RemoveFile(child);
        deletedAll = deletedAll && deleted;
    }
    return platform::RemoveDirectory(folder) && deletedAll;
}

uint32_t GetFileWriteTime(const std::string& path)
{
    auto seconds = platform::FileWriteTime(path);
    return seconds ? static_cast<uint32_t>(*seconds) : 0;
}

const std::string& GetUserDataFolder() { return UserDataFolder(); }

void SetUserDataFolder(const std::string& folder)
{
    // The added slash lets a file name be appended directly.
    UserDataFolder() = AddTrailingSlash(folder, false);
}

bool AllowAllAccess(const std::string& path) { return platform::FileExists(path); }

} // namespace Mivo
