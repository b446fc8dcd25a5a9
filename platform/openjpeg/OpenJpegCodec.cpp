// The JPEG 2000 codec on OpenJPEG.
//
// [X] JPEG 2000 codestreams and JP2 files, any tile layout, full resolution only
// [X] grey, grey + alpha, RGB and RGBA components of 1 to 31 bits, signed or not, subsampled
// [X] sYCC pictures (full-range YCbCr, subsampled chroma included) turned into RGB
// [X] colour palettes of JP2 files (the library expands them into components)
// [ ] e-YCC and CMYK pictures (read as RGB); ICC profiles (the colours are taken as sRGB)

#include "platform/J2kCodec.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// How the library reads: through the caller's stream, with the position kept here so that
// forward skips can become seeks.
struct StreamState {
    J2kStream* stream = nullptr;
    uint64_t position = 0;
    uint64_t size = 0;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* state = static_cast<StreamState*>(user);
    size_t got = state->stream->Read(buffer, count);
    state->position += got;
    // The library takes (OPJ_SIZE_T)-1 as the end of the data.
    return got ? got : static_cast<OPJ_SIZE_T>(-1);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user)
{
    auto* state = static_cast<StreamState*>(user);
    if (offset < 0 || !state->stream->Seek(static_cast<uint64_t>(offset)))
        return OPJ_FALSE;
    state->position = static_cast<uint64_t>(offset);
    return OPJ_TRUE;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* state = static_cast<StreamState*>(user);
    if (count < 0 || state->position + static_cast<uint64_t>(count) > state->size)
        return -1;
    return StreamSeek(static_cast<OPJ_OFF_T>(state->position + count), user) ? count : -1;
}

// The library reports through callbacks; a picture that fails to decode is reported by the
// caller's null result, so its messages are not shown.
void Quiet(const char*, void*) {}

enum class Format { None, Codestream, Jp2 };

Format DetectFormat(J2kStream& stream)
{
    static constexpr std::array<uint8_t, 4> kCodestream = {0xFF, 0x4F, 0xFF, 0x51};
    static constexpr std::array<uint8_t, 12> kJp2 = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    std::array<uint8_t, 12> head{};
    size_t got = stream.Read(head.data(), head.size());
    if (!stream.Seek(0))
        return Format::None;
    if (got >= kCodestream.size() && std::equal(kCodestream.begin(), kCodestream.end(), head.begin()))
        return Format::Codestream;
    if (got == kJp2.size() && head == kJp2)
        return Format::Jp2;
    return Format::None;
}

// One component's samples brought to 0..255: a sample of `prec` bits, shifted up by half
// its range when signed, scaled to 8 bits.
struct ComponentScale {
    int offset = 0;
    int shift = 0;      // right shift for precisions above 8
    int maximum = 255;  // full scale for precisions up to 8
    int64_t half = 128; // the midpoint of the unsigned range
    double full = 255;  // the top of the unsigned range

    ComponentScale() = default;
    explicit ComponentScale(const opj_image_comp_t& comp)
    {
        int prec = std::clamp<int>(static_cast<int>(comp.prec), 1, 31);
        offset = comp.sgnd ? 1 << (prec - 1) : 0;
        shift = prec > 8 ? prec - 8 : 0;
        maximum = prec > 8 ? 255 : (1 << prec) - 1;
        half = int64_t(1) << (prec - 1);
        full = double((int64_t(1) << prec) - 1);
    }
    uint32_t operator()(int64_t sample) const
    {
        int64_t v = std::clamp<int64_t>((sample + offset) >> shift, 0, maximum);
        return static_cast<uint32_t>(maximum == 255 ? v : v * 255 / maximum);
    }
    // The sample as a part of the full scale: 0..1, or -0.5..0.5 about the midpoint.
    double Unit(int64_t sample) const { return double(sample + offset) / full; }
    double Centred(int64_t sample) const { return double(sample + offset - half) / full; }
};

// Full-range YCbCr (BT.601 weights, as sYCC defines it) to 8-bit red, green and blue.
std::array<uint32_t, 3> SyccToRgb(double y, double cb, double cr)
{
    auto eight = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {eight(y + 1.402 * cr), eight(y - 0.344136 * cb - 0.714136 * cr), eight(y + 1.772 * cb)};
}

class OpenJpegDecoder final : public J2kDecoder {
public:
    OpenJpegDecoder(J2kStream& stream, Format format) : mFormat(format)
    {
        mState.stream = &stream;
        mState.size = stream.Size();
    }

    ~OpenJpegDecoder() override
    {
        if (mImage)
            opj_image_destroy(mImage);
        if (mCodec)
            opj_destroy_codec(mCodec);
        if (mStream)
            opj_stream_destroy(mStream);
    }

