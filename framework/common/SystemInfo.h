// Questions about the system the program runs on, and debug output.
//
// The version checks keep the program's two families of behaviour: this system always
// counts as a modern one (per-user data folder, wide-text windows), never as the old
// 8-bit family.
//
// Threads: every function may be called from any thread.
#pragma once

#include <string>

namespace Mivo {

// Always false: the old 8-bit system family does not exist here.
bool IsWin9x();
// Always true: the system has per-user data folders and wide-text windows.
bool IsVistaOrLater();

// Formats like FormatWString, converts like WStringToString and writes the text to the
// debug output (standard error) in one piece.
void OutputDebugW(const wchar_t* format, ...);

// One line describing the system for crash reports, in the form
// "<kernel> Ver: <major>.<minor> <release> <machine>\r\n", e.g.
// "Linux Ver: 6.1 6.1.0-18-amd64 x86_64\r\n".
std::string GetSystemInfoText();

} // namespace Mivo
