#pragma once
// The pack file format, shared by the pack-file layer that reads packs and the tool that
// writes them.
//
// A pack is, before scrambling: the magic and the version (two little-endian 32-bit words), a
// directory of entry records ended by a byte with bit 7 set, then every entry's data in
// directory order without padding. A record is a flags byte (bit 7 clear), the name length,
// the name (8-bit, no terminator), the data size (32-bit) and a Windows file time (64-bit,
// 100 ns units since 1601). On disk every byte of the file is XOR-ed with `kScramble`.
// Stateless; safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Mivo::PackFormat {

inline constexpr uint32_t kMagic = 0xBAC04AC0;
inline constexpr uint32_t kVersion = 0;
// The one-byte scramble value of every pack this program reads or writes.
inline constexpr uint8_t kScramble = 0x5B;
inline constexpr uint8_t kEndOfDirectory = 0x80;
inline constexpr size_t kMaxNameLength = 255;

struct Record {
    std::string name;      // as stored, case kept
    uint64_t fileTime = 0; // Windows FILETIME
    uint64_t offset = 0;   // absolute offset of the first data byte in the pack file
    uint32_t size = 0;
};

// The directory of the scrambled pack bytes `data`, with absolute offsets. Nullopt when the
// magic or version is wrong, a record or the end byte lies past the file's end, or an entry's
// data does not fit inside the file.
std::optional<std::vector<Record>> ReadDirectory(const uint8_t* data, uint64_t size);

// Seconds since 1970-01-01 UTC to a Windows file time.
constexpr uint64_t FileTimeFromUnix(int64_t seconds)
{
    return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

} // namespace Mivo::PackFormat
