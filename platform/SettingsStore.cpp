#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace platform {

namespace {

// One key's values by name. Ordered so that the file lists them alphabetically.
using KeyValues = std::map<std::string, SettingValue, std::less<>>;

std::mutex gStoreLock;
std::string gRoot; // "" = the default below $XDG_CONFIG_HOME

std::string RootLocked()
{
    return gRoot.empty() ? ConfigHome() + "mivo-settings/" : gRoot;
}

// The key's path below the root without extension, or nullopt for a refused name.
std::optional<std::string> KeyPath(std::string_view key)
{
    if (key.empty())
        return std::nullopt;
    std::string path = RootLocked();
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string_view::npos)
            end = key.size();
        std::string_view part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos)
            return std::nullopt;
        path.append(part);
        if (end < key.size())
            path.push_back('/');
        start = end + 1;
    }
    return path;
}

// -- The text format: one value per line, `<type> "<name>" <data>` --
// Types are "dword" (decimal), "sz" (quoted text) and "hex(<type number>)" (hex bytes) for
// everything else, including a dword whose length is not 4. Quoted text escapes '"', '\',
// and every byte outside printable ASCII as \xHH, so any bytes survive the round trip.

std::string Quote(std::string_view bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out.push_back(char(c));
        }
    }
    return out + "\"";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at `pos` and moves `pos` past it.
std::optional<std::string> Unquote(std::string_view line, size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++pos >= line.size())
            return std::nullopt;
        if (line[pos] != 'x') {
            out.push_back(line[pos]);
            continue;
        }
        if (pos + 2 >= line.size() || HexDigit(line[pos + 1]) < 0 || HexDigit(line[pos + 2]) < 0)
            return std::nullopt;
        out.push_back(char(HexDigit(line[pos + 1]) * 16 + HexDigit(line[pos + 2])));
        pos += 2;
    }
    return std::nullopt;
}

std::string FormatValue(const std::string& name, const SettingValue& value)
{
    const std::vector<uint8_t>& d = value.data;
    if (value.type == kSettingDword && d.size() == 4) {
        uint32_t n = d[0] | d[1] << 8 | d[2] << 16 | uint32_t(d[3]) << 24;
        return "dword " + Quote(name) + " " + std::to_string(n) + "\n";
    }
    if (value.type == kSettingString)
        return "sz " + Quote(name) + " " + Quote({reinterpret_cast<const char*>(d.data()), d.size()}) + "\n";
    std::string line = "hex(" + std::to_string(value.type) + ") " + Quote(name) + " ";
    for (uint8_t b : d) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        line += hex;
    }
    return line + "\n";
}

