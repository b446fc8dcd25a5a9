// Reads a Buffer the way a demo or profile loader would, from bytes that a user can
// change: the first byte picks the read operations, the rest is the stream.
#include "framework/common/Buffer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    uint8_t script = data[0];
    Mivo::Buffer buffer;
    buffer.SetData(data + 1, static_cast<int>(size - 1));
    uint8_t scratch[64];
    for (int step = 0; step < 256 && !buffer.AtEnd(); ++step) {
        switch ((script + step) % 8) {
        case 0: buffer.ReadBits(1 + step % 32, step % 2 == 0); break;
        case 1: buffer.ReadByte(); break;
        case 2: buffer.ReadInt16(); break;
        case 3: buffer.ReadInt32(); break;
        case 4: buffer.ReadString(); break;
        case 5: buffer.ReadLine(); break;
        case 6: buffer.ReadBytes(scratch, step % 64); break;
        default: buffer.ReadBool(); break;
        }
    }
    // Whatever was read must survive a write and read back unchanged.
    Mivo::Buffer copy;
    copy.WriteBits(script, 3);
    copy.WriteBytes(data, static_cast<int>(size));
    copy.ReadBits(3, false);
    for (size_t i = 0; i < size; ++i)
        if (copy.ReadByte() != data[i])
            __builtin_trap();
    return 0;
}
