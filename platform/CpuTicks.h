#pragma once
// The processor's time-stamp counter, for profiling: reading it costs no system call. Its
// rate is not known in advance; `CalibrateCpuTickRate` measures it against the
// high-resolution counter of platform/Clock.h.
//
// Threads: any thread may read the counter. Calibration busy-waits on the calling thread.

#include <cstdint>

namespace platform {

// Ticks since an arbitrary start. Where the processor has no readable counter it is the
// monotonic clock in nanoseconds.
uint64_t ReadCpuTicks();

// Time-stamp ticks per second, measured over 10 ms of the active clock's high-resolution
// counter while busy-waiting at the highest priority the process may take; 0 when the
// counter has no frequency.
int64_t CalibrateCpuTickRate();

} // namespace platform
