/*
 * Packs demo events into a bit stream and unpacks them for replay. Each event starts with a 4-bit
 * step from the previous event's update and a bit that tells the mouse short form from a 5-bit
 * command. Writing and reading both carry mPendingStamp and the mouse position forward, because
 * steps and short moves are stored as differences. A reader calls ReadHeader first and takes the
 * payload with ReadInputEvent once the event's update has come.
 */
#include "framework/app/demo/DemoStream.h"

#include <cstdlib>

namespace Mivo {

// Expects updateCount not to lie before mPendingStamp, as the step is written as a plain 4-bit
// count. From update 100 to 103 it writes 3.
void DemoStream::WriteTimeStamp(int updateCount)
{
    std::lock_guard lock(mLock);
    // A gap too long for one step is bridged by filler commands of 10 bits, each moving the stamp
    // on by kMaxDelta.
    while (updateCount - mPendingStamp > kMaxDelta) {
        mBuffer.WriteBits(kMaxDelta, 4);
        mBuffer.WriteBits(0, 1);
        mBuffer.WriteBits(DEMO_FILLER, 5);
        mPendingStamp += kMaxDelta;
    }
    mBuffer.WriteBits(updateCount - mPendingStamp, 4);
    mPendingStamp = updateCount;
}

void DemoStream::WriteCommand(int updateCount, DemoCommand command)
{
    // WriteTimeStamp takes the same lock again, so mLock has to be a recursive mutex.
    std::lock_guard lock(mLock);
    WriteTimeStamp(updateCount);
    mBuffer.WriteBits(0, 1);
    mBuffer.WriteBits(command, 5);
}

void DemoStream::WriteMousePosition(int updateCount, int x, int y)
{
    std::lock_guard lock(mLock);
    int dx = x - mMouseX;
    int dy = y - mMouseY;
    // The short form takes 18 bits against 34 for an absolute position. Moving from (100, 50) to
    // (103, 48) stores 3 and -2.
    if (std::abs(dx) >= kMaxRelativeMove || std::abs(dy) >= kMaxRelativeMove) {
        WriteCommand(updateCount, DEMO_MOUSE_POSITION);
        mBuffer.WriteBits(x, 12);
        mBuffer.WriteBits(y, 12);
    } else {
        // Even a message that did not move the mouse is written: the live program hands
        // every mouse message to the widgets as a move before any press or release, and
        // the replay must do the same.
        WriteTimeStamp(updateCount);
        mBuffer.WriteBits(1, 1);
        mBuffer.WriteBits(0, 1);
        mBuffer.WriteBits(dx, 6);
        mBuffer.WriteBits(dy, 6);
    }
    mMouseX = x;
    mMouseY = y;
}

void DemoStream::WriteMouseButton(int updateCount, bool down, int button)
{
    std::lock_guard lock(mLock);
    WriteTimeStamp(updateCount);
    mBuffer.WriteBits(1, 1);
    mBuffer.WriteBits(1, 1);
    mBuffer.WriteBits(down ? 1 : 0, 1);
    mBuffer.WriteBits(button, 3);
}

bool DemoStream::ReadHeader(int updateCount)
{
    std::lock_guard lock(mLock);
    if (mHeaderNeeded) {
        // Steps add up, so a header must be read exactly once per event; while mHeaderNeeded is
        // false, calls only compare the stamp.
        mPendingStamp += mBuffer.ReadBits(4, false);
        mPendingMouse = mBuffer.ReadBits(1, false) != 0;
        mPendingCode = mBuffer.ReadBits(mPendingMouse ? 1 : 5, false);
        mHeaderNeeded = false;
    }
    return updateCount == mPendingStamp;
}

bool DemoStream::IsEventDue(int updateCount) const
{
    if (updateCount != mPendingStamp)
        return false;
    // With no header read yet, true means only that the stream has more data: the next event may
    // still belong to a later update.
    return !mHeaderNeeded || !AtEnd();
}

DemoInputEvent DemoStream::ReadInputEvent()
{
    std::lock_guard lock(mLock);
    DemoInputEvent event;
    event.mMouse = mPendingMouse;
    event.mCode = mPendingCode;
    if (mPendingMouse)
        ReadMousePayload(event);
    else
        ReadCommandPayload(event);
    return event;
}

void DemoStream::ReadMousePayload(DemoInputEvent& event)
{
    if (event.mCode == 0) {
        // The offsets are signed and build on the last position, so skipping one move would shift
        // all moves up to the next absolute position.
        mMouseX += mBuffer.ReadBits(6, true);
        mMouseY += mBuffer.ReadBits(6, true);
        event.mA = mMouseX;
        event.mB = mMouseY;
        return;
    }
    event.mA = mBuffer.ReadBits(1, false);
    event.mB = mBuffer.ReadBits(3, true);
}

void DemoStream::ReadCommandPayload(DemoInputEvent& event)
{
    switch (event.mCode) {
    case DEMO_MOUSE_POSITION:
        mMouseX = mBuffer.ReadBits(12, false);
        mMouseY = mBuffer.ReadBits(12, false);
        event.mA = mMouseX;
        event.mB = mMouseY;
        break;
    case DEMO_ACTIVATE_APP:
        event.mA = mBuffer.ReadBits(1, false);
        break;
    case DEMO_MINIMIZE:
        event.mA = mBuffer.ReadBits(8, false) != 0 ? 1 : 0;
        break;
    case DEMO_KEY_DOWN:
    case DEMO_KEY_UP:
        event.mA = mBuffer.ReadBits(8, false);
        break;
    case DEMO_KEY_CHAR:
        // The inner read runs first: its single bit chooses between a 16-bit and an 8-bit
        // character.
        event.mA = mBuffer.ReadBits(mBuffer.ReadBits(1, false) != 0 ? 16 : 8, false);
        break;
    case DEMO_MOUSE_WHEEL:
        event.mA = mBuffer.ReadBits(8, true);
        break;
    case DEMO_DISPLAY_MODE:
        event.mA = mBuffer.ReadBits(8, false) != 0 ? 1 : 0;
        event.mB = mBuffer.ReadBits(8, false);
        break;
    default:
        break; // no payload of its own, or a value event left for its operation
    }
}

void DemoStream::SetData(const uint8_t* bytes, int count)
{
    std::lock_guard lock(mLock);
    mBuffer.Clear();
    mBuffer.SetData(bytes, count);
    // Puts reading back at the first bit. Only the buffer is replaced here; the stamp and mouse
    // position stay as they were.
    mBuffer.Rewind();
}

} // namespace Mivo