std::optional<SettingValue> ParseData(std::string_view type, std::string_view data)
{
    SettingValue value;
    if (type == "dword") {
        unsigned long long n = 0;
        if (data.empty() || data.size() > 10 || data.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        n = std::stoull(std::string(data));
        if (n > 0xffffffffull)
            return std::nullopt;
        value.type = kSettingDword;
        value.data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        return value;
    }
    if (type == "sz") {
        size_t pos = 0;
        std::optional<std::string> text = Unquote(data, pos);
        if (!text || pos != data.size())
            return std::nullopt;
        value.type = kSettingString;
        value.data.assign(text->begin(), text->end());
        return value;
    }
    if (type.size() < 6 || type.substr(0, 4) != "hex(" || type.back() != ')' || data.size() % 2 != 0)
        return std::nullopt;
    std::string number(type.substr(4, type.size() - 5));
    if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    value.type = uint32_t(std::stoull(number));
    for (size_t i = 0; i < data.size(); i += 2) {
        int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        value.data.push_back(uint8_t(hi * 16 + lo));
    }
    return value;
}

// One line into `values`; lines that do not parse (hand edits gone wrong) are skipped.
void ParseLine(std::string_view line, KeyValues& values)
{
    if (line.empty() || line[0] == '#')
        return;
    size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return;
    size_t pos = space + 1;
    std::optional<std::string> name = Unquote(line, pos);
    if (!name || pos >= line.size() || line[pos] != ' ')
        return;
    if (std::optional<SettingValue> value = ParseData(line.substr(0, space), line.substr(pos + 1)))
        values[*name] = std::move(*value);
}

// Nullopt when the file will not open. Only a regular file opens: a pipe planted under the
// name would otherwise hold the reader until something writes to it.
std::optional<KeyValues> LoadKey(const std::string& file)
{
    std::optional<std::string> bytes = ReadRegularFile(file);
    if (!bytes)
        return std::nullopt;
    std::istringstream in(*bytes);
    KeyValues values;
    std::string line;
    while (std::getline(in, line)) {
        // Files edited by hand on other systems may end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ParseLine(line, values);
    }
    return values;
}

// Holds the store's lock file for a read-modify-write, so that two processes changing the
// same key keep each other's values. Without a lock file (a read-only store) the change
// goes ahead and fails at the write.
class ProcessLock {
public:
    explicit ProcessLock(const std::string& root)
    {
        std::error_code error;
        std::filesystem::create_directories(root, error);
        mFd = ::open((root + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        while (mFd >= 0 && ::flock(mFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~ProcessLock()
    {
        if (mFd >= 0)
            ::close(mFd); // releases the lock
    }
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

private:
    int mFd = -1;
};

// Writes the whole key beside its file and renames it into place.
bool SaveKey(const std::string& file, std::string_view key, const KeyValues& values)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    std::string text = "# settings of " + std::string(key) + "\n";
    for (const auto& [name, value] : values)
        text += FormatValue(name, value);
    return ReplaceFileContents(file, text.data(), text.size());
}

} // namespace

void SetSettingsRoot(std::string_view folder)
{
    std::lock_guard lock(gStoreLock);
    gRoot = folder;
    if (!gRoot.empty() && gRoot.back() != '/')
        gRoot.push_back('/');
}

std::string SettingsRoot()
{
    std::lock_guard lock(gStoreLock);
    return RootLocked();
}

bool WriteSetting(std::string_view key, std::string_view name, const SettingValue& value)
{
    std::lock_guard lock(gStoreLock);
    std::optional<std::string> path = KeyPath(key);
    if (!path)
        return false;
    ProcessLock processLock(RootLocked());
    std::string file = *path + ".settings";
    KeyValues values = LoadKey(file).value_or(KeyValues{});
    values[std::string(name)] = value;
    return SaveKey(file, key, values);
}

bool ReadSetting(std::string_view key, std::string_view name, SettingValue* value)
{
    std::lock_guard lock(gStoreLock);
    std::optional<std::string> path = KeyPath(key);
    if (!path)
        return false;
    std::optional<KeyValues> values = LoadKey(*path + ".settings");
    if (!values)
        return false;
    auto found = values->find(name);
    if (found == values->end())
        return false;
    *value = found->second;
    return true;
}

bool DeleteSetting(std::string_view key, std::string_view name)
{
    std::lock_guard lock(gStoreLock);
    std::optional<std::string> path = KeyPath(key);
    if (!path)
        return false;
    ProcessLock processLock(RootLocked());
    std::string file = *path + ".settings";
    std::optional<KeyValues> values = LoadKey(file);
    if (!values)
        return false;
    auto found = values->find(name);
    if (found == values->end())
        return false;
    values->erase(found);
    return SaveKey(file, key, *values);
}

bool DeleteSettingsKey(std::string_view key)
{
    std::lock_guard lock(gStoreLock);
    std::optional<std::string> path = KeyPath(key);
    if (!path)
        return false;
    ProcessLock processLock(RootLocked());
    std::error_code error;
    bool hadFile = std::filesystem::remove(*path + ".settings", error);
    bool hadFolder = std::filesystem::remove_all(*path, error) > 0;
    return hadFile || hadFolder;
}

} // namespace platform
