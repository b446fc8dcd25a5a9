#pragma once
// The text of the "Video Stats" box (the F8 debug key): display mode, 3D support, image
// and sound counts, video and texture memory. The application gathers the figures; this
// only lays them out.
//
// Threads: any.

#include <cstdint>
#include <string>

namespace Mivo {

enum class ThreeDSupport { Unsupported, Supported, Recommended };

struct VideoStats {
    bool is3D = false;
    ThreeDSupport support = ThreeDSupport::Unsupported; // from the start-up 3D test
    int images = 0;
    int sounds = 0;
    int64_t videoMemoryTotal = 0; // bytes; 0 and 0 without a display
    int64_t videoMemoryFree = 0;
    int64_t textureBytes = 0; // of every image
    // Per texture format A8R8G8B8, A4R4G4B4, R5G6B5, Palette8: images and their bytes.
    int formatImages[4] = {};
    int64_t formatBytes[4] = {};
};

// Lines ending in "\r\n", with an empty line after the first; kilobytes are grouped by
// thousands.
std::string FormatVideoStats(const VideoStats& stats);

} // namespace Mivo
