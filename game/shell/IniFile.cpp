#include "game/shell/IniFile.h"

#include "framework/resources/PakInterface.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Mivo {
namespace {

unsigned char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
}

std::string_view TrimSpaces(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What one line turned out to be; see Parse.
struct LineShape {
    bool isSection = false;
    bool isComment = false;
    bool keyFound = false;
    size_t start = 0;        // where the name, value or comment text begins
    size_t keyEnd = 0;       // the first '='
    size_t sectionEnd = 0;   // the first ']' of a section line, or the line's end
};

// The tests for ';' and '[' are made at the line start only, and the line start moves past
// the first '=' of a key line: so a value beginning with ';' turns the whole line into a
// comment, and one beginning with '[' into a section line.
LineShape ShapeOf(std::string_view line)
{
    LineShape shape;
    shape.sectionEnd = line.size();
    for (size_t p = 0; p < line.size(); ++p) {
        char c = line[p];
        if (p == shape.start) {
            if (c == ';') {
                shape.isComment = true;
            } else if (c == '[') {
                shape.isSection = true;
                shape.start = p + 1;
                continue;
            }
        }
        if (shape.isSection) {
            if (c == ']')
                shape.sectionEnd = std::min(shape.sectionEnd, p);
        } else if (!shape.isComment && !shape.keyFound && c == '=') {
            shape.keyFound = true;
            shape.keyEnd = p;
            shape.start = p + 1;
        }
    }
    return shape;
}

void WriteText(std::FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}

} // namespace

bool IniNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

// ---- IniSection ----

const IniEntry* IniSection::Find(const std::string& key) const
{
    auto it = mKeys.find(key);
    return it == mKeys.end() ? nullptr : &it->second;
}

int IniSection::GetInt(const std::string& key, int def) const
{
    const IniEntry* entry = Find(key);
    return entry ? ParseIniInt(entry->value) : def;
}

float IniSection::GetFloat(const std::string& key, float def) const
{
    const IniEntry* entry = Find(key);
    return entry ? static_cast<float>(std::strtod(entry->value.c_str(), nullptr)) : def;
}

void IniSection::GetString(const std::string& key, const std::string& def, std::string& out) const
{
    const IniEntry* entry = Find(key);
    out = entry ? entry->value : def;
}

int IniSection::GetColor(const std::string& key, int def) const
{
    const IniEntry* entry = Find(key);
    if (!entry)
        return def;
    const char* text = entry->value.c_str();
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 16);
    if (end == text)
        return def;
    return static_cast<int>(static_cast<uint32_t>(value));
}

bool IniSection::HasKey(const std::string& key) const
{
    return Find(key) != nullptr;
}

void IniSection::Set(const std::string& key, const std::string& value)
{
    mKeys[key].value = value;
}

// ---- IniFile ----

IniSection& IniFile::GetSection(const std::string& name)
{
    return mSections[name];
}

bool IniFile::Load(const std::string& path, bool clear)
{
    PakFilePtr file(OpenPakFile(path, "rb"));
    if (!file)
        return false;
    // Read to the end rather than trusting the reported size: a folder opens too, and
    // reports a size no memory holds while it has no bytes to read.
    std::vector<char> bytes;
    char chunk[4096];
    for (size_t got; (got = ReadPakFile(chunk, 1, sizeof chunk, file.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    file.reset();
    Parse(bytes.data(), bytes.size(), clear);
    return true;
}

void IniFile::Parse(const char* bytes, size_t length, bool clear)
{
    if (length == 0)
        return;
    if (clear)
        mSections.clear();
    // Bytes after a NUL count as NUL; the CR LF appended ends a last line that has none.
    const void* nul = std::memchr(bytes, 0, length);
    std::string text(bytes, nul ? static_cast<const char*>(nul) - bytes : length);
    text += "\r\n";

    IniSection* section = nullptr; // none before the first section line
    std::string pendingComment;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find("\r\n", begin);
        std::string_view line = std::string_view(text).substr(begin, end - begin);
        begin = end + 2;
        LineShape shape = ShapeOf(line);
        if (shape.isSection) {
            section = &mSections[std::string(line.substr(shape.start, shape.sectionEnd - shape.start))];
            if (!pendingComment.empty())
                section->mComment = pendingComment;
            pendingComment.clear();
        } else if (shape.isComment) {
            pendingComment.append(line.substr(shape.start)).append("\r\n");
        } else if (!section) {
            continue; // lines before the first section; a pending comment waits for it
        } else if (shape.keyFound) {
            IniEntry& entry = section->mKeys[std::string(TrimSpaces(line.substr(0, shape.keyEnd)))];
            entry.value = line.substr(shape.start);
            if (!pendingComment.empty())
                entry.comment = pendingComment;
            pendingComment.clear();
        } else {
            std::string_view key = TrimSpaces(line);
            if (!key.empty())
                section->mKeys[std::string(key)].value.clear();
            pendingComment.clear();
        }
    }
}

void IniFile::Save(const std::string& path) const
{
    std::FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "wb");
    if (!file)
        return;
    for (const auto& [name, section] : mSections) {
        WriteText(file, section.mComment + "[" + name + "]\r\n");
        for (const auto& [key, entry] : section.mKeys)
            if (!key.empty())
                WriteText(file, entry.comment + key + "=" + entry.value + "\r\n");
    }
    std::fclose(file);
}

int ParseIniInt(const std::string& text)
{
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

IniFile& GetSettingsFile()
{
    static IniFile settings;
    return settings;
}

} // namespace Mivo
