#pragma once
// Pictures that the effects' data files name: a generated resource id name ("IMAGE_SPARKLE")
// or a picture file ("images/effects/glow").
//
// Resource ids belong to the game's shell, above this folder, so the shell registers a
// lookup once at start (`SetResourcePictureLookup`); without one every name is a file name.
// Files are read through the application's image getter (`MivoAppBase::GetImage`); without
// an application no file is read.
//
// Ownership: a resource's picture belongs to the resource manager; a picture read from a
// file belongs to the caller (`NamedPicture::owned`). Threads: main thread only.

#include <string>

namespace Mivo {

class Image;

// Sets `image` to the picture of the resource id `name` (null while its group is not loaded,
// or for a font id) and returns true when `name` is a resource id; false otherwise.
using ResourcePictureLookup = bool (*)(const std::string& name, Image*& image);

// The lookup of resource id names; null to have none.
void SetResourcePictureLookup(ResourcePictureLookup lookup);

struct NamedPicture {
    Image* image = nullptr;
    // True for a picture read from a file: the caller deletes it.
    bool owned = false;
};

// The picture of a resource id name, else the picture file of that name; no picture when
// neither gives one (a file that cannot be read logs one line).
NamedPicture LoadNamedPicture(const std::string& name);

// The picture of the resource id `id` ("IMAGE_PARTICLES"); null when `id` is no resource id or
// its group is not loaded. Never reads a file; the picture belongs to the resource manager.
Image* FindResourcePicture(const std::string& id);

} // namespace Mivo
