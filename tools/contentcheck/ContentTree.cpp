// Finding content files the way the game's file layer does.

#include "tools/contentcheck/ContentTree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Mivo::ContentCheck {

namespace {

// Turns content names into files on disk and into parsed data. Lookups by name end in Resolve,
// which walks down from the root one directory level at a time, so letter case and separators are
// treated alike whether a file is read, parsed or tested for. Ini adds a cache of parsed files,
// the one state that changes after construction, while ListFiles scans the disk afresh on each
// call. The two static helpers search an INI file already in hand.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

ContentTree::ContentTree(std::string root) : mRoot(std::move(root)) {}

std::optional<std::string> ContentTree::Resolve(const std::string& name) const
{
    std::filesystem::path at(mRoot);
    std::string normal = name;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    std::istringstream segments(normal);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        if (segment.empty() || segment == ".")
            continue;
        std::error_code error;
        std::optional<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(at, error)) {
            // Directory iteration leaves out "." and "..", so a name with a ".." segment matches
            // no entry and resolves to nothing.
            if (SameIgnoringCase(entry.path().filename().string(), segment)) {
                found = entry.path();
                break;
            }
        }
        // A plain file in the middle of a name ends here too, since it cannot be iterated as a
        // directory.
        if (error || !found)
            return std::nullopt;
        at = *found;
    }
    if (!std::filesystem::is_regular_file(at))
        return std::nullopt;
    return at.string();
}

bool ContentTree::Read(const std::string& name, std::string* bytes) const
{
    std::optional<std::string> path = Resolve(name);
    if (!path)
        return false;
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    // An empty file sets failbit on `text`, not on `in`, so it still counts as read; a failed open
    // shows on `in`.
    return bool(in) || in.eof();
}

IniFile* ContentTree::Ini(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // "UI\Main.ini" and "ui/main.ini" share one key and so one parsed object. A miss is not
    // stored, so the disk is searched again next time.
    std::replace(key.begin(), key.end(), '\\', '/');
    auto found = mIniFiles.find(key);
    if (found != mIniFiles.end())
        return found->second.get();
    std::string bytes;
    if (!Read(name, &bytes))
        return nullptr;
    auto file = std::make_unique<IniFile>();
    file->Parse(bytes.data(), bytes.size());
    return (mIniFiles[key] = std::move(file)).get();
}

std::vector<std::string> ContentTree::ListFiles() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, error))
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), mRoot).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ContentTree::PictureFile(const std::string& name) const
{
    if (Exists(name))
        return name;
    // The order decides between pictures of one name: "icon" with both a .png and a .jpg gives
    // "icon.png".
    for (const char* extension : {".png", ".jpg", ".tga", ".gif", ".j2k", ".jp2"})
        if (Exists(name + extension))
            return name + extension;
    return std::nullopt;
}

IniSection* ContentTree::FindSection(IniFile& file, const std::string& section)
{
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it))
        if (SameIgnoringCase(IniFile::SectionName(it), section))
            return &IniFile::SectionOf(it);
    return nullptr;
}

std::optional<std::string> ContentTree::Value(IniSection& section, const std::string& key)
{
    if (!section.HasKey(key))
        return std::nullopt;
    std::string value;
    section.GetString(key, "", value);
    return value;
}

} // namespace Mivo::ContentCheck
