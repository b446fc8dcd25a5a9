/*
 * Gives C-style file access to the entries of mounted packs and to plain disk files through one
 * kind of handle. Mounting fills a map from normalised names to entries; opening for reading looks
 * there first and falls back to the disk. A handle carries either a C stream or a pointer to a map
 * entry, and each operation branches on the stream being set. Searches report pack entries first,
 * then a listing of the disk folder. The free functions at the end go through the published layer,
 * or straight to the disk when there is none, so packs must be mounted before their files are
 * opened.
 */
#include "framework/resources/PakInterface.h"

#include "framework/resources/PackFormat.h"
#include "platform/Debug.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

namespace Mivo {
namespace {

constexpr int kCarriageReturn = 13;

// The layer the free functions use. A constructor sets it only when it is null and a destructor
// clears it only when it names that same object, so a second instance neither replaces nor removes
// the first.
std::atomic<PakInterfaceBase*> gPublished{nullptr};

// Changes ASCII letters only, whatever the locale, so keys compare the same everywhere; bytes
// above 127 pass unchanged.
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return upper;
}

// Modes that can be served from a pack. Anything with '+', and all writing and appending, is not
// among them and goes to the disk.
bool IsReadingMode(const char* mode)
{
    std::string upper = UpperCase(mode);
    return upper == "R" || upper == "RB" || upper == "RT";
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// ---- disk files: the C library on the file the name resolves to ----

PakFileHandle* DiskOpen(std::string_view name, const char* mode)
{
    // Only a regular file is read: a pipe, folder or device under a data file's name is a
    // file that will not open, and waiting for a pipe's writer would hold the reader for good.
    std::FILE* file = IsReadingMode(mode) ? platform::OpenReadStream(name, mode)
                                          : std::fopen(platform::ResolvePath(name).c_str(), mode);
    if (!file)
        return nullptr;
    auto* handle = new PakFileHandle;
    handle->file = file;
    // Text mode without '+' (Windows' "r" and "rt") reads CR LF as LF.
    handle->textMode = (mode[0] == 'r' || mode[0] == 'R') && !std::strpbrk(mode, "bB+");
    return handle;
}

int DiskClose(PakFileHandle* handle)
{
    int result = std::fclose(handle->file);
    delete handle;
    return result;
}

int DiskGetC(PakFileHandle* handle)
{
    // In text mode every carriage return is dropped, not just one before a line feed. The
    // end-of-file value differs from 13, so it ends the loop.
    int c = std::fgetc(handle->file);
    while (handle->textMode && c == kCarriageReturn)
        c = std::fgetc(handle->file);
    return c;
}

char* DiskGetS(char* buffer, int size, PakFileHandle* handle)
{
    if (!handle->textMode)
        return std::fgets(buffer, size, handle->file);
    // Text mode reads character by character, since std::fgets would let the carriage returns
    // through.
    if (size <= 0)
        return nullptr;
    int stored = 0;
    while (stored < size - 1) {
        int c = DiskGetC(handle);
        if (c < 0)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // With size 1 there is room for the terminator alone, so an empty string is returned rather
    // than null; for larger sizes, nothing stored means the end of the file.
    if (stored == 0 && size > 1)
        return nullptr;
    buffer[stored] = 0;
    return buffer;
}

// ---- pack entries: read from the pack file, descrambled ----

// Up to `count` stored bytes of the entry from `position`, as the pack file holds them now;
// a pack cut short since it was mounted gives fewer, and says so.
size_t ReadEntry(const PackEntry& entry, int64_t position, uint8_t* to, size_t count)
{
    // The bytes come back still scrambled; callers apply the XOR themselves.
    size_t got = entry.pack->ReadAt(entry.offset + uint64_t(position), to, count);
    if (got < count)
        platform::DebugOutput("PakInterface: the pack holding " + entry.name + " is damaged: it ends early\n");
    return got;
}

// The stored byte at the handle's position through its read-ahead window; -1 past the end
// of the entry or of what its pack still holds.
int EntryByte(PakFileHandle* handle)
{
    const int64_t position = handle->position;
    if (position >= handle->entry->size)
        return -1;
    // The window is tied to positions within the entry, so a seek needs no reset: a position
    // outside it simply causes a refill starting there.
    if (position < handle->aheadStart || position >= handle->aheadStart + int64_t(handle->aheadLength)) {
        // Capped at the entry's remaining bytes, because the next entry's data follows without
        // padding.
        size_t want = size_t(std::min<int64_t>(int64_t(handle->ahead.size()), handle->entry->size - position));
        handle->aheadStart = position;
        handle->aheadLength = ReadEntry(*handle->entry, position, handle->ahead.data(), want);
        if (handle->aheadLength == 0)
            return -1;
    }
    return handle->ahead[size_t(position - handle->aheadStart)];
}

int EntryGetC(PakFileHandle* handle)
{
    // The position counts stored bytes, including the carriage returns skipped here. The handle's
    // text mode is not consulted, so they are dropped for entries opened as "rb" too; FRead is the
    // way to get them.
    for (int stored; (stored = EntryByte(handle)) >= 0;) {
        ++handle->position;
        int c = stored ^ PackFormat::kScramble;
        if (c != kCarriageReturn)
            return c;
    }
    return -1;
}

// ---- directory search ----

bool WildcardMatch(std::string_view mask, std::string_view name)
{
    // Matches greedily and remembers the last '*'. On a mismatch that star takes one more
    // character and matching resumes after it. With mask "A*C" and name "abcxc", the star first
    // takes "b", the mask runs out at "x", and the star grows to "bcx" so that the final "c"
    // matches.
    size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || Upper(mask[m]) == Upper(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    // "*.*" also matches names without a dot, as it always has on the original system.
    return m == mask.size() || mask.substr(m) == ".*";
}

std::vector<PakFindData> DiskMatches(const std::string& pattern)
{
    // The pattern is already normalised, so '\\' is its sole separator: "DATA\*.TXT" splits into
    // folder "DATA\" and mask "*.TXT". A pattern without a separator searches the current folder.
    size_t cut = pattern.rfind('\\');
    std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
    std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (folder == "\\")
        folder = "/";
    std::string resolved = platform::ResolvePath(folder);
    std::vector<PakFindData> matches;
    auto listing = platform::ListDirectory(resolved);
    // A folder that cannot be listed counts as one without matches.
    if (!listing)
        return matches;
    for (const platform::DirEntry& entry : *listing) {
        if (!WildcardMatch(mask, entry.name))
            continue;
        std::string path = resolved + (resolved.ends_with('/') ? "" : "/") + entry.name;
        PakFindData data;
        data.fileName = entry.name;
        data.attributes = entry.isDirectory ? kPakDirectoryAttribute : 0;
        uint64_t time = PackFormat::FileTimeFromUnix(platform::FileWriteTime(path).value_or(0));
        data.creationTime = data.lastAccessTime = data.lastWriteTime = time;
        std::error_code ec;
        // The overload with an error code does not throw; a file that vanished after the listing
        // or cannot be measured is reported with size 0.
        uint64_t size = entry.isDirectory ? 0 : std::filesystem::file_size(path, ec);
        if (ec)
            size = 0;
        data.fileSizeHigh = static_cast<uint32_t>(size >> 32);
        data.fileSizeLow = static_cast<uint32_t>(size);
        matches.push_back(std::move(data));
    }
    // Sorted by name so that the result does not depend on the order of the listing.
    std::sort(matches.begin(), matches.end(),
              [](const PakFindData& a, const PakFindData& b) { return a.fileName < b.fileName; });
    return matches;
}

} // namespace


// State of one search between calls. It resumes from the last key instead of an iterator, so it
// holds nothing that a change to the entry map could invalidate. Once the search moves to the disk
// it does not return to the packs.
struct PakFindRecord {
    std::string pattern;     // normalised
    std::string lastKey;     // of the last pack match; empty before the first
    bool onDisk = false;     // the pack entries are done
    std::vector<PakFindData> diskMatches;
    size_t nextDisk = 0;
};

namespace {

// Steps 2 to 4 of the normalisation: separators, "..", letter case.
std::string NormalizeSegments(std::string_view name)
{
    // Runs of separators collapse and ".." removes the segment before it, or vanishes when there
    // is none: "data//Maps/../x.txt" becomes "DATA\X.TXT". A "." segment is kept as it stands.
    std::vector<std::string> segments;
    bool leading = !name.empty() && IsSeparator(name.front());
    bool trailing = false;
    size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && IsSeparator(name[i]))
            ++i;
        size_t end = i;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (end == i)
            break;
        std::string segment(name.substr(i, end - i));
        trailing = end < name.size();
        i = end;
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(UpperCase(segment));
    }
    std::string key = leading ? "\\" : "";
    for (size_t s = 0; s < segments.size(); ++s)
        key += (s ? "\\" : "") + segments[s];
    // The trailing separator is kept for a folder name; the root already has its single one from
    // the leading separator.
    if (trailing && !segments.empty())
        key += '\\';
    return key;
}

} // namespace

// Created during static initialisation and not deleted here. Its constructor publishes it if no
// other layer is published yet.
PakInterface* const gPakInterface = new PakInterface;

std::string NormalizePakPath(std::string_view name)
{
    std::string key = NormalizeSegments(name);
    // A full path below the working folder is looked up relative to it, as the packs store
    // names relative to the program's folder.
    if (key.starts_with('\\')) {
        // With working folder "/home/Game", the name "/home/game/Data/x.txt" becomes "DATA\X.TXT".
        // The separator added to the folder keeps "\HOME\GAME2\X" from matching.
        std::string here = NormalizeSegments(platform::WorkingFolder());
        if (!here.ends_with('\\'))
            here += '\\';
        // The key must be longer than the folder, so naming the folder itself never leaves an
        // empty key.
        if (key.size() > here.size() && key.starts_with(here))
            key.erase(0, here.size());
    }
    return key;
}

PakInterface::PakInterface()
{
    PakInterfaceBase* none = nullptr;
    gPublished.compare_exchange_strong(none, this);
}

PakInterface::~PakInterface()
{
    PakInterfaceBase* self = this;
    gPublished.compare_exchange_strong(self, nullptr);
}

// Open handles on pack entries point into the entry map, so they must be closed before this call.
// The entries go first because they hold plain pointers to the packs.
void PakInterface::UnmountAll()
{
    entries_.clear();
    packs_.clear();
    mountFailures_.clear();
}

bool PakInterface::MountPackFile(std::string_view packName)
{
    std::unique_ptr<platform::MappedFile> pack = platform::MappedFile::Open(packName);
    auto records = pack ? PackFormat::ReadDirectory(pack->Data(), pack->Size()) : std::nullopt;
    if (!records) {
        // A missing pack is no error: the files then come from the disk.
        if (pack || platform::FileExists(packName))
            mountFailures_.push_back("Resource file damaged: " + std::string(packName));
        return false;
    }
    // A name already present is replaced, so the pack mounted last wins. Only letter case is
    // folded in the key: a stored name must use '\\' as its separator for a normalised lookup to
    // find it. The entry itself keeps the name's case for search results.
    for (PackFormat::Record& record : *records) {
        PackEntry entry{pack.get(), std::move(record.name), record.fileTime, record.offset, record.size};
        std::string key = entry.name;
        std::transform(key.begin(), key.end(), key.begin(), Upper);
        entries_.insert_or_assign(std::move(key), std::move(entry));
    }
    // Moving the owning pointer does not move the mapped file, so the raw pointers stored in the
    // entries stay valid.
    packs_.push_back(std::move(pack));
    return true;
}

PakFileHandle* PakInterface::FOpen(std::string_view name, const char* mode)
{
    if (IsReadingMode(mode)) {
        auto found = entries_.find(NormalizePakPath(name));
        if (found != entries_.end()) {
            auto* handle = new PakFileHandle;
            // Borrowed from the map, not copied; closing the handle leaves the entry in place.
            handle->entry = &found->second;
            return handle;
        }
    }
    return DiskOpen(name, mode);
}

int PakInterface::FClose(PakFileHandle* handle)
{
    if (handle->file)
        return DiskClose(handle);
    delete handle;
    return 0;
}

// For a pack entry the position is clamped to 0..size, which FRead relies on when it subtracts it
// from the size. With size 100, SEEK_END and -10 give 90, while SEEK_SET and 150 give 100. An
// unknown origin leaves the position alone, and the result is 0 in every case.
int PakInterface::FSeek(PakFileHandle* handle, int64_t offset, int origin)
{
    if (handle->file)
        return std::fseek(handle->file, static_cast<long>(offset), origin);
    int64_t size = handle->entry->size;
    int64_t position = handle->position;
    switch (origin) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position += offset; break;
    case SEEK_END: position = size + offset; break;
    default: break;
    }
    handle->position = std::clamp<int64_t>(position, 0, size);
    return 0;
}

