#pragma once
// The content checker: proves that a content folder holds every name the game's code looks
// up, and that the names the content gives each other resolve.
//
// It reads a list of required names (required.txt beside this file: one name per line under
// a "[kind]" heading, see the list's own head for the kinds) and checks each against the
// folder, then follows the cross-references of the layouts, styles, help pages, comic
// scripts, logos, playlists and sound descriptions, places the boards the stages play on the
// board screen (see BoardFit.h), measures the tips in their window with the game's font (see
// TipFit.h), lays the rooms' back walls over the restaurant view, and checks that the
// thresholds of a reward whose counter rates lower values better fall from level to level.
// Files are found as the game's file layer finds them: either separator, any letter case.
// Single-threaded.

#include <string>
#include <vector>

namespace Mivo::ContentCheck {

// One missing or broken name: the file it was looked for in (or the list's heading when no
// single file applies) and the name itself.
struct Problem {
    std::string file;
    std::string name;
    std::string what;
};

// Every problem of the folder `root` against the list `requiredList`, in a stable order.
// A list that cannot be read is one problem naming it.
std::vector<Problem> CheckContent(const std::string& root, const std::string& requiredList);

// Whether the game reads a file of this name with IniFile: ".txt", ".ini", ".anim" and ".spr"
// files and the numbered catalogues "menu.1" to "shop.3" (any letter case, any folder), except
// the plain-text pages of recipes and comments and the sources of generated files.
bool IsIniFileName(const std::string& name);

// "file: name: what", one problem per line.
std::string FormatProblems(const std::vector<Problem>& problems);

} // namespace Mivo::ContentCheck
