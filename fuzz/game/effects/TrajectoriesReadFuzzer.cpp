// Reads the input as "data/Trajectories.dat", looks every path up by name and flies a path
// sprite along each, in both walking modes (the exact one on paths of screen size).

#include "game/effects/PathAnimSprite.h"
#include "game/effects/TrajectorySet.h"

#include <cstdint>

namespace {

// The exact walk takes one step per pixel of a segment: segments far longer than any screen
// would make one input take seconds, so such paths are walked in the plain mode only.
bool ScreenSized(const Mivo::TrajectoryPath& path)
{
    for (const Mivo::TrajectoryPoint& point : path.mPoints)
        if (!(point.mSegmentLength < 1024))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo::TrajectorySet set;
    set.Parse(data, size, true);
    for (size_t i = 0; i < set.GetPathCount() && i < 64; ++i) {
        const Mivo::TrajectoryPath* path = set.GetPath(i);
        set.FindPath(path->mName);
        for (bool exact : {false, true}) {
            if (exact && !ScreenSized(*path))
                continue;
            Mivo::PathAnimSprite sprite(path->mTotalLength, path, exact);
            sprite.Restart();
            for (int frame = 0; frame < 12 && !sprite.IsAtEnd(); ++frame)
                sprite.UpdateSmooth(10);
        }
    }
    return 0;
}
