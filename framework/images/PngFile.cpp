// PNG files through libpng: reading through the pack-file layer, writing to the disk.
//
// libpng reports errors by long-jumping back to the setjmp of the call in progress. The
// functions that set that jump hold nothing with a destructor that the jump could skip:
// what needs freeing lives in their callers' frames.

#include "framework/images/ImageLibInternal.h"
#include "framework/resources/PakInterface.h"
#include "platform/FileSystem.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

namespace Mivo::ImageLib {
namespace {

// libpng's read function: the whole request or the error "Read Error".
void ReadPngData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<PakFileHandle*>(png_get_io_ptr(png));
    if (ReadPakFile(data, 1, length, file) != length)
        png_error(png, "Read Error");
}

// Every pixel comes out as the bytes B, G, R, A: palettes, grey and tRNS chunks are
// expanded, 16-bit samples reduced to 8 bits, and pictures without alpha get 0xFF.
void RequestArgbRows(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
}

bool DecodePng(std::string_view path, png_structp png, png_infop info, std::unique_ptr<Image>& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    if (!FitsPixelBudget(path, png_get_image_width(png, info), png_get_image_height(png, info)))
        return false;
    const int passes = png_set_interlace_handling(png);
    RequestArgbRows(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != png_size_t{width} * 4)
        return false;
    image = AllocateImage(width, height, false);
    if (!image)
        return false;
    // Interlaced files pass over every row once per pass, each pass adding its pixels.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(image->mBits + size_t(y) * width), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

bool EncodePng(png_structp png, png_infop info, std::FILE* file, const Image& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_color_8 bits{8, 8, 8, 8, 8};
    png_set_sBIT(png, info, &bits);
    png_set_bgr(png);
    png_set_IHDR(png, info, image.mWidth, image.mHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.mHeight; ++y) {
        // libpng only reads the row it is given.
        auto* row = const_cast<uint32_t*>(image.mBits + size_t(y) * size_t(image.mWidth));
        png_write_row(png, reinterpret_cast<png_bytep>(row));
    }
    png_write_end(png, info);
    return true;
}

} // namespace

std::unique_ptr<Image> ReadPngImage(std::string_view path)
{
    PakFilePtr file(OpenPakFile(path, "rb"));
    if (!file)
        return nullptr;
    // The version given is the one this program was built against, which libpng requires.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::unique_ptr<Image> image;
    bool decoded = false;
    if (info) {
        png_set_read_fn(png, file.get(), ReadPngData);
        decoded = DecodePng(path, png, info, image);
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    return decoded ? std::move(image) : nullptr;
}

bool WritePngImage(std::string_view path, const Image& image)
{
    if (!image.mBits)
        return false;
    std::FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info && EncodePng(png, info, file, image);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // A write error the library did not see (it ignores its flushes) shows in the stream.
    written = written && std::fflush(file) == 0 && !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

} // namespace Mivo::ImageLib
