#pragma once
// The dictionary of every text the game shows.
//
// Data names a caption, title or message by key; `Lookup` gives the text to display. The
// dictionary is filled from an INI file ("data/termins.txt") whose section names carry no
// meaning: every key of every section goes into one map. Keys compare byte by byte (case
// matters here, unlike inside the INI file). Texts are widened byte by byte: byte 233 is
// U+00E9; no code page is applied.
//
// One process-wide instance, used on the main thread.

#include <map>
#include <string>

namespace Mivo {

class Termins {
public:
    // The dictionary, created empty on first use.
    static Termins& Instance();
    // Deletes the dictionary; a later `Instance` starts a new, empty one.
    static void Destroy();

    // Adds every key of the file, section by section in alphabetical order ignoring case, so
    // of two sections holding one key the later section in that order wins. False, with
    // nothing changed, when the file yields no section.
    bool Load(const std::string& path);
    // The stored text; a missing key is shown as itself (and noted, ContentMisses.h).
    std::wstring Lookup(const std::string& key) const;
    // The stored text, added empty when missing.
    std::wstring& GetOrAdd(const std::string& key);

private:
    Termins() = default;

    std::map<std::string, std::wstring> mTexts;
};

// A dictionary text with each "%<field>" replaced by `value` and each "%%" by '%'; any other
// '%' stays as written. Dictionary texts are never used as printf formats.
std::wstring FillField(const std::wstring& text, wchar_t field, const std::wstring& value);

} // namespace Mivo
