/*
 * Names are resolved in two stages: the registered lookup is asked first, and only a name it
 * rejects goes to the application's image getter. Both query functions read one shared lookup
 * pointer, so resource ids resolve only after it is set.
 */
#include "game/effects/NamedPicture.h"

#include "framework/app/MivoAppBase.h"
#include "platform/Debug.h"

namespace Mivo {
namespace {

ResourcePictureLookup gLookup = nullptr;

} // namespace

void SetResourcePictureLookup(ResourcePictureLookup lookup)
{
    gLookup = lookup;
}

NamedPicture LoadNamedPicture(const std::string& name)
{
    NamedPicture picture;
    // An id whose group is not loaded also returns here, with a null image and `owned` false, so
    // it is never tried as a file.
    if (gLookup && gLookup(name, picture.image))
        return picture;
    picture.image = gMivoAppBase ? gMivoAppBase->GetImage(name, true) : nullptr;
    picture.owned = picture.image != nullptr;
    if (!picture.image)
        platform::DebugOutput("Effects: no picture \"" + name + "\"\n");
    return picture;
}

Image* FindResourcePicture(const std::string& id)
{
    Image* image = nullptr;
    if (!gLookup || !gLookup(id, image))
        return nullptr;
    return image;
}

} // namespace Mivo
