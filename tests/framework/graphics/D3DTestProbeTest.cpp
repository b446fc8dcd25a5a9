// The 3D probe: its record written and read back, damaged records, the probe program itself
// on SDL's dummy driver, probes that crash, fail, say nothing or cannot start, each of which
// is a failed test rather than a lost program, and a probe that hangs, which gives no answer.

#include "framework/graphics/D3DTestProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

namespace Mivo {
namespace {

namespace fs = std::filesystem;
using Outcome = D3DTester::DeviceOutcome;

void ExpectSame(const Outcome& got, const Outcome& wanted, const std::string& context)
{
    EXPECT_EQ(got.failureReason, wanted.failureReason) << context;
    EXPECT_EQ(got.warning, wanted.warning) << context;
    EXPECT_EQ(got.texturesA8R8G8B8, wanted.texturesA8R8G8B8) << context;
    EXPECT_EQ(got.answered, wanted.answered) << context;
}

TEST(D3DTestProbeRecord, ReadsBackAsWrittenAfterADriversChatter)
{
    const Outcome outcomes[] = {
        {"", "", true},
        {"DXError - CreateSurface (Primary): DDERR_OUTOFVIDEOMEMORY", "", true},
        {"", "A8R8G8B8 texture format not supported.", false},
        // Texts that look like numbers, line ends or the record's own first line.
        {"12 34\n", "mivo-3d-test 1\n0 0 1\n", true},
    };
    for (const Outcome& outcome : outcomes) {
        const std::string record = D3DTestProbe::Encode(outcome);
        for (const std::string& output : {record, "libEGL warning: no device\n" + record + "at exit\n"}) {
            Outcome decoded{"stale", "stale", !outcome.texturesA8R8G8B8};
            ASSERT_TRUE(D3DTestProbe::Decode(output, &decoded)) << output;
            ExpectSame(decoded, outcome, output);
        }
    }
}

TEST(D3DTestProbeRecord, DamagedRecordIsNoOutcome)
{
    const char* const outputs[] = {
        "",
        "mivo-3d-test 1\n",
        "mivo-3d-test 1\n5 0 1\nabc",             // cut short
        "mivo-3d-test 1\n0 0 1",                  // first line without its end
        "mivo-3d-test 1\n-1 0 1\n",
        "mivo-3d-test 1\n 0 0 1\n",
        "mivo-3d-test 1\n0 0 2\n",
        "mivo-3d-test 1\n99999999999999999999999 0 1\n",
        "mivo-3d-test 2\n0 0 1\n",                // another version
        "chatter mivo-3d-test 1\n0 0 1\n",        // not at the start of a line
    };
    for (const char* output : outputs) {
        Outcome decoded;
        EXPECT_FALSE(D3DTestProbe::Decode(output, &decoded)) << output;
    }
}

TEST(D3DTestProbeProgram, TestsADeviceOfItsOwn)
{
    // SDL's dummy driver (the tests' environment, which the probe inherits) gives the probe
    // the software renderer, which passes every test.
    const Outcome outcome = D3DTestProbe::Run(MIVO_PROBE3D_PROGRAM, D3DTestProbe::kTimeoutMs);
    ExpectSame(outcome, {"", "", true}, "probe");
}

// Stand-in probes: small scripts in a folder of their own.
class D3DTestProbeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path() / ("mivo-probe-" + std::to_string(std::random_device()()));
        fs::create_directories(mFolder);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::string WriteProbe(const std::string& body)
    {
        const fs::path path = mFolder / ("probe" + std::to_string(mProbes++));
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    fs::path mFolder;
    int mProbes = 0;
};

TEST_F(D3DTestProbeRun, OutcomeComesBackOnlyFromAProbeThatEndsWell)
{
    struct Case {
        const char* body;
        Outcome outcome;
    };
    const Case cases[] = {
        {"printf 'mivo-3d-test 1\\n0 22 0\\nClip problem detected.'", {"", "Clip problem detected.", false}},
        {"printf 'mivo-3d-test 1\\n0 0 1\\n'; kill -SEGV $$", {"3D test process: ended by signal 11", "", true}},
        {"printf 'mivo-3d-test 1\\n0 0 1\\n'; exit 2", {"3D test process: exit code 2", "", true}},
        {"echo 'no device here'", {"3D test process: no outcome", "", true}},
    };
    for (const Case& c : cases)
        ExpectSame(D3DTestProbe::Run(WriteProbe(c.body), D3DTestProbe::kTimeoutMs), c.outcome, c.body);

    ExpectSame(D3DTestProbe::Run((mFolder / "missing").string(), D3DTestProbe::kTimeoutMs),
               {"3D test process: could not start (No such file or directory)", "", true}, "missing");
}

TEST_F(D3DTestProbeRun, HangingProbeGivesNoAnswerAtTheTimeLimit)
{
    const std::string probe = WriteProbe("exec sleep 30");
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = D3DTestProbe::Run(probe, 300);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ExpectSame(outcome, {"3D test process: no answer within 300 ms", "", true, false}, "hanging");
}

} // namespace
} // namespace Mivo
