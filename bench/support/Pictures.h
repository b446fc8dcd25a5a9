#pragma once
// The pictures the drawing benchmarks share: a sprite whose every texel has its own alpha
// ((i x 7) & 255, so transparent, opaque and partial texels all occur and partial ones
// dominate) and hashed colours, a 1024 x 768 opaque noise frame, repeatable positions, the
// premultiplied copies pixman takes, and pixman images that own their pixels.

#include <pixman.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Pictures {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
constexpr int kPositions = 256;

inline uint32_t Hash(uint32_t i)
{
    i ^= i >> 16;
    i *= 0x7FEB352Du;
    i ^= i >> 15;
    i *= 0x846CA68Bu;
    return i ^ (i >> 16);
}

inline std::vector<uint32_t> MakeSprite(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t((i * 7) & 255) << 24 | (Hash(uint32_t(i)) & 0xFFFFFF);
    return pixels;
}

// Noise; `alphaToo` gives every pixel a hashed alpha as well, else alpha 255.
inline std::vector<uint32_t> MakeFrame(bool alphaToo = false, int width = kFrameWidth, int height = kFrameHeight)
{
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint32_t noise = Hash(uint32_t(i) + 0x9E3779B9u);
        frame[i] = alphaToo ? noise : 0xFF000000u | noise;
    }
    return frame;
}

// Top-left corners that keep a width x height picture inside the frame.
inline std::vector<std::pair<int, int>> Positions(int width, int height)
{
    std::mt19937 rng(1234);
    std::vector<std::pair<int, int>> positions;
    for (int i = 0; i < kPositions; ++i)
        positions.push_back({int(rng() % uint32_t(kFrameWidth - width + 1)),
                             int(rng() % uint32_t(kFrameHeight - height + 1))});
    return positions;
}

inline std::vector<uint32_t> Premultiply(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i], a = p >> 24;
        auto channel = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        out[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    return out;
}

// A pixman image over pixels of its own.
class PixmanPicture {
public:
    PixmanPicture(std::vector<uint32_t> pixels, int width, int height,
                  pixman_format_code_t format = PIXMAN_a8r8g8b8)
        : mPixels(std::move(pixels))
    {
        mImage = pixman_image_create_bits(format, width, height, mPixels.data(), width * 4);
    }
    PixmanPicture(const PixmanPicture&) = delete;
    PixmanPicture& operator=(const PixmanPicture&) = delete;
    ~PixmanPicture() { pixman_image_unref(mImage); }

    pixman_image_t* Get() const { return mImage; }
    uint32_t* Pixels() { return mPixels.data(); }

private:
    std::vector<uint32_t> mPixels;
    pixman_image_t* mImage;
};

// A solid pixman image of a straight colour, premultiplied as pixman takes it.
inline pixman_image_t* SolidImage(int red, int green, int blue, int alpha)
{
    auto premultiplied = [alpha](int c) { return uint16_t((c * alpha + 127) / 255 * 257); };
    const pixman_color_t color = {premultiplied(red), premultiplied(green), premultiplied(blue),
                                  uint16_t(alpha * 257)};
    return pixman_image_create_solid_fill(&color);
}

} // namespace Pictures
