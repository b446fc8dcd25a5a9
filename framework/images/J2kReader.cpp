// JPEG 2000 files through the platform's codec, which the application loads once and frees
// at shut-down. A codec that reports too old an interface at the first read is released,
// and every later read returns null without opening its file.

#include "framework/images/ImageLibInternal.h"
#include "framework/resources/PakInterface.h"
#include "platform/J2kCodec.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace Mivo::ImageLib {
namespace {

// Shared between the main and the loading thread. A read holds its own reference, so the
// codec outlives a read that runs while it is being freed.
struct CodecState {
    std::mutex mutex;
    std::shared_ptr<platform::J2kCodec> codec;
    bool versionPending = true;
};

CodecState& State()
{
    static CodecState state;
    return state;
}

// The codec for one read: null when none is loaded, and null (and released) when the first
// read finds its interface too old.
std::shared_ptr<platform::J2kCodec> AcquireCodec()
{
    CodecState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.codec && state.versionPending) {
        state.versionPending = false;
        if (state.codec->GetVersion() < platform::kJ2kCodecVersion)
            state.codec.reset();
    }
    return state.codec;
}

bool CodecLoaded()
{
    CodecState& state = State();
    std::lock_guard lock(state.mutex);
    return state.codec != nullptr;
}

// The codec reads the file through the pack-file layer.
class PakStream final : public platform::J2kStream {
public:
    explicit PakStream(PakFileHandle* file) : mFile(file)
    {
        if (SeekPakFile(file, 0, 2) == 0)
            mSize = uint64_t(std::max<int64_t>(TellPakFile(file), 0));
        SeekPakFile(file, 0, 0);
    }
    size_t Read(void* buffer, size_t count) override { return ReadPakFile(buffer, 1, count, mFile); }
    bool Seek(uint64_t offset) override { return SeekPakFile(mFile, int64_t(offset), 0) == 0; }
    uint64_t Size() override { return mSize; }

private:
    PakFileHandle* mFile;
    uint64_t mSize = 0;
};

} // namespace

void UseJpeg2000Codec(std::unique_ptr<platform::J2kCodec> codec)
{
    CodecState& state = State();
    std::lock_guard lock(state.mutex);
    state.codec = std::move(codec);
    state.versionPending = true;
}

bool LoadJpeg2000Codec()
{
    UseJpeg2000Codec(platform::LoadJ2kCodec());
    return CodecLoaded();
}

void FreeJpeg2000Codec()
{
    UseJpeg2000Codec(nullptr);
}

std::unique_ptr<Image> ReadJpeg2000Image(std::string_view path)
{
    if (!CodecLoaded())
        return nullptr;
    PakFilePtr file(OpenPakFile(path, "rb"));
    if (!file)
        return nullptr;
    std::shared_ptr<platform::J2kCodec> codec = AcquireCodec();
    if (!codec)
        return nullptr;
    PakStream stream(file.get());
    std::unique_ptr<platform::J2kDecoder> decoder = codec->Open(stream);
    if (!decoder)
        return nullptr;
    const platform::J2kInfo info = decoder->GetInfo();
    if (info.components > kMaxJpeg2000Components) {
        ReportRefused(path, std::to_string(info.components) + " components");
        return nullptr;
    }
    if (!FitsPixelBudget(path, info.width, info.height))
        return nullptr;
    auto image = AllocateImage(info.width, info.height, false);
    if (!image || !decoder->Decode(image->mBits, size_t(info.width)))
        return nullptr;
    const size_t count = size_t(info.width) * size_t(info.height);
    for (size_t i = 0; i < count; ++i)
        image->mBits[i] |= 0xFF000000;
    return image;
}

} // namespace Mivo::ImageLib
