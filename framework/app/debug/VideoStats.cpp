/*
 * Lays out already gathered display, sound and memory figures as the lines of one text, turning
 * byte counts into grouped kilobytes on the way.
 */
#include "framework/app/debug/VideoStats.h"

#include "framework/common/Strings.h"

namespace Mivo {

namespace {

// Divides before narrowing to int, so the kilobyte count, not the byte count, has to fit. Part
// kilobytes are dropped: 1536 bytes show as 1.
std::string Kilobytes(int64_t bytes)
{
    return WStringToString(GroupThousands(int(bytes / 1024)));
}

const char* SupportName(ThreeDSupport support)
{
    switch (support) {
    case ThreeDSupport::Supported: return "Supported";
    case ThreeDSupport::Recommended: return "Recommended";
    case ThreeDSupport::Unsupported: break;
    }
    // Also reached by a value outside the enumeration, so the caller gets a printable name in
    // every case.
    return "Unsupported";
}

} // namespace

std::string FormatVideoStats(const VideoStats& stats)
{
    // The order must match the indexes of formatImages and formatBytes, which the loop below reads
    // in step.
    static const char* const kFormatNames[4] = {"A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"};
    std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n", stats.is3D ? "On" : "Off",
                                    SupportName(stats.support));
    text += FormatString("Num Images: %d\r\n", stats.images);
    text += FormatString("Num Sounds: %d\r\n", stats.sounds);
    text += FormatString("Video Memory: %s/%s KB\r\n", Kilobytes(stats.videoMemoryTotal - stats.videoMemoryFree).c_str(),
                         Kilobytes(stats.videoMemoryTotal).c_str());
    text += FormatString("Texture Memory: %s KB\r\n", Kilobytes(stats.textureBytes).c_str());
    for (int i = 0; i < 4; ++i) {
        text += FormatString("%s: %d - %s KB\r\n", kFormatNames[i], stats.formatImages[i],
                             Kilobytes(stats.formatBytes[i]).c_str());
    }
    return text;
}

} // namespace Mivo
