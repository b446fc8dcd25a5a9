/*
 * Computes picture size, component count and tile count from a few big-endian fields at calculated
 * offsets, without decoding anything. A bare codestream is parsed at offset 0; a JP2 file is
 * walked box by box until its codestream box, whose content goes to the same parser. Palette sizes
 * met on the way can raise the component count, so a header box counts only if it comes before the
 * codestream. A failed read turns into nullopt and ends the parse.
 */
#include "platform/openjpeg/J2kHeader.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Reads big-endian fields at absolute offsets of a stream.
class FieldReader {
public:
    explicit FieldReader(J2kStream& stream) : mStream(stream), mSize(stream.Size()) {}
    // Runs on every return path, so the stream is rewound after a refused header too.
    ~FieldReader() { mStream.Seek(0); }

    uint64_t Size() const { return mSize; }

    bool Bytes(uint64_t offset, uint8_t* out, size_t count)
    {
        // The count is compared with the bytes left, because offset + count could wrap around.
        return offset <= mSize && count <= mSize - offset && mStream.Seek(offset) &&
               mStream.Read(out, count) == count;
    }
    // At most 8 bytes, the size of the buffer. Bytes 00 00 01 02 give 258.
    std::optional<uint64_t> Number(uint64_t offset, size_t count)
    {
        std::array<uint8_t, 8> bytes{};
        if (!Bytes(offset, bytes.data(), count))
            return std::nullopt;
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i)
            value = value << 8 | bytes[i];
        return value;
    }

private:
    J2kStream& mStream;
    uint64_t mSize;
};

uint64_t CeilDivide(uint64_t a, uint64_t b)
{
    return (a + b - 1) / b;
}

// The SOC marker, then the SIZ segment: Lsiz, Rsiz, the picture and tile grid (eight 32-bit
// fields) and Csiz.
std::optional<J2kHeader> ReadCodestream(FieldReader& reader, uint64_t start)
{
    constexpr size_t kFields = 8;
    // An empty optional compares unequal to the number, so a failed read is refused here too.
    if (reader.Number(start, 4) != 0xFF4FFF51u)
        return std::nullopt;
    std::array<uint32_t, kFields> field{};
    for (size_t i = 0; i < kFields; ++i) {
        // The fields start 8 bytes in: 4 for the two markers, 2 for Lsiz and 2 for Rsiz.
        std::optional<uint64_t> value = reader.Number(start + 8 + 4 * i, 4);
        if (!value)
            return std::nullopt;
        field[i] = uint32_t(*value);
    }
    const auto [x1, y1, x0, y0, tileWidth, tileHeight, tileX0, tileY0] = field;
    std::optional<uint64_t> components = reader.Number(start + 8 + 4 * kFields, 2);
    // These checks keep the unsigned subtractions below from wrapping and the tile divisions from
    // dividing by zero.
    if (!components || *components == 0 || x1 <= x0 || y1 <= y0 || tileWidth == 0 || tileHeight == 0 ||
        tileX0 > x0 || tileY0 > y0)
        return std::nullopt;
    J2kHeader header;
    header.width = x1 - x0;
    header.height = y1 - y0;
    header.components = uint32_t(*components);
    // Widened to 64 bits so the product fits. A 1000 x 600 area with 256 x 256 tiles from origin 0
    // has 4 * 3 = 12 tiles.
    header.tiles = CeilDivide(uint64_t(x1) - tileX0, tileWidth) * CeilDivide(uint64_t(y1) - tileY0, tileHeight);
    return header;
}

struct Box {
    uint32_t type = 0;
    uint64_t content = 0; // offset of the content
    uint64_t end = 0;     // one past the box
};

constexpr uint32_t BoxType(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint8_t(name[3]);
}

// The box at `offset` inside a parent ending at `limit`: a 32-bit length (0 = to the end, 1 =
// a 64-bit length follows) and a type.
std::optional<Box> ReadBox(FieldReader& reader, uint64_t offset, uint64_t limit)
{
    std::optional<uint64_t> length = reader.Number(offset, 4), type = reader.Number(offset + 4, 4);
    if (!length || !type)
        return std::nullopt;
    Box box{uint32_t(*type), offset + 8, limit};
    if (*length == 1) {
        std::optional<uint64_t> wide = reader.Number(offset + 8, 8);
        if (!wide || *wide < 16)
            return std::nullopt;
        box.content = offset + 16;
        box.end = offset + *wide;
    } else if (*length != 0) {
        if (*length < 8)
            return std::nullopt;
        box.end = offset + *length;
    }
    // A 64-bit length that wraps the sum lands below the content and is refused. An accepted box
    // ends at least 8 bytes past its start, so the loops over boxes always advance.
    if (box.end > limit || box.end < box.content)
        return std::nullopt;
    return box;
}

// The most components a palette in the header box can give the decoded picture: its
// columns, or the channels its component mapping names.
std::optional<uint32_t> PaletteComponents(FieldReader& reader, const Box& header)
{
    uint32_t most = 0;
    for (uint64_t offset = header.content; offset < header.end;) {
        std::optional<Box> box = ReadBox(reader, offset, header.end);
        if (!box)
            return std::nullopt;
        if (box->type == BoxType("pclr")) {
            std::optional<uint64_t> columns = reader.Number(box->content + 2, 1);
            if (!columns)
                return std::nullopt;
            most = std::max(most, uint32_t(*columns));
        } else if (box->type == BoxType("cmap")) {
            // A mapping entry takes 4 bytes, so 12 bytes of content name 3 channels. The cap comes
            // before the narrowing to 32 bits.
            most = std::max(most, uint32_t(std::min<uint64_t>((box->end - box->content) / 4, UINT32_MAX)));
        }
        offset = box->end;
    }
    return most;
}

std::optional<J2kHeader> ReadJp2(FieldReader& reader)
{
    uint32_t paletteComponents = 0;
    for (uint64_t offset = 0; offset < reader.Size();) {
        std::optional<Box> box = ReadBox(reader, offset, reader.Size());
        if (!box)
            return std::nullopt;
        if (box->type == BoxType("jp2h")) {
            std::optional<uint32_t> components = PaletteComponents(reader, *box);
            if (!components)
                return std::nullopt;
            paletteComponents = std::max(paletteComponents, *components);
        } else if (box->type == BoxType("jp2c")) {
            std::optional<J2kHeader> header = ReadCodestream(reader, box->content);
            // The larger count wins: one component of palette indices with a 3-column palette is
            // reported as 3.
            if (header)
                header->components = std::max(header->components, paletteComponents);
            return header;
        }
        offset = box->end;
    }
    return std::nullopt;
}

} // namespace

std::optional<J2kHeader> ReadJ2kHeader(J2kStream& stream, bool jp2)
{
    FieldReader reader(stream);
    return jp2 ? ReadJp2(reader) : ReadCodestream(reader, 0);
}

} // namespace platform
