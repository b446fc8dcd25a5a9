// JPEG files through libjpeg: reading through the pack-file layer with a source manager
// of our own, writing to the disk through the library's stdio destination.
//
// libjpeg reports errors through `JpegErrorExit`, which prints the library's message and
// long-jumps back to the call in progress. As with PNG, the functions that set the jump hold
// nothing with a destructor; buffers come from the library's pools, which it frees itself.

#include "framework/images/ImageLibInternal.h"
#include "framework/resources/PakInterface.h"
#include "platform/FileSystem.h"

#include <cstdio>
// libjpeg's headers expect <cstdio> before them.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <string>

namespace Mivo::ImageLib {
namespace {

constexpr size_t kInputBufferSize = 4096;
constexpr int kWriteQuality = 80;

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

jpeg_error_mgr* InstallErrorManager(JpegErrorManager& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    return &errors.manager;
}

// The standard file source, reading through the pack-file layer.
struct JpegPakSource {
    jpeg_source_mgr manager;
    PakFileHandle* file;
    JOCTET* buffer;
    bool startOfFile;
    bool atEnd; // the buffer holds the end-of-image marker that stands in for the missing rest
};

JpegPakSource* SourceOf(j_decompress_ptr info)
{
    return reinterpret_cast<JpegPakSource*>(info->src);
}

void JpegInitSource(j_decompress_ptr info)
{
    SourceOf(info)->startOfFile = true;
    SourceOf(info)->atEnd = false;
}

boolean JpegFillInputBuffer(j_decompress_ptr info)
{
    JpegPakSource* source = SourceOf(info);
    size_t count = ReadPakFile(source->buffer, 1, kInputBufferSize, source->file);
    if (count == 0) {
        if (source->startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // A file that ends early gets an end-of-image marker, so what was read is shown.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
        source->atEnd = true;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    source->startOfFile = false;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr info, long count)
{
    JpegPakSource* source = SourceOf(info);
    if (count <= 0)
        return;
    while (count > long(source->manager.bytes_in_buffer)) {
        count -= long(source->manager.bytes_in_buffer);
        JpegFillInputBuffer(info);
        // A skip past the end stops at the stand-in marker: refilled two bytes at a time, the
        // rest of a 64 KB length would cost a read call per two bytes and end there all the same.
        if (source->atEnd)
            return;
    }
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= size_t(count);
}

void JpegTermSource(j_decompress_ptr) {}

void SetJpegPakSource(j_decompress_ptr info, PakFileHandle* file)
{
    if (!info->src) {
        auto* source = static_cast<JpegPakSource*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegPakSource)));
        source->buffer = static_cast<JOCTET*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kInputBufferSize));
        info->src = &source->manager;
    }
    JpegPakSource* source = SourceOf(info);
    source->manager.init_source = JpegInitSource;
    source->manager.fill_input_buffer = JpegFillInputBuffer;
    source->manager.skip_input_data = JpegSkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegTermSource;
    source->manager.next_input_byte = nullptr;
    source->manager.bytes_in_buffer = 0;
    source->file = file;
}

// Scanline to pixels, one routine per kind of output, chosen once per picture.
using RowConverter = void (*)(const JSAMPLE* samples, uint32_t* row, JDIMENSION width);

void ConvertGreyRow(const JSAMPLE* samples, uint32_t* row, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        uint32_t g = samples[x];
        row[x] = 0xFF000000 | g << 16 | g << 8 | g;
    }
}

void ConvertRgbRow(const JSAMPLE* samples, uint32_t* row, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, samples += 3)
        row[x] = 0xFF000000 | uint32_t(samples[0]) << 16 | uint32_t(samples[1]) << 8 | samples[2];
}

// Four-colour files: ink amounts are stored inverted (0 full ink) by the tools that write
// an Adobe marker, plainly otherwise.
template <bool Inverted>
void ConvertCmykRow(const JSAMPLE* samples, uint32_t* row, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, samples += 4) {
        auto paper = [](uint32_t ink) { return Inverted ? ink : 255 - ink; };
        uint32_t k = paper(samples[3]);
        uint32_t r = paper(samples[0]) * k / 255, g = paper(samples[1]) * k / 255, b = paper(samples[2]) * k / 255;
        row[x] = 0xFF000000 | r << 16 | g << 8 | b;
    }
}

