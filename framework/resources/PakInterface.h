#pragma once
// The file layer through which every data file is read.
//
// `PakInterface` serves the entries of mounted pack files (see PackFormat.h) before the disk.
// Its operations copy stdio's: a reader written against fopen/fread/fgetc works unchanged on
// pack entries. Only the reading modes "r", "rb" and "rt" look in the packs; every other mode
// opens the disk file, so files are only ever written to the disk. On the disk a name may use
// either separator and any letter case, and the reading modes open only a regular file: a
// folder, pipe or device there will not open, and opening never waits.
//
// Pack entries are read from their pack file at their offset, descrambled byte by byte;
// reading one never copies the pack. A pack cut short while mounted gives short reads (and
// one line on the standard error stream per read that came up short), never a fault. `FGetC` and `FGetS` skip carriage returns of pack
// entries and of disk files opened in text mode ("r", "rt"), so text readers see LF line ends
// wherever the file comes from; `FRead` delivers the bytes as stored.
//
// The program has one instance, created during static initialisation and never destroyed
// (`GetPakInterface`); the free functions `OpenPakFile` ... `EofPakFile` go through it.
// Threads: mount packs before other threads read files. After that the entry table does not
// change and any thread may open and read files; each handle belongs to one caller.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MappedFile;
}

namespace Mivo {

struct PackEntry;

// One open file: a pack entry or a disk file. Owned by the caller from open to close.
struct PakFileHandle {
    const PackEntry* entry = nullptr; // null for a disk file
    int64_t position = 0;             // read position inside the entry
    std::FILE* file = nullptr;        // null for a pack entry
    bool textMode = false;            // disk file opened with "r" or "rt": skip carriage returns
    // Pack entries read character by character come through this window of the entry.
    std::array<uint8_t, 512> ahead{};
    int64_t aheadStart = 0;
    size_t aheadLength = 0;
};

// What a directory search reports for one file.
struct PakFindData {
    uint32_t attributes = 0; // kPakDirectoryAttribute for a folder on the disk
    uint64_t creationTime = 0;   // Windows FILETIME
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
    uint32_t fileSizeHigh = 0;
    uint32_t fileSizeLow = 0;
    std::string fileName;        // without its folder
};
inline constexpr uint32_t kPakDirectoryAttribute = 0x10;

struct PakFindRecord;
using PakFindHandle = PakFindRecord*;

class PakInterfaceBase {
public:
    virtual ~PakInterfaceBase() = default;

    // Null when the name is neither a pack entry (reading modes only) nor a disk file that
    // opens with `mode`.
    virtual PakFileHandle* FOpen(std::string_view name, const char* mode) = 0;
    // Closes and deletes the handle; 0, or fclose's result for a disk file.
    virtual int FClose(PakFileHandle* handle) = 0;
    // Origin 0 start, 1 current, 2 end. In an entry the position is clamped to 0..size and
    // the result is 0; on the disk fseek's result.
    virtual int FSeek(PakFileHandle* handle, int64_t offset, int origin) = 0;
    virtual int64_t FTell(PakFileHandle* handle) = 0;
    // Whole elements read; a trailing part of an element is consumed but not counted.
    virtual size_t FRead(void* buffer, size_t elementSize, size_t count, PakFileHandle* handle) = 0;
    // The next byte 0..255, or -1 at the end.
    virtual int FGetC(PakFileHandle* handle) = 0;
    // Steps back one byte (never below 0) in an entry without replacing it; returns `c`.
    virtual int UnGetC(int c, PakFileHandle* handle) = 0;
    // Reads up to and including a line feed, at most size - 1 bytes, and terminates the
    // text; null when nothing was left to read.
    virtual char* FGetS(char* buffer, int size, PakFileHandle* handle) = 0;
    // Nonzero once the end has been reached.
    virtual int FEof(PakFileHandle* handle) = 0;

