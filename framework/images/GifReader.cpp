// GIF files (87a and 89a): the first image of the file, with its own size, its local or the
// global colour table and the transparent index of a graphic control block before it.
//
// Decoding stops quietly where the data ends or goes wrong, so a cut-off file still gives
// the rows that arrived; pixels that no data reached stay 0 (transparent black).

#include "framework/images/ImageLibInternal.h"
#include "framework/resources/PakInterface.h"

#include <array>
#include <cstring>

namespace Mivo::ImageLib {
namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxMinimumCodeSize = 11; // leaves room for the clear and end codes in 12 bits
constexpr int kExtension = 0x21;
constexpr int kImage = 0x2C;
constexpr int kTrailer = 0x3B;
constexpr int kGraphicControl = 0xF9;

using SubBlock = std::array<uint8_t, 256>;

// One byte, -1 at the end. Not GetcPakFile: that one drops carriage returns of pack
// entries, which are text reads.
int ReadByte(PakFileHandle* file)
{
    uint8_t byte = 0;
    return ReadPakFile(&byte, 1, 1, file) == 1 ? byte : -1;
}

// Reads one data sub-block into `buffer`; its length, 0 for the terminator or the end of the
// file.
int ReadGifSubBlock(PakFileHandle* file, SubBlock& buffer)
{
    int length = ReadByte(file);
    if (length <= 0)
        return 0;
    return static_cast<int>(ReadPakFile(buffer.data(), 1, size_t(length), file));
}

int ReadWord(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

struct ColourTable {
    std::array<uint32_t, 256> colours{};
    int count = 0;
};

// A table of 2^((flags & 7) + 1) entries; false when the file ends inside it.
bool ReadColourTable(PakFileHandle* file, int flags, ColourTable& table)
{
    std::array<uint8_t, 256 * 3> rgb{};
    table.count = 2 << (flags & 7);
    if (ReadPakFile(rgb.data(), 3, size_t(table.count), file) != size_t(table.count))
        return false;
    for (int i = 0; i < table.count; ++i)
        table.colours[i] = 0xFF000000 | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return true;
}

// Skips an extension's sub-blocks, taking the transparent index from a graphic control
// block; an earlier index stays when the block does not set one.
void ReadExtension(PakFileHandle* file, int& transparent)
{
    SubBlock block;
    int label = ReadByte(file);
    bool first = true;
    for (int length; (length = ReadGifSubBlock(file, block)) > 0; first = false) {
        if (first && label == kGraphicControl && length >= 4 && (block[0] & 1))
            transparent = block[3];
    }
}

// Where decoded pixels go: rows from the left, top to bottom, or in the four passes of an
// interlaced image. Writes stop at the last row.
class PixelCursor {
public:
    PixelCursor(Image& image, bool interlaced) : mImage(image), mInterlaced(interlaced) {}

    bool Done() const { return mY >= mImage.mHeight; }

    void Put(uint32_t colour)
    {
        mImage.mBits[size_t(mY) * size_t(mImage.mWidth) + size_t(mX)] = colour;
        if (++mX < mImage.mWidth)
            return;
        mX = 0;
        if (!mInterlaced) {
            ++mY;
            return;
        }
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        mY += kStep[mPass];
        // A pass whose first row lies beyond the image is skipped.
        while (mY >= mImage.mHeight && ++mPass < 4)
            mY = kStart[mPass];
    }

private:
    Image& mImage;
    bool mInterlaced;
    int mX = 0;
    int mY = 0;
    int mPass = 0;
};

// LZW codes, least significant bit first, across the image's data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(PakFileHandle* file) : mFile(file) {}

    // The next code of `size` bits; -1 when the data ends first.
    int Next(int size)
    {
        while (mBitCount < size) {
            if (mPosition == mLength) {
                mLength = ReadGifSubBlock(mFile, mBlock);
                mPosition = 0;
                if (mLength == 0)
                    return -1;
            }
            mBits |= uint32_t(mBlock[mPosition++]) << mBitCount;
            mBitCount += 8;
        }
        int code = int(mBits & ((1u << size) - 1));
        mBits >>= size;
        mBitCount -= size;
        return code;
    }

private:
    PakFileHandle* mFile;
    SubBlock mBlock{};
    int mLength = 0;
    int mPosition = 0;
    uint32_t mBits = 0;
    int mBitCount = 0;
};

// Decodes the image's LZW data into `cursor`. False when an index lies outside the colour
// table; the end of the data, an end code or a broken code stop decoding with true.
class LzwDecoder {
public:
    LzwDecoder(int minimumCodeSize, const ColourTable& table, int transparent)
        : mMinimum(minimumCodeSize), mClear(1 << minimumCodeSize), mTable(table), mTransparent(transparent)
    {
        for (int i = 0; i < mClear; ++i)
            mSuffix[i] = uint8_t(i);
    }