int64_t PakInterface::FTell(PakFileHandle* handle)
{
    if (handle->file)
        return std::ftell(handle->file);
    // Counts stored bytes, carriage returns included, so the value can be handed back to FSeek
    // with SEEK_SET.
    return handle->position;
}

size_t PakInterface::FRead(void* buffer, size_t elementSize, size_t count, PakFileHandle* handle)
{
    if (handle->file)
        return std::fread(buffer, elementSize, count, handle->file);
    if (elementSize == 0 || count == 0)
        return 0;
    // With 10 bytes left, a request for 5 elements of 4 bytes exceeds 10 / 4 = 2, so all 10 bytes
    // are read. The result is 2 elements, yet the position moves by 10 and the partial element is
    // consumed too.
    size_t left = static_cast<size_t>(handle->entry->size - handle->position);
    // The product cannot overflow when the count fits the bytes left.
    size_t n = count > left / elementSize ? left : elementSize * count;
    auto* to = static_cast<uint8_t*>(buffer);
    n = ReadEntry(*handle->entry, handle->position, to, n);
    // Only the XOR is undone; carriage returns stay, unlike in FGetC and FGetS.
    for (size_t i = 0; i < n; ++i)
        to[i] ^= PackFormat::kScramble;
    handle->position += static_cast<int64_t>(n);
    return n / elementSize;
}

