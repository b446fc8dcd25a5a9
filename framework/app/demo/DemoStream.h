#pragma once
// DemoStream: the event stream of a demo and the state needed to write or read it.
//
// The stream is one bit sequence in `Buffer` order. Each event is a header, then a payload:
//   delta   4 bits   the event's update number minus the previous event's (0 before the
//                    first); longer gaps are stretched with filler events
//   kind    1 bit    1 = mouse short form, 0 = command
//   code    1 bit    mouse: 0 = relative move (dx, dy: 6 bits signed each),
//                           1 = button (down: 1 bit, button: 3 bits signed)
//           5 bits   command: a `DemoCommand`, payload as listed there
// The stream has no lengths and no resynchronisation marks, so events must be read in the
// order they were written.
//
// Threads: the main thread and the loading thread both use the stream; every use of it,
// from header to payload, holds `GetLock()`.

#include "framework/app/demo/DemoCommand.h"
#include "framework/common/Buffer.h"

#include <atomic>
#include <mutex>

namespace Mivo {

// The payload of an input event, as the replay loop executes it.
struct DemoInputEvent {
    bool mMouse = false; // mouse short form; `mCode` is then the sub-kind
    int mCode = 0;
    // Mouse moves and positions: the new position. Buttons: down flag and button code.
    // Commands: their one or two values (activation bit, key code, character, wheel
    // notches, windowed flag and refresh rate, ...).
    int mA = 0;
    int mB = 0;
};

class DemoStream {
public:
    // The longest gap one delta field holds.
    static constexpr int kMaxDelta = 15;
    // A mouse move of this many pixels or more on either axis is written as a position.
    static constexpr int kMaxRelativeMove = 32;

    Buffer& GetBuffer() { return mBuffer; }
    const Buffer& GetBuffer() const { return mBuffer; }
    std::recursive_mutex& GetLock() { return mLock; }

    // -- Recording --
    // The delta field of a new event at `updateCount`, after filler events for a gap
    // longer than `kMaxDelta`.
    void WriteTimeStamp(int updateCount);
    // Time stamp, kind 0 and `command`; the caller writes the payload.
    void WriteCommand(int updateCount, DemoCommand command);
    // A mouse message's position: a relative move (0, 0 when unchanged) when both axes
    // moved less than `kMaxRelativeMove`, else the absolute position.
    void WriteMousePosition(int updateCount, int x, int y);
    void WriteMouseButton(int updateCount, bool down, int button);

    // -- Playback --
    // Reads the next header when one is needed; true when the pending event is due at
    // `updateCount`.
    bool ReadHeader(int updateCount);
    // The pending event has been consumed; the next header must be read.
    void SetHeaderNeeded() { mHeaderNeeded = true; }
    bool IsHeaderNeeded() const { return mHeaderNeeded; }
    bool IsPendingMouse() const { return mPendingMouse; }
    int GetPendingCode() const { return mPendingCode; }
    int GetPendingStamp() const { return mPendingStamp; }
    // True when an event may still come due at `updateCount`, so the replay loop has to run
    // before the next update. An exhausted stream holds nothing back.
    bool IsEventDue(int updateCount) const;
    // True when no further event can follow: what is left is the padding of the last byte,
    // which is shorter than any event.
    bool AtEnd() const { return mBuffer.GetBitLength() - mBuffer.GetReadBitPos() < 8; }
    // The payload of the pending input event, whose header has been read; mouse moves and
    // positions move the tracked mouse position. Value commands and fillers read nothing.
    DemoInputEvent ReadInputEvent();

    // Set by the main thread when it stops before a due value event that the loading
    // thread is to read; both threads hold the lock.
    bool IsLeftForLoading() const { return mLeftForLoading; }
    void SetLeftForLoading(bool left) { mLeftForLoading = left; }

    // The last mouse position of the stream (recording and playback).
    int GetMouseX() const { return mMouseX; }
    int GetMouseY() const { return mMouseY; }

    // Replaces the stream with `count` bytes to be read from the start.
    void SetData(const uint8_t* bytes, int count);

private:
    void ReadMousePayload(DemoInputEvent& event);
    void ReadCommandPayload(DemoInputEvent& event);

    Buffer mBuffer;
    std::recursive_mutex mLock;
    int mPendingStamp = 0;
    bool mHeaderNeeded = true;
    bool mPendingMouse = false;
    int mPendingCode = 0;
    // Read by the cursor thread while playback moves them.
    std::atomic<int> mMouseX{0};
    std::atomic<int> mMouseY{0};
    bool mLeftForLoading = false;
};

} // namespace Mivo
