#pragma once
// Files and folders on the disk.
//
// The program names its files the way its content does: "\" or "/" as separators and any
// letter case. `ResolvePath` turns such a name into the path of the file that exists on
// this disk, matching each folder and file name without regard to case, so every other
// function here accepts the program's names as they are. Thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path with "/" separators whose existing components are spelled as on the disk
// (an exact match wins over a case-insensitive one); components that do not exist are
// kept as given, so the result also names a file that is about to be created.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);      // a file or a folder
bool IsDirectory(std::string_view path);
bool IsSymbolicLink(std::string_view path);  // the name itself is a link, whatever it points to
bool MakeDirectory(std::string_view path);   // false when it exists or cannot be made
bool RemoveFile(std::string_view path);      // a file or a symbolic link, never its target
bool RemoveDirectory(std::string_view path); // an empty folder
bool RenameFile(std::string_view from, std::string_view to); // replaces `to` atomically

struct DirEntry {
    std::string name;
    bool isDirectory = false; // a real folder, not a link to one
    bool isSymlink = false;
};
// The entries of a folder without "." and ".."; nullopt when it cannot be listed.
std::optional<std::vector<DirEntry>> ListDirectory(std::string_view path);

// Last write time in seconds since 1970-01-01 UTC; nullopt when the file is missing.
std::optional<int64_t> FileWriteTime(std::string_view path);

// The folder of the running executable, with a trailing "/".
std::string ProgramFolder();
// The running executable's own file; "" when it cannot be found.
std::string ProgramPath();
std::string WorkingFolder();
bool SetWorkingFolder(std::string_view path);

// Roots for per-user files: $XDG_DATA_HOME (default ~/.local/share) and
// $XDG_CONFIG_HOME (default ~/.config), each with a trailing "/".
std::string DataHome();
std::string ConfigHome();

// A new folder that only this user may enter, named `prefix` + six random characters, in
// the user's runtime folder ($XDG_RUNTIME_DIR) or, without one, in the data root (made
// first when missing). "" when none can be made.
std::string MakePrivateFolder(std::string_view prefix);
// Creates `path` for this user alone and writes `bytes` to it. Refuses (false) when the
// name exists already, also as a symbolic link, so nothing planted there is followed or
// overwritten.
bool WriteNewPrivateFile(std::string_view path, std::string_view bytes);

} // namespace platform
