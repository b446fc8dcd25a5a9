#pragma once
// Opening a web link in the user's browser.
//
// Only "http://" and "https://" links are opened, through the desktop's opener program
// started with an argument vector (never a shell), so no character of a link can run a
// command. Thread-safe.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// True when the opener was started for `url`; false for another scheme, a link holding
// control characters, or when the opener cannot be started. The browser itself comes up
// later, or not at all, without further notice.
bool OpenLink(std::string_view url);

// Tests: `handler` takes the place of the opener for links that pass the checks; an empty
// one restores the opener.
void SetLinkHandler(std::function<bool(const std::string&)> handler);

} // namespace platform
