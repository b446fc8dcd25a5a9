/*
 * Turns a sound error code into its fixed text by using the code as an index into one table, with
 * a shared text for codes that have none of their own.
 */
#include "library/errSnd_e.h"

#include <array>

namespace {

constexpr const char* kUnknown = "Sond unknown errror";

// A text's place is its code, so entries must not be moved or removed: 6, thrown for a bad wave
// header, is "Bad file format". Slot 24 only keeps the later codes in place.
constexpr std::array<const char*, 33> kTexts = {
    kUnknown,
    "Error creating direct sound",
    "Error setting cooperative level",
    "Error creating primary buffer",
    "Error setting primary buffer format",
    "Error creating  listener",
    "Bad file format",
    "Bad params",
    "Bad initialization",
    "Bad file data",
    "Error restoring buffer",
    "Error locking buffer",
    "Error reading buffer",
    "Error reseting file",
    "Error parsing file",
    "Error reding file",
    "Error getting status",
    "Error getting free buffer",
    "Error filling buffer",
    "Out from memory",
    "Error  duplicating sound buffer",
    "Error getting current position",
    "Error creating sound buffer",
    "Error quering interface",
    kUnknown,
    "Error getting 3D buffer interface",
    "Error setting cone orientation",
    "Error setting position",
    "Error setting listener parameters",
    "Error setting volume",
    "Error setting current position",
    "Error stopping sound",
    "Error playing sound",
};

} // namespace

const char* errSnd_e::CodeText(int code)
{
    // The range is tested before indexing: 32 is the last entry, while 33 and -1 get the unknown
    // text.
    return code >= 1 && code < static_cast<int>(kTexts.size()) ? kTexts[code] : kUnknown;
}
