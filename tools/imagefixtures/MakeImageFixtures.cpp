// Writes the small picture files that the picture-reader tests and fuzz seeds use:
//   mivo-image-fixtures <folder>
// Every picture is drawn here from a formula, so the files can be made again at any time.
// PNG and JPEG files go through libpng and libjpeg; GIF, TGA and JPEG 2000 bytes are put
// together by hand (the JPEG 2000 files hold no coded coefficients, so each component
// decodes to the middle of its range).

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
std::string gFolder;

void Save(const std::string& name, const Bytes& bytes)
{
    std::string path = gFolder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void PutWord(Bytes& out, unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void PutBig16(Bytes& out, unsigned v) { out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void PutBig32(Bytes& out, uint32_t v)
{
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// ---- PNG -------------------------------------------------------------------------------

struct PngSpec {
    int width, height, bitDepth, colourType;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes transparency; // tRNS alpha per palette entry
    // The bytes of one row, as libpng takes them for this bit depth and colour type.
    std::function<Bytes(int y)> row;
};

void WritePng(const std::string& name, const PngSpec& spec)
{
    std::string path = gFolder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!file || !info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<Bytes> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < spec.height; ++y)
        rows.push_back(spec.row(y));
    for (Bytes& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// An 8-bit RGB or RGBA PNG from a 0xAARRGGBB function.
void WriteRgbPng(const std::string& name, int width, int height, bool alpha, bool interlaced,
                 const std::function<uint32_t(int, int)>& pixel)
{
    PngSpec spec{width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, interlaced, {}, {}, {}};
    spec.row = [&](int y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixel(x, y);
            row.insert(row.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
            if (alpha)
                row.push_back(uint8_t(p >> 24));
        }
        return row;
    };
    WritePng(name, spec);
}

void WriteGreyPng(const std::string& name, int width, int height, const std::function<uint8_t(int, int)>& grey)
{
    PngSpec spec{width, height, 8, PNG_COLOR_TYPE_GRAY, false, {}, {}, {}};
    spec.row = [&](int y) {
        Bytes row;
        for (int x = 0; x < width; ++x)
            row.push_back(grey(x, y));
        return row;
    };
    WritePng(name, spec);
}

// ---- JPEG ------------------------------------------------------------------------------

// `components` 1 (grey), 3 (RGB) or 4 (CMYK, stored inverted as Adobe's tools do).
void WriteJpeg(const std::string& name, int width, int height, int components,
               const std::function<Bytes(int, int)>& pixel)
{
    std::string path = gFolder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::exit(1);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            Bytes p = pixel(x, y);
            row.insert(row.end(), p.begin(), p.end());
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// ---- GIF -------------------------------------------------------------------------------

// LZW as GIF decoders read it: codes least significant bit first in sub-blocks of up to
// 255 bytes, the code size following the decoder's table (which runs one entry behind the
// encoder's).
class GifLzwWriter {
public:
    explicit GifLzwWriter(int minimumCodeSize)
        : mMinimum(minimumCodeSize), mClear(1 << minimumCodeSize), mSize(minimumCodeSize + 1)
    {
    }

    Bytes Encode(const Bytes& indexes)
    {
        Clear();
        int w = indexes[0];
        for (size_t i = 1; i < indexes.size(); ++i) {
            auto found = mTable.find({w, indexes[i]});
            if (found != mTable.end()) {
                w = found->second;
                continue;
            }
            Emit(w);
            if (mEncoderNext < 4000)
                mTable[{w, indexes[i]}] = mEncoderNext++;
            else
                Clear();
            w = indexes[i];
        }
        Emit(w);
        Write(mClear + 1);
        if (mBitCount > 0)
            mData.push_back(uint8_t(mBits));
        Bytes out{uint8_t(mMinimum)};
        for (size_t at = 0; at < mData.size(); at += 255) {
            size_t n = std::min<size_t>(255, mData.size() - at);
            out.push_back(uint8_t(n));
            out.insert(out.end(), mData.begin() + long(at), mData.begin() + long(at + n));
        }
        out.push_back(0);
        return out;
    }

private:
    void Clear()
    {
        Write(mClear);
        mTable.clear();
        mSize = mMinimum + 1;
        mDecoderNext = mEncoderNext = mClear + 2;
        mFirstAfterClear = true;
    }
    void Emit(int code)
    {
        Write(code);
        if (!mFirstAfterClear && ++mDecoderNext == 1 << mSize && mDecoderNext < 4096)
            ++mSize;
        mFirstAfterClear = false;
    }
    void Write(int code)
    {
        mBits |= uint32_t(code) << mBitCount;
        mBitCount += mSize;
        while (mBitCount >= 8) {
            mData.push_back(uint8_t(mBits));
            mBits >>= 8;
            mBitCount -= 8;
        }
    }

    int mMinimum, mClear;
    int mSize, mDecoderNext = 0, mEncoderNext = 0;
    bool mFirstAfterClear = true;
    std::map<std::pair<int, int>, int> mTable;
    Bytes mData;
    uint32_t mBits = 0;
    int mBitCount = 0;
};

struct GifFrame {
    int width, height;
    Bytes indexes; // in display order, top row first
    bool interlaced = false;
    int transparent = -1;
};

// Rows in the order an interlaced image stores them.
Bytes InterlaceRows(const GifFrame& frame)
{
    Bytes out;
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < frame.height; y += step[pass])
            out.insert(out.end(), frame.indexes.begin() + y * frame.width, frame.indexes.begin() + (y + 1) * frame.width);
    return out;
}

// A GIF89a with a global table of 2^bits colours and one image per frame.
void WriteGif(const std::string& name, int screenWidth, int screenHeight, int bits, const std::vector<uint32_t>& colours,
              const std::vector<GifFrame>& frames)
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, unsigned(screenWidth));
    PutWord(out, unsigned(screenHeight));
    out.insert(out.end(), {uint8_t(0x80 | (bits - 1)), 0, 0});
    for (int i = 0; i < 1 << bits; ++i) {
        uint32_t c = i < int(colours.size()) ? colours[size_t(i)] : 0;
        out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    // A comment of 13 bytes: its length byte is a carriage return, which binary reads keep.
    const std::string text = "made for mivo";
    out.insert(out.end(), {'!', 0xFE, uint8_t(text.size())});
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    for (const GifFrame& frame : frames) {
        if (frame.transparent >= 0)
            out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 10, 0, uint8_t(frame.transparent), 0});
        out.push_back(0x2C);
        PutWord(out, 1);
        PutWord(out, 1);
        PutWord(out, unsigned(frame.width));
        PutWord(out, unsigned(frame.height));
        out.push_back(frame.interlaced ? 0x40 : 0);
        Bytes data = GifLzwWriter(std::max(bits, 2)).Encode(frame.interlaced ? InterlaceRows(frame) : frame.indexes);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    Save(name, out);
}

// ---- JPEG 2000 -------------------------------------------------------------------------

// A codestream whose single tile has one resolution and no coded data: every sample of a
// component of `precision` bits decodes to 2^(precision - 1).
Bytes J2kCodestream(int width, int height, const std::vector<int>& precisions)
{
    const unsigned components = unsigned(precisions.size());
    Bytes out{0xFF, 0x4F, 0xFF, 0x51};
    PutBig16(out, 38 + 3 * components);
    PutBig16(out, 0);
    for (uint32_t v : {uint32_t(width), uint32_t(height), 0u, 0u, uint32_t(width), uint32_t(height), 0u, 0u})
        PutBig32(out, v);
    PutBig16(out, components);
    for (int p : precisions)
        out.insert(out.end(), {uint8_t(p - 1), 1, 1});
    // One layer, no decomposition, 64 x 64 code blocks, reversible filter; no quantisation.
    out.insert(out.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1});
    out.insert(out.end(), {0xFF, 0x5C, 0, 4, 0x40, 0x48});
    out.insert(out.end(), {0xFF, 0x90, 0, 10, 0, 0});
    PutBig32(out, 12 + 2 + components);
    out.insert(out.end(), {0, 1, 0xFF, 0x93});
    out.insert(out.end(), components, 0); // one empty packet per component
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

void PutBox(Bytes& out, const char* type, const Bytes& content)
{
    PutBig32(out, uint32_t(8 + content.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
}

// The codestream of an 8-bit picture wrapped in a JP2 file.
Bytes Jp2File(int width, int height, int components, uint32_t colourSpace)
{
    Bytes out;
    PutBox(out, "jP  ", {0x0D, 0x0A, 0x87, 0x0A});
    PutBox(out, "ftyp", {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '});
    Bytes header, ihdr, colr{1, 0, 0};
    PutBig32(ihdr, uint32_t(height));
    PutBig32(ihdr, uint32_t(width));
    PutBig16(ihdr, unsigned(components));
    ihdr.insert(ihdr.end(), {7, 7, 0, 0});
    PutBig32(colr, colourSpace);
    PutBox(header, "ihdr", ihdr);
    PutBox(header, "colr", colr);
    PutBox(out, "jp2h", header);
    PutBox(out, "jp2c", J2kCodestream(width, height, std::vector<int>(size_t(components), 8)));
    return out;
}

// ---- TGA -------------------------------------------------------------------------------

Bytes Tga(int width, int height, int descriptor, const std::string& id, const std::vector<uint32_t>& pixels)
{
    Bytes out{uint8_t(id.size()), 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutWord(out, unsigned(width));
    PutWord(out, unsigned(height));
    out.insert(out.end(), {32, uint8_t(descriptor)});
    out.insert(out.end(), id.begin(), id.end());
    for (uint32_t p : pixels)
        out.insert(out.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
    return out;
}

// ---- the fixture set -------------------------------------------------------------------

// Indexes 0..15 from a small linear congruential sequence: little to compress, so the LZW
// table fills and is cleared.
Bytes NoiseIndexes(int count)
{
    Bytes out;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245 + 12345;
        out.push_back(uint8_t((seed >> 16) & 15));
    }
    return out;
}

const std::vector<uint32_t> kGifColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                            0xFFFFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080,
                                            0x008080, 0x808080, 0xC0C0C0};

void WriteGifs()
{
    // Interlaced, with index 3 transparent; the same picture as a PNG to compare against.
    GifFrame interlaced{5, 10, {}, true, 3};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            interlaced.indexes.push_back(uint8_t((x + y) % 4));
    WriteGif("interlaced.gif", 5, 10, 2, kGifColours, {interlaced});
    WriteRgbPng("interlaced-expected.png", 5, 10, true, false, [](int x, int y) {
        int i = (x + y) % 4;
        return i == 3 ? 0u : 0xFF000000 | kGifColours[size_t(i)];
    });

    // Two frames on a larger screen: the first (4 x 3, runs of one colour) is the picture.
    GifFrame first{4, 3, Bytes(12, 1)}, second{6, 6, Bytes(36, 2)};
    WriteGif("twoframes.gif", 10, 10, 2, kGifColours, {first, second});

    // 120 x 120 noise: codes grow to 12 bits and the table is cleared on the way.
    GifFrame noise{120, 120, NoiseIndexes(14400)};
    WriteGif("noise.gif", 120, 120, 4, kGifColours, {noise});
    WriteRgbPng("noise-expected.png", 120, 120, false, false, [&](int x, int y) {
        return 0xFF000000 | kGifColours[noise.indexes[size_t(y * 120 + x)]];
    });
}

void WritePngs()
{
    // Soft alpha: red rises to the right, green downwards, alpha along both.
    WriteRgbPng("soft.png", 4, 4, true, false, [](int x, int y) {
        return uint32_t(x * 64 + y * 16) << 24 | uint32_t(x * 60) << 16 | uint32_t(y * 60) << 8 | 200u;
    });
    // Four palette colours in 4-bit indexes; entry 0 transparent, entry 1 half transparent.
    PngSpec palette{8, 2, 4, PNG_COLOR_TYPE_PALETTE, false,
                    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, {0, 128}, {}};
    palette.row = [](int) { return Bytes{0x01, 0x23, 0x01, 0x23}; };
    WritePng("palette.png", palette);
    // 16 bits per sample; the readers keep the high bytes 0x12, 0xAB, 0xFF.
    PngSpec deep{4, 1, 16, PNG_COLOR_TYPE_RGB, false, {}, {}, {}};
    deep.row = [](int) {
        Bytes row;
        for (int x = 0; x < 4; ++x)
            row.insert(row.end(), {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF});
        return row;
    };
    WritePng("deep.png", deep);
    auto gradient = [](int x, int y) { return 0xFF000000 | uint32_t(x * 28) << 16 | uint32_t(y * 28) << 8 | uint32_t(x + y) * 14; };
    WriteRgbPng("interlaced.png", 9, 9, false, true, gradient);
    WriteRgbPng("gradient.png", 9, 9, false, false, gradient);
}

// Flat colours, so that the lossy JPEG pixels stay close to the drawn ones.
void WriteJpegs()
{
    WriteJpeg("opaque.jpg", 16, 16, 3, [](int x, int) { return x < 8 ? Bytes{255, 0, 0} : Bytes{0, 0, 255}; });
    WriteJpeg("grey.jpg", 16, 16, 1, [](int, int y) { return Bytes{uint8_t(y < 8 ? 0x60 : 0xC0)}; });
    WriteJpeg("cmyk.jpg", 8, 8, 4, [](int, int) { return Bytes{255, 0, 0, 255}; }); // red, inverted inks
    auto green = [](int, int) { return Bytes{0, 200, 0}; };
    // "ball" is asked for without extension and finds "_ball.png" as its alpha.
    WriteJpeg("ball.jpg", 8, 8, 3, green);
    WriteGreyPng("_ball.png", 8, 8, [](int x, int y) { return uint8_t(x * 32 + y); });
    WriteJpeg("wrongsize.jpg", 8, 8, 3, green);
    WriteGreyPng("_wrongsize.png", 4, 4, [](int, int) { return uint8_t(7); });
    // A companion without a picture, and one of the "name_" form.
    WriteGreyPng("_lonely.png", 3, 2, [](int x, int) { return uint8_t(x * 100); });
    WriteJpeg("tail.jpg", 4, 4, 3, green);
    WriteGif("tail_.gif", 4, 4, 2, {0x000000, 0x404040, 0x808080, 0xFFFFFF}, {GifFrame{4, 4, Bytes(16, 2)}});
}

void WriteOthers()
{
    Save("picture.tga", Tga(3, 2, 0x28, "mivo!", {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x12345678, 0xFFFFFFFF, 0x01020304}));
    Save("colour.j2k", J2kCodestream(8, 4, {8, 4, 1}));
    Save("grey.jp2", Jp2File(6, 5, 1, 17));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mivo-image-fixtures <folder>\n");
        return 2;
    }
    gFolder = argv[1];
    WriteGifs();
    WritePngs();
    WriteJpegs();
    WriteOthers();
    return 0;
}
