#pragma once
// The reader and writer of the game's text data files: named sections of named keys.
//
// Layouts, styles, the dictionary, the settings, sprite lists, particle and scene files and
// the catalogues all use this format. A line ends only at CR LF; a lone CR or LF is an
// ordinary byte, so a file with LF-only line ends is one long line (the game's data files
// keep CR LF). "[name]" opens a section, "key=value" sets a key, a line starting with ';' is
// a comment that travels with the section or key after it. Section and key names compare
// ignoring ASCII case and are kept in that order, so iteration and `Save` visit them
// alphabetically, not in file order. Texts are 8-bit bytes with no encoding applied.
//
// Files are read through the pack-file layer and written to the disk only. An `IniFile`
// belongs to one thread at a time.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Mivo {

// Orders names by their bytes with A to Z taken as a to z.
struct IniNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct IniEntry {
    std::string value;
    std::string comment; // whole comment lines, each with its ';' and CR LF
};

class IniSection {
public:
    using Keys = std::map<std::string, IniEntry, IniNameLess>;
    using KeyIterator = Keys::const_iterator;

    // The value as a decimal int (blanks, sign, digits up to the first other byte; no digits
    // gives 0, values beyond int's range stop at its ends); `def` when the key is missing.
    int GetInt(const std::string& key, int def) const;
    // The value as a floating-point number; `def` when the key is missing.
    float GetFloat(const std::string& key, float def) const;
    // The value, or `def` when the key is missing.
    void GetString(const std::string& key, const std::string& def, std::string& out) const;
    // The value as one hexadecimal number ("FF", "0x80"); `def` when the key is missing or
    // the value holds no hexadecimal digits.
    int GetColor(const std::string& key, int def) const;
    bool HasKey(const std::string& key) const;
    // Adds the key or replaces its value; an existing key keeps its spelling and comment.
    void Set(const std::string& key, const std::string& value);

    KeyIterator FirstKey() const { return mKeys.begin(); }
    KeyIterator EndKey() const { return mKeys.end(); }
    static KeyIterator NextKey(KeyIterator it) { return ++it; }
    static const std::string& KeyName(KeyIterator it) { return it->first; }
    static const std::string& KeyValue(KeyIterator it) { return it->second.value; }

    const std::string& GetComment() const { return mComment; }

private:
    friend class IniFile;

    const IniEntry* Find(const std::string& key) const;

    Keys mKeys;
    std::string mComment;
};

class IniFile {
public:
    using Sections = std::map<std::string, IniSection, IniNameLess>;
    using SectionIterator = Sections::iterator;

    IniFile() = default;
    virtual ~IniFile() = default;

    // Reads the whole file (pack or disk) and parses it. False, with nothing changed, when
    // it cannot be opened. Callers see whether anything was read from `SectionCount`.
    bool Load(const std::string& path, bool clear = true);
    // Parses `length` bytes; bytes after a NUL are ignored. Length 0 changes nothing, not
    // even with `clear`. There are no parse errors.
    void Parse(const char* bytes, size_t length, bool clear = true);
    // Writes every section and key in their order to a disk file, comments before what they
    // belong to; keys with an empty name are left out. A file that cannot be created is not
    // reported.
    void Save(const std::string& path) const;

    // The section of that name; a missing one is added empty, so asking changes the file.
    IniSection& GetSection(const std::string& name);
    size_t SectionCount() const { return mSections.size(); }

    SectionIterator FirstSection() { return mSections.begin(); }
    SectionIterator EndSection() { return mSections.end(); }
    static SectionIterator NextSection(SectionIterator it) { return ++it; }
    static IniSection& SectionOf(SectionIterator it) { return it->second; }
    static const std::string& SectionName(SectionIterator it) { return it->first; }

private:
    Sections mSections;
};

// The text as a decimal int, as `IniSection::GetInt` reads a value.
int ParseIniInt(const std::string& text);

// The game's settings, "data/settings.txt": one file for the whole process, read at start-up
// before the loading thread starts and only read afterwards.
IniFile& GetSettingsFile();

} // namespace Mivo
