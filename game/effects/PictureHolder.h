#pragma once
// The picture part of `FadingImage` and `Sprite`: a picture that is either loaded by name
// (and then owned) or handed in by the caller (and never deleted here), with the placed draw
// both holders end with.
//
// Ownership: the picture is owned exactly when `SetImage` loaded it; a holder moves but does
// not copy, so an owned picture has one owner. Threads: main thread only.

#include "framework/graphics/Rect.h"

#include <string>

namespace Mivo {

class Graphics;
class Image;

class PictureHolder {
public:
    PictureHolder() = default;
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;
    PictureHolder(PictureHolder&& other) noexcept;
    PictureHolder& operator=(PictureHolder&& other) noexcept;
    ~PictureHolder() { ReleaseImage(); }

    // Releases an owned picture, keeps `name` and loads it through the application's image
    // getter; the picture is null when it cannot be read (or there is no application).
    void SetImage(const std::string& name);
    // Releases an owned picture, clears the name and holds `image` (may be null; not owned).
    void SetImagePtr(Image* image);
    // Deletes the picture when it is owned; the pointer becomes null either way.
    void ReleaseImage();

    // File name when the picture was loaded by name, else empty.
    std::string mName;
    Image* mImage = nullptr;
    // Part of the picture to draw; width 0 means the whole picture.
    Rect mSourceRect;

protected:
    // The picture with its corner at (x, y), less half the source rectangle (or the picture)
    // when `centred`, in integer halves; float position in 3D mode when `smooth`.
    void DrawPlaced(Graphics& g, float x, float y, bool centred, bool smooth) const;

private:
    bool mOwnsImage = false;
};

} // namespace Mivo