    bool ReadHeader()
    {
        mStream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
        mCodec = opj_create_decompress(mFormat == Format::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
        if (!mStream || !mCodec)
            return false;
        opj_stream_set_user_data(mStream, &mState, nullptr);
        opj_stream_set_user_data_length(mStream, mState.size);
        opj_stream_set_read_function(mStream, StreamRead);
        opj_stream_set_skip_function(mStream, StreamSkip);
        opj_stream_set_seek_function(mStream, StreamSeek);
        opj_set_info_handler(mCodec, Quiet, nullptr);
        opj_set_warning_handler(mCodec, Quiet, nullptr);
        opj_set_error_handler(mCodec, Quiet, nullptr);

        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(mCodec, &parameters) || !opj_read_header(mStream, mCodec, &mImage))
            return false;
        if (mImage->numcomps == 0 || mImage->x1 <= mImage->x0 || mImage->y1 <= mImage->y0)
            return false;
        mInfo.width = static_cast<int>(std::min<OPJ_UINT32>(mImage->x1 - mImage->x0, INT32_MAX));
        mInfo.height = static_cast<int>(std::min<OPJ_UINT32>(mImage->y1 - mImage->y0, INT32_MAX));
        mInfo.components = static_cast<int>(mImage->numcomps);
        return true;
    }

    J2kInfo GetInfo() const override { return mInfo; }

    bool Decode(uint32_t* pixels, size_t pitch) override
    {
        if (!opj_decode(mCodec, mStream, mImage) || !opj_end_decompress(mCodec, mStream))
            return false;
        for (OPJ_UINT32 i = 0; i < mImage->numcomps; ++i) {
            const opj_image_comp_t& comp = mImage->comps[i];
            if (!comp.data || comp.w == 0 || comp.h == 0 || comp.dx == 0 || comp.dy == 0)
                return false;
        }
        for (int y = 0; y < mInfo.height; ++y)
            ConvertRow(y, pixels + static_cast<size_t>(y) * pitch);
        return true;
    }

private:
    // Grey for one or two components, else red, green, blue (or luma and chroma of an sYCC
    // picture); alpha from the second or the fourth component when there is one.
    void ConvertRow(int y, uint32_t* row) const
    {
        const int n = static_cast<int>(mImage->numcomps);
        const bool sycc = n >= 3 && mImage->color_space == OPJ_CLRSPC_SYCC;
        const int alpha = n == 2 ? 1 : n >= 4 ? 3 : -1;
        const std::array<int, 4> channel = n < 3 ? std::array{0, 0, 0, alpha} : std::array{0, 1, 2, alpha};
        std::array<const OPJ_INT32*, 4> rows{};
        std::array<ComponentScale, 4> scale{};
        for (int c = 0; c < 4; ++c) {
            if (channel[c] < 0)
                continue;
            const opj_image_comp_t& comp = mImage->comps[channel[c]];
            size_t sampleRow = ComponentIndex(comp.y0, comp.dy, comp.h, mImage->y0 + y);
            rows[c] = comp.data + sampleRow * comp.w;
            scale[c] = ComponentScale(comp);
        }
        for (int x = 0; x < mInfo.width; ++x) {
            std::array<int64_t, 4> samples{};
            std::array<uint32_t, 4> rgba = {0, 0, 0, 255};
            for (int c = 0; c < 4; ++c) {
                if (channel[c] < 0)
                    continue;
                const opj_image_comp_t& comp = mImage->comps[channel[c]];
                samples[c] = rows[c][ComponentIndex(comp.x0, comp.dx, comp.w, mImage->x0 + x)];
                rgba[c] = scale[c](samples[c]);
            }
            if (sycc) {
                const std::array<uint32_t, 3> rgb = SyccToRgb(scale[0].Unit(samples[0]), scale[1].Centred(samples[1]),
                                                              scale[2].Centred(samples[2]));
                std::copy(rgb.begin(), rgb.end(), rgba.begin());
            }
            row[x] = rgba[3] << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2];
        }
    }

    // The sample of a subsampled component that covers picture position `position`.
    static uint32_t ComponentIndex(uint32_t origin, uint32_t step, uint32_t count, uint32_t position)
    {
        uint32_t index = position / step;
        index = index > origin ? index - origin : 0;
        return std::min(index, count - 1);
    }

    Format mFormat;
    StreamState mState;
    opj_stream_t* mStream = nullptr;
    opj_codec_t* mCodec = nullptr;
    opj_image_t* mImage = nullptr;
    J2kInfo mInfo;
};

class OpenJpegCodec final : public J2kCodec {
public:
    uint32_t GetVersion() const override { return kJ2kCodecVersion; }

    std::unique_ptr<J2kDecoder> Open(J2kStream& stream) override
    {
        Format format = DetectFormat(stream);
        if (format == Format::None)
            return nullptr;
        auto decoder = std::make_unique<OpenJpegDecoder>(stream, format);
        if (!decoder->ReadHeader())
            return nullptr;
        return decoder;
    }
};

} // namespace

std::unique_ptr<J2kCodec> LoadJ2kCodec()
{
    return std::make_unique<OpenJpegCodec>();
}

} // namespace platform
