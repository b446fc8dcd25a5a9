/*
 * Builds synthetic SDL events and queues them for one window. The push functions share one path:
 * zero an event, fill in its fields, address it with the window's SDL id, and queue it only if
 * that id is nonzero. No state is kept between calls, so a full click takes two, a press and a
 * release.
 */
#include "platform/sdl/SdlInputScript.h"

#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {

// The SDL id of the window's SDL window; 0 when it has none.
uint32_t SdlIdOf(WindowHandle window)
{
    SDL_Window* sdl = SdlWindowOf(window);
    return sdl ? SDL_GetWindowID(sdl) : 0;
}

bool Push(SDL_Event& event)
{
    // SDL_PushEvent returns 1 when queued, 0 when an event filter dropped the event and a negative
    // number on error, so only 1 counts.
    return SDL_PushEvent(&event) == 1;
}

} // namespace

bool SdlPushMouseMotion(WindowHandle window, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SdlIdOf(window);
    event.motion.x = x;
    event.motion.y = y;
    return event.motion.windowID != 0 && Push(event);
}

bool SdlPushMouseButton(WindowHandle window, int x, int y, int button, bool down, int clicks)
{
    // Slot 0 is filler so that the 1-based button indexes directly: 3 picks SDL_BUTTON_RIGHT.
    static const uint8_t kButtons[] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};
    if (button < 1 || button > 3)
        return false;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SdlIdOf(window);
    event.button.button = kButtons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = uint8_t(clicks);
    event.button.x = x;
    event.button.y = y;
    return event.button.windowID != 0 && Push(event);
}

bool SdlPushWheel(WindowHandle window, int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SdlIdOf(window);
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event.wheel.windowID != 0 && Push(event);
}

bool SdlPushKey(WindowHandle window, int virtualKey, bool down)
{
    int32_t key = VirtualKeyToSdlKey(virtualKey);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlIdOf(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // A key of 0 means the virtual key has no SDL counterpart; the event is then dropped.
    return key != 0 && event.key.windowID != 0 && Push(event);
}

bool SdlPushText(WindowHandle window, const std::string& utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SdlIdOf(window);
    // One byte must stay free for the terminator copied below: 31 bytes fit the 32-byte field, 32
    // do not.
    if (utf8.size() >= sizeof event.text.text)
        return false;
    std::memcpy(event.text.text, utf8.c_str(), utf8.size() + 1);
    return event.text.windowID != 0 && Push(event);
}

} // namespace platform
