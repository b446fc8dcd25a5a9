#pragma once
// How a test program meets a crash. Where the framework is linked, its static set-up
// installs the program's crash catcher, which would start the program again as the crash
// reporter and wait minutes for a player to answer its window: in a test program that
// copy runs the tests anew, and the test run sees only its time limit. A test program
// instead prints the crash's stack to its standard error, with the function, source file
// and line of each frame where the program's tables tell them, and ends at once with the
// crash's signal. No record file is written and no reporter is started.
//
// The crashed program's copy may find any lock taken by a thread that the crash stopped
// (the allocator's, a stream's, the loader's), so it only starts the test program anew with
// the crash's record in its one argument, and that fresh run names and prints the frames.
//
// Threads: call on the main thread before the tests start any other.

namespace Mivo::test {

// Replaces whatever catcher static set-up installed; false when the handlers cannot be set.
bool InstallTestCrashCatcher();

// In a run started by a crashed copy of the program: prints the crash's stack and returns
// true. False in any other run, whose arguments are left as they are.
bool PrintCrashStackIfAsked(int argc, char** argv);

} // namespace Mivo::test
