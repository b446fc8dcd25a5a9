#pragma once
// The 5-bit command of a demo event that is not in the mouse short form.
//
// Input commands (0 to 9, 21, 23) are executed by the replay loop at the update they were
// recorded at; value commands (11 to 18) carry the answer of an outside operation and are
// read by that operation. Numbers not listed are never written.

namespace Mivo {

enum DemoCommand {
    DEMO_MOUSE_POSITION = 0,
    DEMO_ACTIVATE_APP = 1,
    DEMO_MINIMIZE = 2,
    DEMO_KEY_DOWN = 3,
    DEMO_KEY_UP = 4,
    DEMO_KEY_CHAR = 5,
    DEMO_CLOSE = 6,
    DEMO_MOUSE_ENTER = 7,
    DEMO_MOUSE_LEAVE = 8,
    DEMO_LOADING_COMPLETE = 9,
    DEMO_REGISTRY_READ = 11,
    DEMO_REGISTRY_WRITE = 12,
    DEMO_REGISTRY_ERASE = 13,
    DEMO_FILE_EXISTS = 14,
    DEMO_FILE_READ = 15,
    DEMO_FILE_WRITE = 16,
    DEMO_HTTP_RESULT = 17,
    DEMO_SYNC = 18,
    DEMO_MOUSE_WHEEL = 21,
    DEMO_DISPLAY_MODE = 23,
    DEMO_FILLER = 31,
};

constexpr bool IsDemoValueCommand(int command)
{
    return command >= DEMO_REGISTRY_READ && command <= DEMO_SYNC;
}

} // namespace Mivo
