#pragma once
// DemoFile: the demo file's header fields and event bytes, and their byte layout.
//
// All values little-endian:
//   0        4  magic 0x42BEEF78
//   4        4  version (written as 2)
//   8        4  random seed
//   12       2  n: length of the product-version text, unsigned
//   14       n  product-version text, no terminator
//   14+n     4  m: length of the bookmark block, signed          (version 2 and later)
//   18+n     m  bookmark block: count (32-bit), then per bookmark a string (16-bit length,
//               bytes) and its update number (32-bit)             (version 2 and later)
//   18+n+m   4  demo length: the update count when the file was written
//   22+n+m   .. the event stream's bytes
//
// Reading checks each length against what is left of the file, so a damaged or hostile
// file is refused with a message rather than read past its end. Files of 256 MB or more
// are refused: the event stream counts its bits in an int.

#include "framework/app/demo/DemoBookmark.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class DemoFile {
public:
    static constexpr uint32_t kMagic = 0x42BEEF78;
    static constexpr uint32_t kVersion = 2;
    // Only this many bytes of the product-version text take part in the comparison.
    static constexpr int kMaxVersionText = 255;
    // The largest file read.
    static constexpr uint64_t kMaxFileBytes = (uint64_t{256} << 20) - 1;

    uint32_t mVersion = kVersion;
    uint32_t mSeed = 0;
    std::string mProductVersion;
    std::vector<DemoBookmark> mBookmarks;
    int32_t mDemoLength = 0;
    std::vector<uint8_t> mEvents;

    // The whole file, written as version 2.
    std::vector<uint8_t> Write() const;
    // False with `error` set to the message for the user when a file of `bytes` is too large
    // to read; callers check before they read the file.
    static bool CheckSize(uint64_t bytes, std::string& error);
    // Reads `count` bytes of a file made for `productVersion`. False with `error` set to
    // the message for the user when the data is not such a file.
    bool Read(const uint8_t* bytes, size_t count, const std::string& productVersion, std::string& error);
};

} // namespace Mivo
