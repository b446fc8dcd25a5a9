#include "platform/Renderer3D.h"

namespace platform {

int TexelBytes(uint32_t format)
{
    switch (format) {
    case kTexA8R8G8B8:
        return 4;
    case kTexA4R4G4B4:
    case kTexR5G6B5:
        return 2;
    case kTexPal8:
        return 1;
    default:
        return 0;
    }
}

} // namespace platform
