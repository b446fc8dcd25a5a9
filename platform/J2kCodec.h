#pragma once
// JPEG 2000 decoding, the codec behind the picture readers' ".j2k" and ".jp2" files.
//
// The readers reach the codec through `LoadJ2kCodec`, once per process, and keep what it
// returns until shut-down. A codec opens one file at a time through a `J2kStream` that
// the caller provides (the readers read through the pack-file layer), reads its header,
// and decodes the full-size picture into 32-bit 0xAARRGGBB words. The codec is linked
// into the program; nothing is loaded from the disk at run time.
//
// Ownership: the caller owns the codec, the decoder and the stream; a decoder reads its
// stream until it is destroyed, so the stream must outlive it.
// Threads: a codec may be used from any thread; one decoder from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// The interface level described here, major << 16 | minor << 8. Readers refuse a codec
// that reports a lower level.
inline constexpr uint32_t kJ2kCodecVersion = 0x120000;

// Where a decoder reads its file from.
class J2kStream {
public:
    virtual ~J2kStream() = default;
    // Reads up to `count` bytes into `buffer`; the number read, 0 at the end of the data.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Moves the read position to `offset` bytes from the start; false when it cannot.
    virtual bool Seek(uint64_t offset) = 0;
    // The length of the data in bytes.
    virtual uint64_t Size() = 0;
};

// What the header tells: full-size width and height in pixels, and the component count
// (1 grey, 3 colour, a fourth or second one is alpha).
struct J2kInfo {
    int width = 0;
    int height = 0;
    int components = 0;
};

// One opened file, its header already read.
class J2kDecoder {
public:
    virtual ~J2kDecoder() = default;
    virtual J2kInfo GetInfo() const = 0;
    // Decodes the full-size picture into `pixels`: `GetInfo().height` rows of
    // `GetInfo().width` words, row starts `pitch` words apart, each word 0xAARRGGBB with
    // every component scaled to 8 bits (grey repeated into red, green and blue; alpha 0xFF
    // without an alpha component). False when the data cannot be decoded; the pixels are
    // then unspecified. Call it once.
    virtual bool Decode(uint32_t* pixels, size_t pitch) = 0;
};

class J2kCodec {
public:
    virtual ~J2kCodec() = default;
    // The interface level this codec implements (see `kJ2kCodecVersion`).
    virtual uint32_t GetVersion() const = 0;
    // Recognises a JPEG 2000 codestream or a JP2 file by its first bytes and reads its
    // header from the start of `stream`; null when it is neither or the header is broken.
    virtual std::unique_ptr<J2kDecoder> Open(J2kStream& stream) = 0;
};

// The codec of this build; null when the build has none.
std::unique_ptr<J2kCodec> LoadJ2kCodec();

} // namespace platform
