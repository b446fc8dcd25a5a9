#pragma once
// The debugger output of the original program. A program run by a player writes it to a
// log file of its own in the user's data folder, one file per run with the last few kept,
// and to the standard error stream only when asked (`SetDebugEcho`, or the environment
// variable MIVO_DEBUG_STDERR set to anything but "0"). Until a log is opened (tools, tests)
// the output goes to the standard error stream as it comes. One write per message, so that
// lines from several threads do not interleave.
//
// Threads: any thread.

#include <string>
#include <string_view>

namespace platform {

void DebugOutput(std::string_view text);
// A message that the user must see where no window can show it (a fatal error without a
// display): into the log like the debug output, and to the standard error stream whether
// echoing or not.
void ErrorOutput(std::string_view text);

// Starts this run's log in `folder` (made when missing) as "debug-<date>-<time>-<pid>.log"
// and deletes the oldest logs there beyond the newest `keep`. The output then goes to the
// file, and to the standard error stream only while echoing. False, with the output left on
// the standard error stream, when the file cannot be made.
bool OpenDebugLog(const std::string& folder, int keep);
// Ends the log; the output goes to the standard error stream again.
void CloseDebugLog();
// The path of the open log; "" when none is open.
std::string DebugLogPath();

// Whether the output also goes to the standard error stream while a log is open; on from
// the start when MIVO_DEBUG_STDERR is set to anything but "0".
void SetDebugEcho(bool on);

} // namespace platform
