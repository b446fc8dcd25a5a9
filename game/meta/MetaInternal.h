#pragma once
// Helpers shared by the profile code and the catalogues of this folder: checked number
// conversions, the splitting of data-file values, and a reader that knows how many bytes a
// buffer has left.

#include "framework/common/Buffer.h"
#include "game/shell/IniFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo::meta {

// One line in the program's log, tagged by the caller ("Profiles: ...").
void Log(const std::string& line);
// `text` with control bytes shown as '?', for quoting names from files or players in the log.
std::string Printable(std::string text);

// Reads a data file into `ini`; false, with a log line tagged `tag`, when it cannot be read.
bool ReadDataFile(IniFile& ini, const std::string& path, const char* tag);

// Fills `catalogue` from the data file at `path` through its `Load(IniFile&)`; a file that
// cannot be read empties it (and is logged). False then.
template <typename Catalogue>
bool LoadDataFile(Catalogue& catalogue, const std::string& path, const char* tag)
{
    IniFile ini;
    if (!ReadDataFile(ini, path, tag)) {
        catalogue.Clear();
        return false;
    }
    catalogue.Load(ini);
    return true;
}

// Whether `names` holds `name`, compared exactly.
bool ContainsName(const std::vector<std::string>& names, const std::string& name);

// `value` truncated toward zero, held into int32's range; NaN gives 0. A plain cast of a
// value outside the range is undefined, and files and data can supply such values.
int32_t TruncateToInt(double value);

// The trimmed, non-empty pieces of `text` cut at `separator`.
std::vector<std::string> SplitPieces(const std::string& text, char separator);
// The decimal number at the start of piece `index` (as atoi reads it, held into int's
// range); 0 when the piece is missing.
int PieceToInt(const std::vector<std::string>& pieces, size_t index);
// The first `count` numbers of "%d,%d,...": each may have blanks and a sign before its
// digits, and a ',' must follow each but the last. Reading stops at the first number that is
// not there; it and the ones after it are 0. Values beyond int's range stop at its ends.
std::vector<int> ScanInts(const std::string& text, size_t count);

// Reads a buffer from its read position and notes when a value lay partly or wholly past the
// end of the data (it then reads as zeros, as `Buffer` gives them).
class BoundedReader {
public:
    explicit BoundedReader(Buffer& buffer) : mBuffer(buffer) {}

    uint8_t Byte();
    bool Bool() { return Byte() != 0; }
    int32_t Int32();
    // A 16-bit length and the text; a text running past the end of the data is cut there.
    std::string String();
    // `count` bytes; the missing tail reads as zeros.
    std::vector<uint8_t> Bytes(int count);
    // Marks a block of `count` bytes that another reader takes from the buffer itself.
    void ExpectBytes(int count);

    // A count read from the data, made safe to allocate for: below 0 it is 0, and it never
    // exceeds the number of records of at least `minRecordBytes` bytes that could start in
    // the bytes left (so a record cut short still counts; its tail reads as zeros).
    int32_t Count(int minRecordBytes);
    // `count`, read from the data, when that many records of at least `minRecordBytes` bytes
    // each fit whole in the bytes left. A count below 0 or beyond that is none a writer
    // gives: the data is damaged from there on, the count reads as 0 and so does every value
    // after it, so that no damaged count makes room for more than the data holds.
    int32_t Held(int32_t count, int minRecordBytes);

    int BytesLeft() const;
    // Whether some value lay past the end of the data.
    bool RanShort() const { return mShort; }
    // Whether a count could not be held (see `Held`).
    bool Damaged() const { return mDamaged; }
    Buffer& Data() { return mBuffer; }

private:
    void Need(int bytes);

    Buffer& mBuffer;
    bool mShort = false;
    bool mDamaged = false;
};

} // namespace Mivo::meta