    // Pack entries first (in key order), then the disk's files. `pattern` may hold '*' and
    // '?' in its last part on the disk; in the packs only a '*' pattern matches (see .cpp).
    // Null when nothing matches; otherwise `data` holds the first file.
    virtual PakFindHandle FindFirstFile(std::string_view pattern, PakFindData* data) = 0;
    virtual bool FindNextFile(PakFindHandle search, PakFindData* data) = 0;
    virtual bool FindClose(PakFindHandle search) = 0;
};

struct PackEntry {
    const platform::MappedFile* pack = nullptr;
    std::string name;      // as stored in the pack
    uint64_t fileTime = 0; // Windows FILETIME
    uint64_t offset = 0;   // absolute offset in the pack file
    int64_t size = 0;
};

class PakInterface : public PakInterfaceBase {
public:
    // The first instance created is the one `GetPakInterface` returns.
    PakInterface();
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Mounts a pack so that its entries shadow the disk and earlier packs. False, with
    // nothing entered, when the file is missing or unreadable, its magic or version is
    // wrong, or its directory or data do not fit inside it.
    bool MountPackFile(std::string_view packName);
    // Why packs that are there were not mounted, one text per pack in mount order:
    // "Resource file damaged: " and the pack's name (also for a pack that cannot be read or
    // is empty). A missing pack leaves none. Files the pack would have served are then not
    // found, and these texts tell the user why.
    const std::vector<std::string>& MountFailures() const { return mountFailures_; }
    // Forgets every mounted pack and mount failure; no file of them may be open. For a
    // process that runs the program more than once (tests).
    void UnmountAll();

    PakFileHandle* FOpen(std::string_view name, const char* mode) override;
    int FClose(PakFileHandle* handle) override;
    int FSeek(PakFileHandle* handle, int64_t offset, int origin) override;
    int64_t FTell(PakFileHandle* handle) override;
    size_t FRead(void* buffer, size_t elementSize, size_t count, PakFileHandle* handle) override;
    int FGetC(PakFileHandle* handle) override;
    int UnGetC(int c, PakFileHandle* handle) override;
    char* FGetS(char* buffer, int size, PakFileHandle* handle) override;
    int FEof(PakFileHandle* handle) override;
    PakFindHandle FindFirstFile(std::string_view pattern, PakFindData* data) override;
    bool FindNextFile(PakFindHandle search, PakFindData* data) override;
    bool FindClose(PakFindHandle search) override;

private:
    bool NextPackMatch(PakFindRecord* search, PakFindData* data) const;

    std::vector<std::unique_ptr<platform::MappedFile>> packs_; // in mount order
    std::map<std::string, PackEntry> entries_;                  // key: normalised name
    std::vector<std::string> mountFailures_;
};

// The program's instance; null only while other static initialisation runs before it. The
// application mounts "main.pak" through it.
extern PakInterface* const gPakInterface;

// The key under which a name is looked up: runs of '/' and '\' become one '\', ".." removes
// the segment before it, ASCII letters are upper-cased and "." segments stay. A drive-letter
// name that starts with the working folder loses that prefix.
std::string NormalizePakPath(std::string_view name);

// The program's instance, or null before it exists (during other static initialisation).
PakInterfaceBase* GetPakInterface();

// stdio-like wrappers over `GetPakInterface`; with no instance they call the C library on the
// disk file directly.
PakFileHandle* OpenPakFile(std::string_view name, const char* mode);
int ClosePakFile(PakFileHandle* handle);
int SeekPakFile(PakFileHandle* handle, int64_t offset, int origin);
int64_t TellPakFile(PakFileHandle* handle);
size_t ReadPakFile(void* buffer, size_t elementSize, size_t count, PakFileHandle* handle);
int GetcPakFile(PakFileHandle* handle);
int UngetcPakFile(int c, PakFileHandle* handle);
char* GetsPakFile(char* buffer, int size, PakFileHandle* handle);
int EofPakFile(PakFileHandle* handle);

// Closes a handle at the end of a scope.
struct PakFileCloser {
    void operator()(PakFileHandle* handle) const { ClosePakFile(handle); }
};
using PakFilePtr = std::unique_ptr<PakFileHandle, PakFileCloser>;

} // namespace Mivo
