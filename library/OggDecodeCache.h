#pragma once
// The Ogg Vorbis waves decoded last, found again by their encoded bytes. A description that
// drops its wave after each play ("PlayIfPlay"), or whose wave is replaced by name (the
// interface sounds all play through one description), reads its file again on the next
// play; the same bytes are then not decoded again. The file itself is still read each time,
// so a wave changed on disk is decoded anew. Holds at most `kMaxBytes`, files and decoded
// sound together, dropping the wave used longest ago first. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Sound {

class OggDecodeCache {
public:
    using Bytes = std::vector<uint8_t>;
    using Decoder = std::function<Bytes(const Bytes& file)>;

    static constexpr size_t kMaxBytes = 8u << 20;

    // `file` decoded: from the cache, or by `decode` (called without the cache's lock; what
    // it throws passes through and nothing is kept).
    static std::shared_ptr<const Bytes> Decoded(const Bytes& file, const Decoder& decode);
    // Forgets every wave (for tests).
    static void Clear();
};

} // namespace Sound
