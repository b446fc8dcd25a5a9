// Stamps drawn through Graphics onto a memory image.

#include "tools/contentgen/Stamps.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"

namespace Mivo::ContentGen {

// The stamps' order matters, since a later one covers an earlier one where they overlap.
Canvas Compose(const Canvas& base, const std::vector<Stamp>& stamps)
{
    std::unique_ptr<MemoryImage> target = base.ToImage();
    Graphics g(target.get());
    for (const Stamp& stamp : stamps) {
        std::unique_ptr<MemoryImage> picture = stamp.picture.ToImage();
        // The context outlives each pass, so the tint switch and the colour are set for every
        // stamp; a faded stamp would otherwise pass its alpha on to the next.
        g.SetTintImages(stamp.alpha != 255);
        g.SetColor(Color(255, 255, 255, stamp.alpha));
        if (stamp.angle != 0)
            g.DrawImageRotated(picture.get(), stamp.x, stamp.y, stamp.angle);
        else
            g.DrawImage(picture.get(), stamp.x, stamp.y);
    }
    return Canvas::FromImage(*target);
}

} // namespace Mivo::ContentGen
