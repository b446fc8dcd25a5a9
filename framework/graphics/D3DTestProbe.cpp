/*
 * Runs the probe program and turns whatever comes back into one `DeviceOutcome`. `Run` accepts the
 * child's output when it exited with 0 and `Decode` finds a record in it; otherwise it words a
 * failure from the way the child ended. `Encode` writes the same text format on the probe's side,
 * so the two must change together.
 */
#include "framework/graphics/D3DTestProbe.h"

#include "platform/ChildProcess.h"
#include "platform/Debug.h"
#include "platform/FileSystem.h"

#include <cstring>

namespace Mivo {

namespace {

constexpr std::string_view kRecordStart = "mivo-3d-test 1\n";
// Longer than any failure reason or warning: a larger length is noise, not a record.
constexpr size_t kMaxTextLength = 1 << 16;

// The decimal number at the front of `text`, ended by `end`; both are taken off.
bool TakeNumber(std::string_view& text, char end, size_t& number)
{
    const size_t stop = text.find(end);
    if (stop == 0 || stop == std::string_view::npos)
        return false;
    number = 0;
    for (const char digit : text.substr(0, stop)) {
        // The limit is tested before the next digit is added, so `number` stays below 655,370
        // however many digits arrive and cannot overflow.
        if (digit < '0' || digit > '9' || number > kMaxTextLength)
            return false;
        number = number * 10 + size_t(digit - '0');
    }
    text.remove_prefix(stop + 1);
    return number <= kMaxTextLength;
}

// The record after its first line.
bool DecodeRecord(std::string_view record, D3DTester::DeviceOutcome* outcome)
{
    size_t failureLength = 0;
    size_t warningLength = 0;
    size_t a8r8g8b8 = 0;
    // Both lengths are at most 65536 here, so their sum cannot wrap. `outcome` is first written
    // once the checks hold; bytes after the two texts are ignored.
    if (!TakeNumber(record, ' ', failureLength) || !TakeNumber(record, ' ', warningLength) ||
        !TakeNumber(record, '\n', a8r8g8b8) || a8r8g8b8 > 1 || record.size() < failureLength + warningLength)
        return false;
    outcome->failureReason = record.substr(0, failureLength);
    outcome->warning = record.substr(failureLength, warningLength);
    outcome->texturesA8R8G8B8 = a8r8g8b8 == 1;
    return true;
}

std::string ProbeFailure(const platform::ChildProcessResult& probe, uint32_t timeoutMs)
{
    using End = platform::ChildProcessResult::End;
    // `code` changes its meaning with `end`: an errno value, a signal number or an exit code. Exit
    // code 0 gets here when the output held no usable record.
    switch (probe.end) {
    case End::NotStarted:
        return "could not start (" + std::string(std::strerror(probe.code)) + ")";
    case End::TimedOut:
        return "no answer within " + std::to_string(timeoutMs) + " ms";
    case End::Signalled:
        return "ended by signal " + std::to_string(probe.code);
    case End::Exited:
        break;
    }
    return probe.code == 0 ? "no outcome" : "exit code " + std::to_string(probe.code);
}

} // namespace

std::string D3DTestProbe::ProgramPath() { return platform::ProgramFolder() + kProgramName; }

D3DTester::DeviceOutcome D3DTestProbe::Run(const std::string& program, uint32_t timeoutMs)
{
    const platform::ChildProcessResult probe = platform::RunChildProcess(program, {}, timeoutMs);
    D3DTester::DeviceOutcome outcome;
    if (probe.end == platform::ChildProcessResult::End::Exited && probe.code == 0 && Decode(probe.output, &outcome))
        return outcome;
    outcome = {};
    outcome.failureReason = "3D test process: " + ProbeFailure(probe, timeoutMs);
    outcome.answered = probe.end != platform::ChildProcessResult::End::TimedOut;
    platform::DebugOutput(outcome.failureReason + "\n");
    return outcome;
}

std::string D3DTestProbe::Encode(const D3DTester::DeviceOutcome& outcome)
{
    // The reason "abc" without a warning, on a device with A8R8G8B8 textures, gives "3 0 1", a
    // newline and "abc" after the marker line. Lengths in front let the texts contain newlines
    // themselves.
    return std::string(kRecordStart) + std::to_string(outcome.failureReason.size()) + " " +
           std::to_string(outcome.warning.size()) + " " + (outcome.texturesA8R8G8B8 ? "1" : "0") + "\n" +
           outcome.failureReason + outcome.warning;
}

bool D3DTestProbe::Decode(std::string_view output, D3DTester::DeviceOutcome* outcome)
{
    // The marker counts at the start of the output or just after a newline; inside a line it is
    // passed over.
    for (size_t at = output.find(kRecordStart); at != std::string_view::npos;
         at = output.find(kRecordStart, at + 1))
        if (at == 0 || output[at - 1] == '\n')
            return DecodeRecord(output.substr(at + kRecordStart.size()), outcome);
    return false;
}

} // namespace Mivo
