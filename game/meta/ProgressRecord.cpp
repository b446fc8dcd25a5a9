/*
 * Sets up a new record's reward levels and writes single-byte flags into reserved2.
 */
#include "game/meta/ProgressRecord.h"

namespace Mivo {

ProgressRecord::ProgressRecord()
{
    rewardLevels.fill(-1);
}

void ProgressRecord::SetReservedByte(int index, bool on)
{
    // Clears the one byte first: setting index 1 turns 0x00000001 into 0x00000101.
    uint32_t bits = uint32_t(reserved2) & ~(0xFFu << (8 * index));
    reserved2 = int32_t(bits | uint32_t(on ? 1 : 0) << (8 * index));
}

} // namespace Mivo
