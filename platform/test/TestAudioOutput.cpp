/*
 * Keeps a list of open streams and pulls audio from them in the order they were opened. Open
 * registers a plain pointer that the stream's destructor removes, so the output must outlive its
 * streams. One mutex guards the list and the captured audio and stays held during a pull, so a
 * pull callback must not open or close a stream.
 */
#include "platform/test/TestAudioOutput.h"

#include <algorithm>

namespace platform {

struct TestAudioOutput::Stream final : AudioStream {
    Stream(TestAudioOutput& owner_, uint32_t rate_, uint16_t channels_, AudioPull pull_)
        : owner(owner_), rate(rate_), channels(channels_), pull(std::move(pull_))
    {
    }
    ~Stream() override
    {
        std::lock_guard lock(owner.mutex);
        auto& list = owner.streams;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    TestAudioOutput& owner;
    uint32_t rate;
    uint16_t channels;
    AudioPull pull;
    uint64_t elapsedMs = 0;
    uint64_t pulledFrames = 0;
    bool first = false;
};

std::unique_ptr<AudioStream> TestAudioOutput::Open(uint32_t rate, uint16_t channels, AudioPull pull)
{
    if (refuseOpen)
        return nullptr;
    auto stream = std::make_unique<Stream>(*this, rate, channels, std::move(pull));
    std::lock_guard lock(mutex);
    // Also true for a stream opened after all earlier ones have closed, provided nothing has been
    // captured yet.
    stream->first = streams.empty() && captured.empty();
    streams.push_back(stream.get());
    return stream;
}

void TestAudioOutput::Advance(uint32_t ms)
{
    std::lock_guard lock(mutex);
    std::vector<int16_t> block;
    for (Stream* stream : streams) {
        stream->elapsedMs += ms;
        // Counted from the total, so rounding never adds up: at 22050 Hz, two steps of 10 ms pull
        // 220 and then 221 frames, 441 in all.
        uint64_t due = stream->elapsedMs * stream->rate / 1000;
        uint32_t frames = static_cast<uint32_t>(due - stream->pulledFrames);
        stream->pulledFrames = due;
        block.assign(size_t(frames) * stream->channels, 0);
        if (frames)
            stream->pull(block.data(), frames);
        if (capture && stream->first)
            captured.insert(captured.end(), block.begin(), block.end());
    }
}

int TestAudioOutput::OpenStreams() const
{
    std::lock_guard lock(mutex);
    return static_cast<int>(streams.size());
}

} // namespace platform
