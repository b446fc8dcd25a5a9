// Reads the input as "data/boards.dat": counts must never make the reader allocate beyond what
// the input could hold, and every value read stays in the range its field can carry.

#include "framework/common/Buffer.h"
#include "game/meta/BoardLayouts.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo::Buffer buffer;
    buffer.SetData(data, int(size));
    Mivo::BoardLayouts layouts;
    int count = layouts.Load(buffer);
    // The smallest record is 1600 bytes; one cut short still counts.
    if (size_t(count) > size / 1600 + 1)
        std::abort();
    size_t pairs = 0;
    for (int i = 0; i < count; ++i) {
        const Mivo::BoardLayout* layout = layouts.Get(i);
        for (const Mivo::BoardCell& cell : layout->cells) {
            pairs += cell.OuterBevels.size() + cell.InnerBevels.size();
            if (cell.LockKind > 15 || cell.LockStyle > 15 || cell.Kind > 255)
                std::abort();
        }
    }
    if (pairs > size / 2 + size_t(count) * 320)
        std::abort();
    return 0;
}
