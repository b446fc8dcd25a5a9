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
// True only when the system says that nothing of that name exists: no such entry, a part of
// the path that is no folder, or a path too long to name anything. Any other answer (no
// right to look into a folder, an I/O error) is not taken as missing, so that a file that
// cannot be read is never mistaken for one that is not there.
bool IsKnownMissing(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsSymbolicLink(std::string_view path);  // the name itself is a link, whatever it points to
bool MakeDirectory(std::string_view path);   // false when it exists or cannot be made
bool RemoveFile(std::string_view path);      // a file or a symbolic link, never its target
bool RemoveDirectory(std::string_view path); // an empty folder
bool RenameFile(std::string_view from, std::string_view to); // replaces `to` atomically
// Gives `from` the name `to` only while nothing has that name (in any letter case): false,
// with nothing moved, when something has it or the move fails. Never replaces anything.
bool RenameToNewName(std::string_view from, std::string_view to);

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
// $XDG_CONFIG_HOME (default ~/.config), each with a trailing "/". Without $HOME, "~" is the
// home folder of the user's account entry, or failing that the working folder.
std::string DataHome();
std::string ConfigHome();

// The user's runtime folder, with a trailing "/": $XDG_RUNTIME_DIR when it names a folder;
// otherwise "mivo-runtime" in the data root, else
// "/tmp/mivo-runtime-<uid>", each made for this user alone when missing and used only when
// private. "" when there is none.
std::string RuntimeFolder();
// A new folder that only this user may enter, named `prefix` + six random characters, in
// the runtime folder. "" when none can be made.
std::string MakePrivateFolder(std::string_view prefix);
// Creates `path` for this user alone and writes `bytes` to it. Refuses (false) when the
// name exists already, also as a symbolic link, so nothing planted there is followed or
// overwritten.
bool WriteNewPrivateFile(std::string_view path, std::string_view bytes);
// True when `path` is a folder (not a link to one) of this user that nobody else may enter.
bool IsPrivateFolder(std::string_view path);
// Reads a whole regular file of this user into `bytes`. Refuses (false, `bytes` empty) a
// symbolic link, anything but a regular file, another user's file, and a file over
// `limit` bytes, before reading any of it.
bool ReadOwnFile(std::string_view path, uint64_t limit, std::string& bytes);

} // namespace platform
