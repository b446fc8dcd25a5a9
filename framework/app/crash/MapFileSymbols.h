#pragma once
// MapFileSymbols: symbol and line tables read from a linker map file, and the pass that
// replaces "SSSS:OOOOOOOO" logical addresses in a crash report with symbol names.
//
// Symbol lines carry a section and offset at fixed columns and the decorated name after
// them; "Line numbers" blocks name a source file, followed by 80-character lines of four
// (line, section:offset) entries. Both tables are keyed by (section, offset).
//
// Threads: an object belongs to one thread.

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <utility>

namespace Mivo {

class MapFileSymbols {
public:
    using Key = std::pair<uint32_t, uint32_t>; // section, offset

    // Reads the map; stops at the end or at the first line of 4096 characters or more.
    void Read(std::istream& in);
    // Reads the first "*.map" file of `folder`; false when there is none.
    bool ReadFirstMapFile(const std::string& folder);
    // Every "SSSS:OOOOOOOO" of `text` that falls in a known symbol becomes its name, its
    // distance from it ("+0x%X") and, when known, its source line.
    std::string Resolve(const std::string& text) const;

    bool Empty() const { return mSymbols.empty(); }

private:
    void ReadLine(const std::string& line);
    std::string Replacement(const Key& key) const;

    std::map<Key, std::string> mSymbols;
    std::map<Key, std::pair<std::string, int>> mLines;
    std::string mSourceFile;
};

// A decorated C++ name in readable form; the name itself when it is not decorated.
std::string UndecorateSymbolName(const std::string& name);

} // namespace Mivo
