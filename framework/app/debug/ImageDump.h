#pragma once
// The image dump (Shift+F11): a page "imagelist.html" in user data folder + "_dump" that
// lists every memory image with the bytes each of its forms takes, largest first, beside a
// 64 x 64 JPEG thumbnail "thumb%04d.jpg" linked to the full picture "img%04d.png". The
// folder is replaced on every dump.
//
// Threads: main thread; the caller holds the image lock while the images are listed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Mivo {

class MemoryImage;

// What one image takes in memory, in bytes, per form; `pixels` below is width x height.
struct ImageDumpRow {
    int64_t bits = 0;        // pixels x 4 with 32-bit pixels
    int64_t palettized = 0;  // pixels + 1024 with a palette
    int64_t surface = 0;     // pixels x 4 with a display surface
    int64_t texture = 0;     // the 3D layer's texture bytes
    int textureFormat = 0;   // 1 A8R8G8B8, 2 A4R4G4B4, 4 R5G6B5, 8 Palette8
    int64_t nativeAlpha = 0; // 1024 beside a palette, else pixels x 4
    int64_t rlAlpha = 0;     // pixels
    int64_t rlAdditive = 0;  // pixels

    int64_t Total() const { return bits + palettized + surface + texture + nativeAlpha + rlAlpha + rlAdditive; }
};

// The memory forms of `image`; the surface and texture columns stay 0.
ImageDumpRow MeasureImage(const MemoryImage& image);

// Fills in the surface and texture columns, which only the display knows.
using DisplayBytes = std::function<void(const MemoryImage& image, ImageDumpRow& row)>;

// Writes the dump of `images` (in the order of the application's image set) to user data
// folder + "_dump", which is deleted first. Every image gets a row; an image of zero size,
// or one whose pixels cannot be read, gets no picture files. Write failures are not reported.
void DumpImages(const std::vector<MemoryImage*>& images, const DisplayBytes& displayBytes = nullptr);

} // namespace Mivo