int PakInterface::FGetC(PakFileHandle* handle)
{
    if (handle->file)
        return DiskGetC(handle);
    return EntryGetC(handle);
}

int PakInterface::UnGetC(int c, PakFileHandle* handle)
{
    if (handle->file)
        return std::ungetc(c, handle->file);
    // The character is not stored: the position steps back one byte and the next read fetches the
    // pack's own byte again. So `c` should be the character just read.
    if (handle->position > 0)
        --handle->position;
    return c;
}

// Follows the same contract as DiskGetS: the line feed is kept, the text is always terminated, and
// size 1 gives an empty string. An entry already at its end gives null.
char* PakInterface::FGetS(char* buffer, int size, PakFileHandle* handle)
{
    if (handle->file)
        return DiskGetS(buffer, size, handle);
    if (size <= 0 || handle->position >= handle->entry->size)
        return nullptr;
    int stored = 0;
    while (stored < size - 1) {
        int c = EntryGetC(handle);
        if (c < 0)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // Nothing read before the entry's end: its pack was cut short.
    if (stored == 0 && size > 1)
        return nullptr;
    buffer[stored] = 0;
    return buffer;
}

int PakInterface::FEof(PakFileHandle* handle)
{
    if (handle->file)
        return std::feof(handle->file);
    // True as soon as the last byte is consumed, whereas std::feof needs a read to have failed
    // first. If the pack was cut short the position stays below the size, so a reading loop must
    // also stop on a failed read.
    return handle->position >= handle->entry->size ? 1 : 0;
}

// A pack key matches a pattern with a '*' when it begins with the text before the '*' and
// either nothing or ".*" follows the '*', or the key ends with what follows. The prefix test
// spans the whole key, so matches include the entries of sub-folders.
static bool PackKeyMatches(const std::string& pattern, const std::string& key)
{
    // A pattern without '*' matches no pack entry and is left to the disk search. Only the first
    // '*' is a wildcard, and '?' is an ordinary character here. "DATA\*.TXT" also matches
    // "DATA\MAPS\A.TXT".
    size_t star = pattern.find('*');
    if (star == std::string::npos)
        return false;
    std::string_view before(pattern.data(), star);
    std::string_view after = std::string_view(pattern).substr(star + 1);
    if (!std::string_view(key).starts_with(before))
        return false;
    return after.empty() || after == ".*" || std::string_view(key).ends_with(after);
}

bool PakInterface::NextPackMatch(PakFindRecord* search, PakFindData* data) const
{
    // The map is ordered by key, so the first key above the last match is where the scan
    // continues.
    auto it = search->lastKey.empty() ? entries_.begin() : entries_.upper_bound(search->lastKey);
    for (; it != entries_.end(); ++it) {
        if (!PackKeyMatches(search->pattern, it->first))
            continue;
        const PackEntry& entry = it->second;
        data->attributes = 0;
        data->creationTime = data->lastAccessTime = data->lastWriteTime = entry.fileTime;
        data->fileSizeLow = static_cast<uint32_t>(entry.size);
        // Only the last part of the name is reported, even for an entry in a sub-folder of the one
        // searched.
        size_t cut = entry.name.rfind('\\');
        data->fileName = cut == std::string::npos ? entry.name : entry.name.substr(cut + 1);
        search->lastKey = it->first;
        return true;
    }
    return false;
}

PakFindHandle PakInterface::FindFirstFile(std::string_view pattern, PakFindData* data)
{
    auto* search = new PakFindRecord;
    search->pattern = NormalizePakPath(pattern);
    // When no pack entry matches, FindNextFile moves on to the disk. A null result means nothing
    // was found and there is nothing to close; otherwise the caller owns the search until
    // FindClose.
    if (NextPackMatch(search, data) || FindNextFile(search, data))
        return search;
    delete search;
    return nullptr;
}

bool PakInterface::FindNextFile(PakFindHandle search, PakFindData* data)
{
    if (!search->onDisk) {
        if (NextPackMatch(search, data))
            return true;
        search->onDisk = true;
        // Listed once, so later calls walk a snapshot. Names already reported from a pack are not
        // filtered out and can appear a second time.
        search->diskMatches = DiskMatches(search->pattern);
    }
    if (search->nextDisk >= search->diskMatches.size())
        return false;
    *data = search->diskMatches[search->nextDisk++];
    return true;
}

bool PakInterface::FindClose(PakFindHandle search)
{
    delete search;
    return true;
}

// ---- the wrappers ----

PakInterfaceBase* GetPakInterface()
{
    // The acquire load ensures that a thread seeing the pointer also sees the members initialised
    // before the constructor published it.
    return gPublished.load(std::memory_order_acquire);
}

PakFileHandle* OpenPakFile(std::string_view name, const char* mode)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FOpen(name, mode) : DiskOpen(name, mode);
}

