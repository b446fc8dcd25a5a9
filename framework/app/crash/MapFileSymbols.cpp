/*
 * Turns "section:offset" addresses in a text into symbol names and source lines, using a linker
 * map file. Reading comes first: Read passes each line to ReadLine, which fills two ordered
 * tables, mSymbols and mLines, both keyed by section and offset. Resolve then scans a text for
 * addresses and asks Replacement for each one, which looks up the nearest entry at or below it in
 * both tables. Addresses without a symbol stay as they are.
 */
#include "framework/app/crash/MapFileSymbols.h"

#include "framework/common/Strings.h"

#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Mivo {

namespace {

constexpr size_t kMaxLine = 4096;

// The value of `count` hexadecimal digits at `at`; false when the text is short or any of
// them is not a digit or a..f in either case.
bool ReadHex(const std::string& text, size_t at, size_t count, uint32_t& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        // Callers ask for 4 or 8 digits, and 8 hexadecimal digits just fit the 32 bits of value.
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

// The entry with the greatest key not above `key`, when it lies in the same section.
template <typename Value>
const std::pair<const MapFileSymbols::Key, Value>* Floor(const std::map<MapFileSymbols::Key, Value>& table,
                                                         const MapFileSymbols::Key& key)
{
    // upper_bound finds the first key above the wanted one, so the entry before it is the floor.
    // With offsets 0x1000 and 0x2000 in one section, 0x1010 lands on 0x2000 and steps back to
    // 0x1000. The begin test also covers an empty table.
    auto it = table.upper_bound(key);
    if (it == table.begin())
        return nullptr;
    --it;
    // Without the section test, an address before the first entry of its section would take the
    // last entry of the section before.
    return it->first.first == key.first ? &*it : nullptr;
}

} // namespace

std::string UndecorateSymbolName(const std::string& name)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it is released with free. A name it cannot
    // read is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}

void MapFileSymbols::Read(std::istream& in)
{
    std::string line;
    while (std::getline(in, line)) {
        // A leftover "\r" would count towards the length, and ReadLine accepts line number rows of
        // exactly 80 characters only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= kMaxLine - 1)
            break;
        ReadLine(line);
    }
}

bool MapFileSymbols::ReadFirstMapFile(const std::string& folder)
{
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop and false instead of
    // an exception. Which map file comes first is up to the file system.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".map" || !entry.is_regular_file(error))
            continue;
        std::ifstream in(entry.path());
        if (!in)
            return false;
        Read(in);
        return true;
    }
    return false;
}

void MapFileSymbols::ReadLine(const std::string& line)
{
    uint32_t section = 0, offset = 0;
    // Symbol rows have fixed columns: section at 1 to 4, ":" at 5, offset at 6 to 13, and the name
    // from 21 up to the next space. The length test keeps these indexes in range, and a later row
    // with the same address replaces the earlier one.
    if (line.size() > 22 && line[5] == ':') {
        if (ReadHex(line, 1, 4, section) && ReadHex(line, 6, 8, offset) && line[20] == ' ') {
            size_t end = line.find(' ', 21);
            if (end != std::string::npos)
                mSymbols[{section, offset}] = line.substr(21, end - 21);
        }
        return;
    }
    if (line.compare(0, 12, "Line numbers") == 0) {
        // The source file stands between the first "(" and the last ")" and applies to the number
        // rows that follow, until another heading names a new one.
        size_t open = line.find('(');
        size_t close = line.rfind(')');
        if (open != std::string::npos)
            mSourceFile = line.substr(open + 1, close == std::string::npos || close < open ? std::string::npos
                                                                                           : close - open - 1);
        return;
    }
    if (mSourceFile.empty() || line.size() != 80)
        return;
    for (size_t k = 0; k < 4; ++k) {
        // A row holds four cells of 20 characters: number at 0 to 5, section at 7 to 10, offset at
        // 12 to 19. The second cell thus has its offset at 32 to 39, and the last one ends at 80.
        size_t at = 20 * k;
        int number = 0;
        if (StringToInt(Trim(line.substr(at, 6)), &number) && ReadHex(line, at + 7, 4, section) &&
            ReadHex(line, at + 12, 8, offset))
            mLines[{section, offset}] = {mSourceFile, number};
    }
}

std::string MapFileSymbols::Replacement(const Key& key) const
{
    const auto* symbol = Floor(mSymbols, key);
    if (symbol == nullptr)
        return std::string();
    std::string text = UndecorateSymbolName(symbol->second);
    // A symbol at 0x1000 and a key at 0x1010 give "+0x10"; an exact hit gets no suffix. Floor
    // never returns an entry above the key, so the unsigned difference cannot wrap.
    if (key.second != symbol->first.second)
        text += FormatString("+0x%X", key.second - symbol->first.second);
    if (const auto* line = Floor(mLines, key))
        text += FormatString("\r\n    %s line %d +0x%X", line->second.first.c_str(), line->second.second,
                             key.second - line->first.second);
    return text;
}

std::string MapFileSymbols::Resolve(const std::string& text) const
{
    std::string out = text;
    // An address is 13 characters, 4 digits, ":" and 8 digits; the bound keeps out[p + 4] in
    // range.
    for (size_t p = 0; p + 13 <= out.size(); ++p) {
        uint32_t section = 0, offset = 0;
        if (out[p + 4] != ':' || !ReadHex(out, p, 4, section) || !ReadHex(out, p + 5, 8, offset))
            continue;
        std::string replacement = Replacement({section, offset});
        if (replacement.empty())
            continue;
        // The scan goes on after the name: a name holding an address is not resolved again.
        out.replace(p, 13, replacement);
        // The loop adds the missing 1: with p at 10 and 8 characters put in, p becomes 17 and the
        // scan resumes at 18. Empty replacements were skipped above, so the subtraction cannot
        // wrap.
        p += replacement.size() - 1;
    }
    return out;
}

} // namespace Mivo
