#include "framework/app/debug/Screenshots.h"

#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Mivo {

namespace {

bool EndsWithPng(const std::string& name)
{
    return name.size() >= 4 && StringToLower(name.substr(name.size() - 4)) == ".png";
}

} // namespace

int NextScreenshotNumber(const std::string& folder)
{
    int highest = 0;
    auto entries = platform::ListDirectory(folder);
    if (!entries)
        return 1;
    for (const platform::DirEntry& entry : *entries) {
        int number = 0;
        if (!entry.isDirectory && EndsWithPng(entry.name) && std::sscanf(entry.name.c_str(), "image%d.png", &number) == 1)
            highest = std::max(highest, number);
    }
    return highest + 1;
}

std::string TakeScreenshot(MemoryImage* screen)
{
    if (!screen || screen->GetWidth() <= 0 || screen->GetHeight() <= 0)
        return "";
    // A surface that cannot be read back yields no pixels.
    const uint32_t* pixels = screen->GetPixels();
    if (!pixels)
        return "";
    std::string folder = GetUserDataFolder() + "_screenshots";
    MakeAllDirectories(folder);
    folder += "/";
    std::string path = folder + FormatString("image%d.png", NextScreenshotNumber(folder));

    // The display's surface has no alpha channel: every pixel of the picture is opaque.
    size_t count = size_t(screen->GetWidth()) * size_t(screen->GetHeight());
    std::vector<uint32_t> opaque(pixels, pixels + count);
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;

    ImageLib::Image picture;
    picture.mWidth = screen->GetWidth();
    picture.mHeight = screen->GetHeight();
    picture.mBits = opaque.data();
    // Written under a name that is no screenshot's and then renamed, so that whoever
    // watches the folder (a script waiting for the picture) never opens a partial one.
    const std::string partial = path + ".part";
    bool written = ImageLib::WritePngImage(partial, picture);
    picture.mBits = nullptr; // lent, not owned
    if (written && platform::RenameFile(partial, path))
        return path;
    platform::RemoveFile(partial);
    return "";
}

} // namespace Mivo
