#pragma once
// Termination requests from outside the program: SIGTERM (the desktop ending the session, a
// kill) and SIGINT (Ctrl+C in a terminal).
//
// A request goes to the program's main loop, which closes the program its ordinary way (the
// windows close, the settings are written): its message pump takes the request with
// `TakeTerminationRequest`. A program that cannot act on the request still ends: when the
// pump has not taken it within `takeWithinMs` (the main thread is blocked, or held in a
// modal box's own loop), when the program has not ended `endWithinMs` after the pump took
// it, or at a second request, the process ends as the signal's default action ends it.
//
// A signal that already has a handler, or that the program was started with ignored (SIGINT
// of a job started in the background), is left as it is.
//
// No thread of its own: a timer sends the request's signal again once a bound has passed,
// and by then that signal has its default action. Threads: any thread may install; the
// pump's thread takes the request.

namespace platform {

constexpr int kTerminationTakeWithinMs = 5000;
constexpr int kTerminationEndWithinMs = 30000;

// Installs the handlers and their timers; later calls do nothing.
void InstallTerminationWatch(int takeWithinMs = kTerminationTakeWithinMs,
                             int endWithinMs = kTerminationEndWithinMs);

// True once, when a request has arrived: the program should close now.
bool TakeTerminationRequest();

} // namespace platform
