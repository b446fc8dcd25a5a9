/*
 * Finds a wave by comparing its whole encoded content, decodes it on a miss and stores the result
 * in one process-wide list. The order of the list is the record of use: a hit moves its entry to
 * the front, and eviction takes from the back. The lock is held for the lookup and again for the
 * store, but not for the decoding between them.
 */
#include "library/OggDecodeCache.h"

#include <list>
#include <mutex>

namespace Sound {
namespace {

struct Entry {
    std::shared_ptr<const OggDecodeCache::Bytes> file; // kept to tell a changed file apart
    std::shared_ptr<const OggDecodeCache::Bytes> decoded;
};

struct State {
    std::mutex mutex;
    std::list<Entry> entries; // the wave used last first
    size_t bytes = 0;         // file and decoded bytes held
};

State& Shared()
{
    static State state;
    return state;
}

// Moves the entry holding `file` to the front; null when there is none.
std::shared_ptr<const OggDecodeCache::Bytes> Find(State& state, const OggDecodeCache::Bytes& file)
{
    for (auto it = state.entries.begin(); it != state.entries.end(); ++it) {
        if (*it->file == file) {
            state.entries.splice(state.entries.begin(), state.entries, it);
            return it->decoded;
        }
    }
    return nullptr;
}

void Keep(State& state, const OggDecodeCache::Bytes& file, std::shared_ptr<const OggDecodeCache::Bytes> decoded)
{
    const size_t size = file.size() + decoded->size();
    // Two threads can miss on the same bytes and both decode them; this second lookup keeps the
    // later one from adding a duplicate. A wave larger than the whole budget still reaches the
    // caller, but is not stored.
    if (size > OggDecodeCache::kMaxBytes || Find(state, file))
        return;
    state.bytes += size;
    state.entries.push_front({std::make_shared<const OggDecodeCache::Bytes>(file), std::move(decoded)});
    while (state.bytes > OggDecodeCache::kMaxBytes) {
        const Entry& last = state.entries.back();
        // Subtracted before the pop, because `last` refers into the entry being removed.
        state.bytes -= last.file->size() + last.decoded->size();
        state.entries.pop_back();
    }
}

} // namespace

std::shared_ptr<const OggDecodeCache::Bytes> OggDecodeCache::Decoded(const Bytes& file, const Decoder& decode)
{
    State& state = Shared();
    {
        std::lock_guard lock(state.mutex);
        if (auto found = Find(state, file))
            return found;
    }
    auto decoded = std::make_shared<const Bytes>(decode(file));
    std::lock_guard lock(state.mutex);
    Keep(state, file, decoded);
    return decoded;
}

void OggDecodeCache::Clear()
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
    state.bytes = 0;
}

} // namespace Sound