    bool Decode(CodeReader& codes, PixelCursor& cursor)
    {
        Reset();
        int previous = -1;
        uint8_t first = 0;
        while (!cursor.Done()) {
            int code = codes.Next(mSize);
            if (code < 0 || code == mClear + 1)
                return true;
            if (code == mClear) {
                Reset();
                previous = -1;
                continue;
            }
            // A full table is not continued; only a clear code could follow.
            if (code > mNext || mNext == kMaxCodes || (previous < 0 && code >= mClear))
                return true;
            const int in = code;
            int depth = 0;
            if (code == mNext) {
                mStack[depth++] = first;
                code = previous;
            }
            while (code >= mClear) {
                mStack[depth++] = mSuffix[code];
                code = mPrefix[code];
            }
            first = uint8_t(code);
            mStack[depth++] = first;
            if (previous >= 0)
                AddCode(previous, first);
            previous = in;
            while (depth > 0 && !cursor.Done()) {
                if (!Emit(mStack[--depth], cursor))
                    return false;
            }
        }
        return true;
    }

private:
    void Reset()
    {
        mSize = mMinimum + 1;
        mNext = mClear + 2;
    }

    void AddCode(int prefix, uint8_t suffix)
    {
        mPrefix[mNext] = uint16_t(prefix);
        mSuffix[mNext] = suffix;
        if (++mNext == 1 << mSize && mNext < kMaxCodes)
            ++mSize;
    }

    bool Emit(int index, PixelCursor& cursor)
    {
        if (index == mTransparent) {
            cursor.Put(0);
            return true;
        }
        if (index >= mTable.count)
            return false;
        cursor.Put(mTable.colours[index]);
        return true;
    }

    int mMinimum;
    int mClear;
    int mSize = 0;
    int mNext = 0;
    const ColourTable& mTable;
    int mTransparent;
    std::array<uint16_t, kMaxCodes> mPrefix{};
    std::array<uint8_t, kMaxCodes> mSuffix{};
    std::array<uint8_t, kMaxCodes + 1> mStack{};
};

std::unique_ptr<Image> ReadImage(std::string_view path, PakFileHandle* file, const ColourTable& global,
                                 int transparent)
{
    std::array<uint8_t, 9> descriptor{};
    if (ReadPakFile(descriptor.data(), descriptor.size(), 1, file) != 1)
        return nullptr;
    const int flags = descriptor[8];
    ColourTable local;
    if ((flags & 0x80) && !ReadColourTable(file, flags, local))
        return nullptr;
    const ColourTable& table = (flags & 0x80) ? local : global;
    const int minimumCodeSize = ReadByte(file);
    if (minimumCodeSize < 0 || minimumCodeSize > kMaxMinimumCodeSize)
        return nullptr;
    const int width = ReadWord(&descriptor[4]), height = ReadWord(&descriptor[6]);
    if (!FitsPixelBudget(path, width, height))
        return nullptr;
    auto image = AllocateImage(width, height, true);
    if (!image)
        return nullptr;
    PixelCursor cursor(*image, (flags & 0x40) != 0);
    CodeReader codes(file);
    auto decoder = std::make_unique<LzwDecoder>(minimumCodeSize, table, transparent);
    return decoder->Decode(codes, cursor) ? std::move(image) : nullptr;
}

// Without any colour table every index is black.
ColourTable BlackTable()
{
    ColourTable table;
    table.colours.fill(0xFF000000);
    table.count = 256;
    return table;
}

} // namespace

std::unique_ptr<Image> ReadGifImage(std::string_view path)
{
    PakFilePtr file(OpenPakFile(path, "rb"));
    std::array<uint8_t, 13> header{};
    if (!file || ReadPakFile(header.data(), header.size(), 1, file.get()) != 1)
        return nullptr;
    if (std::memcmp(header.data(), "GIF87", 5) != 0 && std::memcmp(header.data(), "GIF89", 5) != 0)
        return nullptr;
    const int flags = header[10];
    ColourTable global = BlackTable();
    if ((flags & 0x80) && !ReadColourTable(file.get(), flags, global))
        return nullptr;

    int transparent = -1;
    for (;;) {
        int c = ReadByte(file.get());
        if (c < 0 || c == kTrailer)
            return nullptr;
        if (c == kExtension)
            ReadExtension(file.get(), transparent);
        else if (c == kImage)
            return ReadImage(path, file.get(), global, transparent);
    }
}

} // namespace Mivo::ImageLib
