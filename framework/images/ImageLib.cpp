// Choosing the reader by name and merging alpha companion files.

#include "framework/images/ImageLibInternal.h"
#include "platform/Debug.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

namespace Mivo::ImageLib {

Image::~Image()
{
    delete[] mBits;
}

std::unique_ptr<Image> AllocateImage(int64_t width, int64_t height, bool zeroed)
{
    // Checking each side against the limit before multiplying keeps the product within 2^48, so it
    // cannot overflow 64 bits. 4096 x 4096 is exactly the limit and passes; 4097 x 4096 does not.
    if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
        return nullptr;
    const size_t count = static_cast<size_t>(width * height);
    auto image = std::make_unique<Image>();
    // The nothrow form turns a failed allocation into a null array, tested below, instead of an
    // exception; the trailing parentheses zero the words.
    image->mBits = zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count];
    if (!image->mBits)
        return nullptr;
    image->mWidth = static_cast<int>(width);
    image->mHeight = static_cast<int>(height);
    return image;
}

void ReportRefused(std::string_view path, const std::string& why)
{
    platform::DebugOutput("ImageLib: " + std::string(path) + ": " + why + "\n");
}

bool FitsPixelBudget(std::string_view path, int64_t width, int64_t height)
{
    // Only the upper bound is tested here: a width of 0 passes and is refused later by
    // AllocateImage.
    if (width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels)
        return true;
    ReportRefused(path, std::to_string(width) + " x " + std::to_string(height) + " pixels is over the limit of " +
                            std::to_string(kMaxPixels));
    return false;
}

namespace {

using Reader = std::unique_ptr<Image> (*)(std::string_view);

struct Format {
    std::string_view extension;
    Reader read;
};

// The order in which a name without extension is tried.
constexpr std::array<Format, 6> kFormats = {{
    {".tga", ReadTgaImage},
    {".jpg", ReadJpegImage},
    {".png", ReadPngImage},
    {".gif", ReadGifImage},
    {".j2k", ReadJpeg2000Image},
    {".jp2", ReadJpeg2000Image},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters from the second
    // text as the first one holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// One past the last "/" or "\", 0 when there is none.
size_t NameStart(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Rebuilds the name with the table's lower-case extension: "pics/Ball.PNG" is read as
// "pics/Ball.png" by the PNG reader alone, while "pics/Ball" goes through the table until a reader
// returns a picture.
std::unique_ptr<Image> ReadByExtension(std::string_view path)
{
    // An extension is a dot inside the last name, so "pics.old/ball" has none.
    size_t dot = path.rfind('.');
    bool hasExtension = dot != std::string_view::npos && dot >= NameStart(path);
    std::string_view extension = hasExtension ? path.substr(dot) : std::string_view();
    std::string_view base = hasExtension ? path.substr(0, dot) : path;

    std::string name;
    for (const Format& format : kFormats) {
        if (hasExtension && !EqualsIgnoringCase(extension, format.extension))
            continue;
        name.assign(base).append(format.extension);
        if (auto image = format.read(name))
            return image;
    }
    return nullptr;
}

// For "pics/ball" this tries "pics/_ball" and then "pics/ball_"; the first one that reads wins.
std::unique_ptr<Image> FindAlphaCompanion(std::string_view path)
{
    std::string before(path);
    before.insert(NameStart(path), 1, '_');
    if (auto companion = ReadByExtension(before))
        return companion;
    return ReadByExtension(std::string(path) + '_');
}

// The companion's low byte (its blue, or grey level) becomes the picture's alpha.
void ApplyAlpha(Image& image, const Image& companion)
{
    // The count comes from the picture alone, so the caller must have checked that the companion
    // has the same size.
    const size_t count = size_t(image.mWidth) * size_t(image.mHeight);
    for (size_t i = 0; i < count; ++i)
        image.mBits[i] = (image.mBits[i] & 0x00FFFFFF) | (companion.mBits[i] << 24);
}

// A companion alone: its low byte as alpha over the alpha colour.
void MakeAlphaOnly(Image& companion, uint32_t colour)
{
    const size_t count = size_t(companion.mWidth) * size_t(companion.mHeight);
    // The shift leaves the lower 24 bits zero for the colour to fill: 0xFF404040 with colour
    // 0x00FFFFFF becomes 0x40FFFFFF. Bits set in the colour's top byte would be ORed into the
    // alpha.
    for (size_t i = 0; i < count; ++i)
        companion.mBits[i] = (companion.mBits[i] << 24) | colour;
}

} // namespace

std::unique_ptr<Image> LoadImageByExtension(std::string_view path, bool lookForAlpha)
{
    // The shared colour is read once, so a change during the load does not affect this picture.
    return LoadImageByExtension(path, lookForAlpha, AlphaColor.load());
}

std::unique_ptr<Image> LoadImageByExtension(std::string_view path, bool lookForAlpha, uint32_t alphaColor)
{
    std::unique_ptr<Image> image = ReadByExtension(path);
    if (!lookForAlpha)
        return image;
    // The companion is looked for even when the picture itself was not read, since it can stand in
    // for it.
    std::unique_ptr<Image> companion = FindAlphaCompanion(path);
    if (!companion)
        return image;
    if (!image) {
        MakeAlphaOnly(*companion, alphaColor);
        return companion;
    }
    // With different sizes the companion is dropped and the picture keeps the alpha its reader
    // gave it.
    if (image->mWidth == companion->mWidth && image->mHeight == companion->mHeight)
        ApplyAlpha(*image, *companion);
    return image;
}

} // namespace Mivo::ImageLib
