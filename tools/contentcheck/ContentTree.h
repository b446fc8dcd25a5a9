#pragma once
// A read-only view of a content folder as the game's file layer sees it: names with either
// separator and in any letter case, INI files parsed once, pictures found with or without
// their extension. Used by the content checker alone.

#include "game/shell/IniFile.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Mivo::ContentCheck {

class ContentTree {
public:
    explicit ContentTree(std::string root);

    // The disk path of a content name, or nothing when no file matches.
    std::optional<std::string> Resolve(const std::string& name) const;
    bool Exists(const std::string& name) const { return Resolve(name).has_value(); }
    // The whole file; false when it does not exist or cannot be read.
    bool Read(const std::string& name, std::string* bytes) const;
    // The parsed INI file, or null when the file does not exist.
    IniFile* Ini(const std::string& name);
    // Every file below the root as a content name ("ui/main.txt"), sorted.
    std::vector<std::string> ListFiles() const;
    // A picture named with or without its extension (the readers' extensions).
    bool HasPicture(const std::string& name) const { return PictureFile(name).has_value(); }
    // The content name of the file of such a picture, or nothing.
    std::optional<std::string> PictureFile(const std::string& name) const;

    // The section of that name (ignoring case, as IniFile compares), or null.
    static IniSection* FindSection(IniFile& file, const std::string& section);
    // The value of a key, or nothing when the key is missing.
    static std::optional<std::string> Value(IniSection& section, const std::string& key);

private:
    std::string mRoot;
    std::map<std::string, std::unique_ptr<IniFile>> mIniFiles;
};

} // namespace Mivo::ContentCheck
