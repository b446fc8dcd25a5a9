#pragma once
// The three jobs of the pack tool: make a pack from a folder, list a pack, extract a pack.
//
// Each returns an empty string on success and otherwise one line saying what failed. They
// work on whole files and touch nothing but the named pack and folder. Single-threaded.

#include <ostream>
#include <string>

namespace Mivo::PackTool {

// Stores every regular file below `folder` (names relative to it, in byte order, with their
// write times) in a new pack `packPath`, replacing an existing one.
std::string CreatePack(const std::string& packPath, const std::string& folder);

// One line per entry: size, file time (Windows units), stored name.
std::string ListPack(const std::string& packPath, std::ostream& out);

// Writes every entry below `folder`, creating folders as needed. An entry whose name would
// leave the folder (a ".." segment), or whose place below it holds a link (to a file or
// through a folder) or something that is not a file, is refused before anything is written.
// When a write fails, the files and folders the extract made are removed again; files it
// replaced keep their new content.
std::string ExtractPack(const std::string& packPath, const std::string& folder);

} // namespace Mivo::PackTool
