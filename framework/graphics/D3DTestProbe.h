#pragma once
// The 3D probe: the small program beside the game that makes the start-up 3D test's device
// in a process of its own, and how its outcome comes back to the test.
//
// Making a device loads the machine's 3D driver into the process for good: with OpenGL in
// software, a compiler and a rasterizer of some 60 MB that stay mapped even when the test
// then leaves 3D off. A faulty driver may also crash or hang on its first use. So the
// display has the part of the test that needs the device (`D3DTester::TestDevice`) run by
// the probe: the driver goes when the probe ends, and a probe that crashes or cannot start
// is a failed test (3D off), not a lost game. A probe that does not answer within the time
// limit is killed and gives no result at all: a hung driver and a machine too busy to let a
// working one finish look the same from here, so that start goes without 3D and the next
// one tests again. The rest of the test (cached results, card lists, settings, demos) stays
// in the game's process.
//
// The probe makes a hidden window of its own, since it cannot share the game's connection
// to the window system, and its renderer as the game would make it. It writes its outcome
// to its standard output as one record:
//
//     "mivo-3d-test 1\n" FAILURE-LENGTH " " WARNING-LENGTH " " A8R8G8B8 "\n" FAILURE WARNING
//
// with decimal lengths in bytes and A8R8G8B8 "1" or "0". What a driver prints before the
// record's first line is skipped; the record counts only when the probe then exits with 0.
//
// Threads: `Run` blocks the calling thread until the probe has ended.

#include "framework/graphics/D3DTester.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Mivo {

class D3DTestProbe {
public:
    // How long the game waits for the probe. A device in software needs under a second of
    // processor time, but with every core busy the probe gets little of it: on a virtual X
    // server with one busy job per core beside other builds it took 9 to 17 s where an idle
    // machine takes under one. A minute leaves that more than three times over, and is still
    // the most a start waits for a probe that never answers.
    static constexpr uint32_t kTimeoutMs = 60000;
    // The probe's file name, beside the program.
    static constexpr const char* kProgramName = "mivo-probe3d";

    // The probe beside the running program.
    static std::string ProgramPath();

    // Runs `program` and returns its outcome. A probe that cannot start, ends by a signal or
    // with another exit code than 0, writes no whole record, or is still running after
    // `timeoutMs` gives a failure reason beginning "3D test process: ", logged once; the
    // last of these is not answered.
    static D3DTester::DeviceOutcome Run(const std::string& program, uint32_t timeoutMs);

    // The record for `outcome`.
    static std::string Encode(const D3DTester::DeviceOutcome& outcome);
    // The outcome of the first whole record in `output`; false when there is none.
    static bool Decode(std::string_view output, D3DTester::DeviceOutcome* outcome);
};

} // namespace Mivo
