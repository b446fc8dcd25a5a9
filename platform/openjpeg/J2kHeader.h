#pragma once
// The sizes a JPEG 2000 file announces, read without the library: the codec checks them
// before OpenJPEG reads the header, because the library allocates per tile and per
// component while it reads it, so a few hundred bytes can ask for gigabytes.
//
// A bare codestream starts with its SIZ marker segment. A JP2 file is a sequence of boxes:
// the header box ("jp2h") may hold a palette ("pclr") whose columns a component mapping
// ("cmap") turns into the decoded picture's components, and the codestream box ("jp2c")
// holds the codestream. Internal to the OpenJPEG back end. Stateless.

#include "platform/J2kCodec.h"

#include <cstdint>
#include <optional>

namespace platform {

struct J2kHeader {
    uint32_t width = 0;      // of the picture area: Xsiz - XOsiz
    uint32_t height = 0;     // Ysiz - YOsiz
    uint32_t components = 0; // of the decoded picture: the codestream's, or the mapped palette columns
    uint64_t tiles = 0;      // of the tile grid
};

// Reads the header from the start of `stream`, a codestream or (with `jp2`) a JP2 file, and
// moves the stream back to its start. Nullopt when the markers or boxes are not where they
// must be, or a size is zero or runs past the file.
std::optional<J2kHeader> ReadJ2kHeader(J2kStream& stream, bool jp2);

} // namespace platform