RowConverter ChooseConverter(const jpeg_decompress_struct& info)
{
    if (info.output_components == 1)
        return ConvertGreyRow;
    if (info.output_components == 3)
        return ConvertRgbRow;
    if (info.output_components == 4 && info.out_color_space == JCS_CMYK)
        return info.saw_Adobe_marker ? ConvertCmykRow<true> : ConvertCmykRow<false>;
    return nullptr;
}

// Stops a progressive file after `kMaxJpegScans` scans: each scan passes over the whole
// picture, and a file can repeat a scan of a few bytes thousands of times.
struct JpegScanLimit {
    jpeg_progress_mgr manager;
    std::string_view path;
    JpegErrorManager* errors;
};

void JpegProgressMonitor(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* limit = reinterpret_cast<JpegScanLimit*>(common->progress);
    if (info->input_scan_number <= kMaxJpegScans)
        return;
    ReportRefused(limit->path, "more than " + std::to_string(kMaxJpegScans) + " scans");
    std::longjmp(limit->errors->jump, 1);
}

// The library's own allocations for one picture are held to this; the whole-picture buffer
// of a progressive file within the pixel budget needs well under it.
constexpr long kMaxLibraryMemory = 256L << 20;

// The size and the component count are checked before the library allocates for them.
bool FitsBudget(std::string_view path, const jpeg_decompress_struct& info)
{
    if (!FitsPixelBudget(path, info.image_width, info.image_height))
        return false;
    if (info.num_components > 4) {
        ReportRefused(path, std::to_string(info.num_components) + " components");
        return false;
    }
    return true;
}

bool DecodeJpeg(std::string_view path, jpeg_decompress_struct& info, JpegErrorManager& errors, PakFileHandle* file,
                std::unique_ptr<Image>& image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    JpegScanLimit limit{{JpegProgressMonitor, 0, 0, 0, 0}, path, &errors};
    info.progress = &limit.manager;
    SetJpegPakSource(&info, file);
    jpeg_read_header(&info, TRUE);
    if (!FitsBudget(path, info))
        return false;
    jpeg_start_decompress(&info);
    RowConverter convert = ChooseConverter(info);
    image = AllocateImage(info.output_width, info.output_height, false);
    if (!convert || !image)
        return false;
    JSAMPARRAY samples = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        uint32_t* row = image->mBits + size_t(info.output_scanline) * info.output_width;
        if (jpeg_read_scanlines(&info, samples, 1) != 1)
            return false;
        convert(samples[0], row, info.output_width);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool EncodeJpeg(jpeg_compress_struct& info, JpegErrorManager& errors, std::FILE* file, const Image& image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    info.image_width = JDIMENSION(image.mWidth);
    info.image_height = JDIMENSION(image.mHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.optimize_coding = TRUE;
    jpeg_set_quality(&info, kWriteQuality, TRUE);
    jpeg_stdio_dest(&info, file);
    jpeg_start_compress(&info, TRUE);
    JSAMPARRAY samples = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.image_width * 3, 1);
    for (int y = 0; y < image.mHeight; ++y) {
        const uint32_t* pixel = image.mBits + size_t(y) * size_t(image.mWidth);
        JSAMPLE* out = samples[0];
        for (int x = 0; x < image.mWidth; ++x, out += 3) {
            out[0] = JSAMPLE(pixel[x] >> 16);
            out[1] = JSAMPLE(pixel[x] >> 8);
            out[2] = JSAMPLE(pixel[x]);
        }
        jpeg_write_scanlines(&info, samples, 1);
    }
    // Flushes the destination and reports a failed write as an error.
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

std::unique_ptr<Image> ReadJpegImage(std::string_view path)
{
    PakFilePtr file(OpenPakFile(path, "rb"));
    if (!file)
        return nullptr;
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    info.err = InstallErrorManager(errors);
    std::unique_ptr<Image> image;
    bool decoded = DecodeJpeg(path, info, errors, file.get(), image);
    jpeg_destroy_decompress(&info);
    return decoded ? std::move(image) : nullptr;
}

bool WriteJpegImage(std::string_view path, const Image& image)
{
    if (!image.mBits || image.mWidth <= 0 || image.mHeight <= 0)
        return false;
    std::FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    JpegErrorManager errors;
    info.err = InstallErrorManager(errors);
    bool written = EncodeJpeg(info, errors, file, image);
    jpeg_destroy_compress(&info);
    written = written && !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

} // namespace Mivo::ImageLib
