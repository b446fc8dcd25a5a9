#pragma once
// The services of the application that image fonts rely on: loading a glyph picture,
// copying and creating pictures, and showing a font description's error. The application
// object derives from it and may override each hook; a process-wide default serves fonts
// made without one (pictures through the picture readers and the pack-file layer, errors to
// the debug output).
//
// Threads: fonts are loaded on the main and the loading thread; an override must allow both.

#include <memory>
#include <string>

namespace Mivo {

class Image;
class ImageRegistry;
class MemoryImage;

class FontHost {
public:
    FontHost() = default;
    FontHost(const FontHost&) = delete;
    FontHost& operator=(const FontHost&) = delete;
    virtual ~FontHost() = default;

    // The host of fonts made without one.
    static FontHost* GetDefault();

    // Loads the picture file `path` (pack first, then disk; alpha companions merged) into a
    // new memory image owned by the caller; null when it cannot be read.
    virtual std::unique_ptr<MemoryImage> GetImage(const std::string& path, bool commitBits);
    // A copy of `image` owned by the caller (memory images are copied with all their forms).
    virtual std::unique_ptr<Image> CopyImage(Image* image);
    // The registry new memory images of fonts join.
    virtual ImageRegistry* GetImageRegistry();
    // Shows an error report; the program goes on.
    virtual void FatalErrorPopup(const std::string& text);
};

} // namespace Mivo
