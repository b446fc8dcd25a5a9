#pragma once
// Screenshots (the F11 debug key): the screen's drawing buffer written as the next
// numbered PNG, user data folder + "_screenshots/image<n>.png", never over an older one.
//
// Threads: main thread, between frames.

#include <string>

namespace Mivo {

class MemoryImage;

// One above the highest n of the files "image<n>.png" in `folder` (a trailing separator
// is optional); 1 when there are none or the folder cannot be listed.
int NextScreenshotNumber(const std::string& folder);

// Writes the pixels of `screen`, made opaque, to the next numbered file, creating the
// folder as needed. The file appears under its name only once it is whole; a failed write
// leaves nothing behind. Returns the file written, or "" when there is no screen, it has no
// pixels, or the file could not be written.
std::string TakeScreenshot(MemoryImage* screen);

} // namespace Mivo
