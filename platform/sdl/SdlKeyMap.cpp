// Translation of SDL key codes into virtual-key codes: letters and digits map to their
// upper-case ASCII codes, everything else through one table.
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <unordered_map>

namespace platform {
namespace {

// Built on the first call and shared by both directions. Several SDL keys may give one virtual key
// (left and right Shift both give VK_SHIFT), so the reverse lookup has to choose among them.
// Letters, digits and F1 to F12 are absent because both callers handle those ranges by arithmetic
// first.
const std::unordered_map<int32_t, int>& KeyTable()
{
    static const std::unordered_map<int32_t, int> table = {
        {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},          {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},    {SDLK_SPACE, VK_SPACE},
        {SDLK_LSHIFT, VK_SHIFT},     {SDLK_RSHIFT, VK_SHIFT},     {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},    {SDLK_LALT, VK_MENU},        {SDLK_RALT, VK_MENU},
        {SDLK_PAUSE, VK_PAUSE},      {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},    {SDLK_END, VK_END},          {SDLK_HOME, VK_HOME},
        {SDLK_LEFT, VK_LEFT},        {SDLK_UP, VK_UP},            {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN},        {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},    {SDLK_LGUI, VK_LWIN},        {SDLK_RGUI, VK_RWIN},
        {SDLK_APPLICATION, VK_APPS}, {SDLK_KP_0, VK_NUMPAD0},     {SDLK_KP_1, VK_NUMPAD0 + 1},
        {SDLK_KP_2, VK_NUMPAD0 + 2}, {SDLK_KP_3, VK_NUMPAD0 + 3}, {SDLK_KP_4, VK_NUMPAD0 + 4},
        {SDLK_KP_5, VK_NUMPAD0 + 5}, {SDLK_KP_6, VK_NUMPAD0 + 6}, {SDLK_KP_7, VK_NUMPAD0 + 7},
        {SDLK_KP_8, VK_NUMPAD0 + 8}, {SDLK_KP_9, VK_NUMPAD0 + 9}, {SDLK_KP_MULTIPLY, VK_MULTIPLY},
        {SDLK_KP_PLUS, VK_ADD},      {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL},
        {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
        {SDLK_SEMICOLON, VK_OEM_1},  {SDLK_EQUALS, VK_OEM_PLUS},  {SDLK_COMMA, VK_OEM_COMMA},
        {SDLK_MINUS, VK_OEM_MINUS},  {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
        {SDLK_BACKQUOTE, VK_OEM_3},  {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
        {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
    };
    return table;
}

} // namespace

// Ranges first, table last: SDLK_c is two past SDLK_a and gives 'A' + 2 = 'C'. A key found in
// neither gives 0.
int SdlKeyToVirtualKey(int32_t sdlKey)
{
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return 'A' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return '0' + (sdlKey - SDLK_0);
    // SDL numbers F1 to F12 consecutively but F13 onwards elsewhere, so the offset holds only up
    // to F12.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return VK_F1 + (sdlKey - SDLK_F1);
    auto it = KeyTable().find(sdlKey);
    return it == KeyTable().end() ? 0 : it->second;
}

// Letters must come as upper-case codes: lower-case 'p' is 0x70, the value of VK_F1, and would
// yield SDLK_F1.
int32_t VirtualKeyToSdlKey(int virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return SDLK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return SDLK_0 + (virtualKey - '0');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return SDLK_F1 + (virtualKey - VK_F1);
    // The map's iteration order is unspecified, so the whole table is scanned and the smallest
    // match wins, which keeps the answer stable. VK_RETURN matches both SDLK_RETURN (13) and the
    // far larger SDLK_KP_ENTER, and yields SDLK_RETURN. 0 means no match so far and, at the end,
    // none at all.
    int32_t found = 0;
    for (const auto& [sdlKey, vk] : KeyTable())
        if (vk == virtualKey && (found == 0 || sdlKey < found))
            found = sdlKey;
    return found;
}

} // namespace platform
