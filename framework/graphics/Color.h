#pragma once
// A colour as four ints: red, green, blue and alpha, each 0..255 by convention. A colour
// keeps whatever values it is given; drawing holds each channel to 0..255 (`Clamped`).
// The packed form is 0xAARRGGBB.

namespace Mivo {

class Color {
public:
    static const Color Black; // (0, 0, 0, 255)
    static const Color White; // (255, 255, 255, 255)

    constexpr Color() = default;
    // From 0xAARRGGBB; a top byte of 0 means opaque, so 0x00RRGGBB and 0xFFRRGGBB agree.
    constexpr Color(int packed)
        : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF),
          mAlpha((packed >> 24) & 0xFF ? (packed >> 24) & 0xFF : 255)
    {
    }
    // From 0x..RRGGBB with the top byte ignored and the given alpha.
    constexpr Color(int packed, int alpha)
        : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF), mAlpha(alpha)
    {
    }
    constexpr Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue) {}
    constexpr Color(int red, int green, int blue, int alpha)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha)
    {
    }
    // From a record of three ints, red, green, blue (the widgets' colour tables); opaque.
    constexpr explicit Color(const int* rgb) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]) {}

    constexpr int GetRed() const { return mRed; }
    constexpr int GetGreen() const { return mGreen; }
    constexpr int GetBlue() const { return mBlue; }
    constexpr int GetAlpha() const { return mAlpha; }

    // 0xAARRGGBB of the low bytes of the channels.
    constexpr unsigned ToInt() const
    {
        return (unsigned(mAlpha & 0xFF) << 24) | (unsigned(mRed & 0xFF) << 16) | (unsigned(mGreen & 0xFF) << 8) |
               unsigned(mBlue & 0xFF);
    }

    // The colour as drawing uses it: each channel held to 0..255, so 300 draws as 255 and
    // -1 as 0 instead of wrapping through the low byte.
    constexpr Color Clamped() const
    {
        return Color(ClampChannel(mRed), ClampChannel(mGreen), ClampChannel(mBlue), ClampChannel(mAlpha));
    }

    // Channel 0 red, 1 green, 2 blue, 3 alpha. Any other index, negative ones included,
    // gives one process-wide scratch int: writing it changes no colour.
    int& operator[](int index);
    int operator[](int index) const;

    constexpr bool operator==(const Color& other) const = default;

private:
    static constexpr int ClampChannel(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;
};

inline constexpr Color Color::Black{0, 0, 0, 255};
inline constexpr Color Color::White{255, 255, 255, 255};

} // namespace Mivo
