#pragma once
// Start-up time: from the exec of the game to its title's Continue enabled (loading over, the
// logos skipped by a press at the first update, as an impatient player does), beside a bare
// SDL program that opens the same full-screen window with its renderer and streaming
// texture, presents one black frame, opens the same audio device and stops there. Both are
// this benchmark program started again with a switch of its own, so they load the same
// libraries; the game runs as the program does (its own folder's content, the real clock
// and main loop, SDL's drivers from the environment), its players and settings in a
// temporary folder.
//
// The child writes the moment it got there, read on the monotonic clock that parent and
// child share, on its standard output ("ready <nanoseconds>") and ends. The parent's main
// thread only.

#include <string>

namespace Mivo::bench {

// The switch that makes the program a start-up child, followed by `kGameChild` or
// `kBareChild`.
inline constexpr const char* kStartUpSwitch = "--startup-child=";
inline constexpr const char* kGameChild = "game";
inline constexpr const char* kBareChild = "bare";

// Seconds from the exec of a child of `kind` to its report; negative, with `failure` set,
// when it did not report within two minutes or ended otherwise than well.
double TimeStartUp(const std::string& kind, std::string& failure);

// What a child of `kind` runs; the process's exit status.
int RunStartUpChild(const std::string& kind);

} // namespace Mivo::bench
