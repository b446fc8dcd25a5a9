#pragma once
// Picture files: PNG, JPEG, GIF, TGA and JPEG 2000 in, PNG and JPEG out.
//
// The readers turn a file into one plain decoded picture, `ImageLib::Image` (width, height
// and 32-bit 0xAARRGGBB pixels, top row first), which their users copy into their own images.
// Every reader opens its file through the pack-file layer, so a picture comes from a mounted
// pack when it holds the name and from the disk otherwise; the writers write to the disk.
// `LoadImageByExtension` is the usual entry: it picks the reader from the name, tries every
// format for a name without extension, and merges an alpha companion file ("_name" or
// "name_") into the picture.
//
// Ownership: a returned picture belongs to the caller. A picture owns its pixel array and
// frees it with delete[]; a caller that lends pixels it does not own sets `mBits` back to
// null before the picture is destroyed.
// Threads: the readers may run on any thread at once; they share nothing but the JPEG 2000
// codec (guarded here) and `AlphaColor`.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Mivo::ImageLib {

// A decoded picture.
class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int mWidth = 0;
    int mHeight = 0;
    uint32_t* mBits = nullptr; // mWidth * mHeight words, row-major, 0xAARRGGBB
};

// The colour (0x00RRGGBB) of a picture made from an alpha companion alone; its alpha comes
// from the companion. The resource manager sets it around each of its image loads.
inline std::atomic<uint32_t> AlphaColor{0x00FFFFFF};

// The work and memory budget of one read, checked from the file's header before anything is
// decoded or allocated: pictures of more pixels (4096 x 4096; 64 MB of pixels), progressive
// JPEG files of more scans and JPEG 2000 files of more components are refused, each with one
// line on the standard error stream naming the file.
inline constexpr int64_t kMaxPixels = int64_t{1} << 24;
inline constexpr int kMaxJpegScans = 100;
inline constexpr int kMaxJpeg2000Components = 4; // grey, grey + alpha, RGB, RGBA

// Reads the picture named by `path`. An extension of ".tga", ".jpg", ".png", ".gif", ".j2k"
// or ".jp2" (any case) picks that reader, which is given the extension in lower case; a
// name without extension tries them in that order and keeps the first picture found; any
// other extension reads nothing. With `lookForAlpha`, "_" + name (after the last folder
// separator) or else name + "_" is read the same way, and its low byte becomes the
// picture's alpha when both have the same size; a companion found alone becomes the
// picture, coloured `AlphaColor`. Null when nothing was read.
std::unique_ptr<Image> LoadImageByExtension(std::string_view path, bool lookForAlpha);
// The same with the colour of a companion-only picture given for this call alone, so that
// loads on several threads do not share it.
std::unique_ptr<Image> LoadImageByExtension(std::string_view path, bool lookForAlpha, uint32_t alphaColor);

// The readers; each returns null when the file is missing, not of its format or cannot be
// decoded. GIF and JPEG data that ends early still give a picture (the rest is black or
// the decoder's fill).
std::unique_ptr<Image> ReadTgaImage(std::string_view path);  // 32-bit, top row first only
std::unique_ptr<Image> ReadJpegImage(std::string_view path); // always opaque
std::unique_ptr<Image> ReadPngImage(std::string_view path);
std::unique_ptr<Image> ReadGifImage(std::string_view path);  // the first frame
std::unique_ptr<Image> ReadJpeg2000Image(std::string_view path); // always opaque

// Write `image` to the disk file `path` (either separator, any case of existing folders):
// PNG as 8-bit RGBA, JPEG as baseline RGB at quality 80 without alpha. False when the file
// cannot be created or any write or the close fails; a partly written file stays.
bool WritePngImage(std::string_view path, const Image& image);
bool WriteJpegImage(std::string_view path, const Image& image);

// Makes the JPEG 2000 codec available to `ReadJpeg2000Image`, or releases it; without it
// every JPEG 2000 read returns null. The application loads it once at construction and frees
// it at shut-down. `LoadJpeg2000Codec` returns false when the build has no codec.
bool LoadJpeg2000Codec();
void FreeJpeg2000Codec();

} // namespace Mivo::ImageLib