// A handle on a pack entry must be closed while the layer is still published: the fallback works
// on the C stream, which such a handle does not have. The same holds for the other functions
// below.
int ClosePakFile(PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FClose(handle) : DiskClose(handle);
}

int SeekPakFile(PakFileHandle* handle, int64_t offset, int origin)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FSeek(handle, offset, origin) : std::fseek(handle->file, static_cast<long>(offset), origin);
}

int64_t TellPakFile(PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FTell(handle) : std::ftell(handle->file);
}

size_t ReadPakFile(void* buffer, size_t elementSize, size_t count, PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FRead(buffer, elementSize, count, handle) : std::fread(buffer, elementSize, count, handle->file);
}

int GetcPakFile(PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    // The fallback uses the same disk helper as the layer, so text mode drops carriage returns
    // either way.
    return layer ? layer->FGetC(handle) : DiskGetC(handle);
}

int UngetcPakFile(int c, PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->UnGetC(c, handle) : std::ungetc(c, handle->file);
}

char* GetsPakFile(char* buffer, int size, PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FGetS(buffer, size, handle) : DiskGetS(buffer, size, handle);
}

int EofPakFile(PakFileHandle* handle)
{
    PakInterfaceBase* layer = GetPakInterface();
    return layer ? layer->FEof(handle) : std::feof(handle->file);
}

} // namespace Mivo
