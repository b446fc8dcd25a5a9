#pragma once
// Helpers the picture readers share. Not for use outside framework/images and its tests.

#include "framework/images/ImageLib.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class J2kCodec;
}

namespace Mivo::ImageLib {

// A picture of `width` x `height` with its pixel array allocated, zeroed when `zeroed`
// (readers whose data may stop early) and left as allocated otherwise (readers that write
// every pixel or fail). Null when either side is not positive or the picture is larger than
// `kMaxPixels`.
std::unique_ptr<Image> AllocateImage(int64_t width, int64_t height, bool zeroed);

// Reports a file the budget refuses: "ImageLib: <path>: <why>" on the standard error stream.
void ReportRefused(std::string_view path, const std::string& why);
// True when a picture of `width` x `height` fits `kMaxPixels`; otherwise reports the file.
bool FitsPixelBudget(std::string_view path, int64_t width, int64_t height);

// Puts `codec` in place of the one `LoadJpeg2000Codec` provides, as if just loaded (its
// version is checked again at the next read); null releases it. Lets tests try codecs that
// misbehave.
void UseJpeg2000Codec(std::unique_ptr<platform::J2kCodec> codec);

} // namespace Mivo::ImageLib
