/*
 * Answers the version questions with constants, and builds its debug and system texts with the
 * shared formatting helpers before passing them on.
 */
#include "framework/common/SystemInfo.h"

#include "framework/common/Strings.h"
#include "platform/Debug.h"
#include "platform/System.h"

#include <cstdarg>

namespace Mivo {

bool IsWin9x() { return false; }

bool IsVistaOrLater() { return true; }

void OutputDebugW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = VFormatWString(format, args);
    va_end(args);
    // A text that the conversion cannot represent is written as an empty string.
    platform::DebugOutput(WStringToString(text));
}

std::string GetSystemInfoText()
{
    platform::SystemVersion version = platform::GetSystemVersion();
    std::string name = version.name.empty() ? "Unknown" : version.name;
    return FormatString("%s Ver: %d.%d %s %s\r\n", name.c_str(), version.major, version.minor,
                        version.release.c_str(), version.machine.c_str());
}

} // namespace Mivo
