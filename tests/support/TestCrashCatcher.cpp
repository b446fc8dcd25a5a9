// The stack of a crashed test, named by addr2line from the program's symbol and line tables,
// or by the exported symbols where those say nothing (the system's libraries carry none).
// The naming runs in a fresh start of the test program, which the catcher's copy of the
// crashed one starts with the record written out in hexadecimal; the crashed program waits
// for it (within the catcher's time limit), so its memory map can still be read.

#include "tests/support/TestCrashCatcher.h"

#include "platform/ChildProcess.h"
#include "platform/CrashCatcher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace Mivo::test {

namespace {

// Naming a large test program's frames takes addr2line a moment, and a loaded machine many
// more; the limits only end a copy that is stuck.
constexpr uint32_t kSymbolizerTimeoutMs = 30000;
constexpr int kCollectTimeoutMs = 45000;
constexpr size_t kMaxSymbolizerOutput = 1 << 20;

constexpr char kStackRequest[] = "--print-crash-stack=";
constexpr size_t kStackRequestLength = sizeof kStackRequest - 1;
constexpr char kHexDigits[] = "0123456789abcdef";

// Filled at install, so that the crashed program's copy only copies bytes into them.
char gProgramPath[4096];
char gStackRequest[kStackRequestLength + 2 * sizeof(platform::CrashRecord) + 1];

// One frame of the stack. Return addresses point past their call; one less lies inside
// it, so the line named is the call's.
struct Frame {
    uint64_t address = 0;
    std::string module;      // the mapped file holding the address; "" for none
    uint64_t moduleBase = 0; // what addresses in the module's tables are relative to
    std::string function = "??";
    std::string place;       // "file:line" when the line tables have it
};

// An ELF program linked at a fixed address (ET_EXEC) has absolute addresses in its tables;
// a position-independent one and every library have addresses relative to their load base.
bool IsFixedAddressProgram(const std::string& path)
{
    unsigned char header[18] = {};
    std::ifstream file(path, std::ios::binary);
    return file.read(reinterpret_cast<char*>(header), sizeof header) && header[16] == 2 && header[17] == 0;
}

// Fills in each frame's module from the crashed process's memory map. A file's load base is
// where its lowest mapping starts, the one of its first bytes.
void FindModules(int processId, std::vector<Frame>& frames)
{
    std::ifstream maps("/proc/" + std::to_string(processId) + "/maps");
    std::map<std::string, uint64_t> bases;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        uint64_t start = 0, end = 0;
        if (path.empty() || path[0] != '/' || std::sscanf(range.c_str(), "%lx-%lx", &start, &end) != 2)
            continue;
        if (bases.count(path) == 0)
            bases[path] = IsFixedAddressProgram(path) ? 0 : start;
        for (Frame& frame : frames)
            if (frame.address >= start && frame.address < end) {
                frame.module = path;
                frame.moduleBase = bases[path];
            }
    }
}

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::error_code error;
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

std::string Hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(value));
    return text;
}

// One addr2line run per module, which answers two lines per address: the function and
// "file:line", each "??" when its tables do not say.
void NameFromLineTables(std::vector<Frame>& frames)
{
    const std::string addr2line = FindProgram("addr2line");
    if (addr2line.empty())
        return;
    std::map<std::string, std::vector<Frame*>> byModule;
    for (Frame& frame : frames)
        if (!frame.module.empty())
            byModule[frame.module].push_back(&frame);
    for (const auto& [module, inModule] : byModule) {
        std::vector<std::string> arguments{"-f", "-C", "-e", module};
        for (const Frame* frame : inModule)
            arguments.push_back(Hex(frame->address - frame->moduleBase));
        std::istringstream answer(
            platform::RunChildProcess(addr2line, arguments, kSymbolizerTimeoutMs, kMaxSymbolizerOutput).output);
        std::string function, place;
        for (Frame* frame : inModule) {
            if (!std::getline(answer, function) || !std::getline(answer, place))
                break;
            if (function != "??")
                frame->function = function;
            if (place.compare(0, 2, "??") != 0)
                frame->place = place;
        }
    }
}

std::string Demangle(const std::string& name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && readable ? readable.get() : name;
}

void NameFromExportedSymbols(std::vector<Frame>& frames)
{
    for (Frame& frame : frames) {
        std::string name;
        uint64_t displacement = 0;
        if (frame.function == "??" && platform::FindSymbol(frame.address, name, displacement))
            frame.function = Demangle(name);
    }
}

std::string FormatTrace(const platform::CrashRecord& record, const std::vector<Frame>& frames)
{
    std::string text = "*** The test program crashed: signal " + std::to_string(record.signal) + " (" +
                       strsignal(record.signal) + ") at " + Hex(record.address) + " in thread " +
                       std::to_string(record.threadId) + ". Its stack:\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        text += "  #" + std::to_string(i) + " " + Hex(record.frames[i]) + " " + frame.function;
        if (!frame.place.empty())
            text += " at " + frame.place;
        if (!frame.module.empty())
            text += " (" + std::filesystem::path(frame.module).filename().string() + "+" +
                    Hex(frame.address - frame.moduleBase) + ")";
        text += "\n";
    }
    return text;
}

void PrintCrashTrace(const platform::CrashRecord& record)
{
    std::vector<Frame> frames(record.frameCount);
    for (int i = 0; i < record.frameCount; ++i)
        frames[i].address = i == 0 ? record.frames[i] : record.frames[i] - 1;
    FindModules(record.processId, frames);
    NameFromLineTables(frames);
    NameFromExportedSymbols(frames);
    std::fputs(FormatTrace(record, frames).c_str(), stderr);
    std::fflush(stderr);
}

// Runs in the crashed program's copy, where no other thread runs but any lock may be taken:
// no allocation, no locked stream, nothing but bytes and system calls.
void StartStackPrinter(const platform::CrashRecord& record)
{
    // What the test wrote and the crashed program never flushed is in this copy's buffer.
    fflush_unlocked(stdout);
    char* digit = gStackRequest + kStackRequestLength;
    for (unsigned char byte : std::string_view(reinterpret_cast<const char*>(&record), sizeof record)) {
        *digit++ = kHexDigits[byte >> 4];
        *digit++ = kHexDigits[byte & 15];
    }
    *digit = 0;
    char* arguments[] = {gProgramPath, gStackRequest, nullptr};
    execve(gProgramPath, arguments, environ);
}

int HexValue(char digit)
{
    const char* found = digit != 0 ? std::strchr(kHexDigits, digit) : nullptr;
    return found != nullptr ? static_cast<int>(found - kHexDigits) : -1;
}

// The record back from its hexadecimal form; false when the text is not one.
bool DecodeRecord(std::string_view hex, platform::CrashRecord& record)
{
    if (hex.size() != 2 * sizeof record)
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return record.magic == platform::CrashRecord::kMagic && record.frameCount > 0 &&
           record.frameCount <= platform::CrashRecord::kMaxFrames;
}

} // namespace

bool PrintCrashStackIfAsked(int argc, char** argv)
{
    if (argc != 2 || std::strncmp(argv[1], kStackRequest, kStackRequestLength) != 0)
        return false;
    platform::CrashRecord record;
    if (DecodeRecord(argv[1] + kStackRequestLength, record))
        PrintCrashTrace(record);
    else
        std::fputs("*** The test program crashed; its crash record did not reach the stack printer.\n", stderr);
    return true;
}

bool InstallTestCrashCatcher()
{
    const ssize_t length = readlink("/proc/self/exe", gProgramPath, sizeof gProgramPath - 1);
    if (length <= 0)
        return false;
    gProgramPath[length] = 0;
    std::memcpy(gStackRequest, kStackRequest, kStackRequestLength);
    platform::CrashCatcherConfig config;
    // The record reaches the printer in its argument: an empty path names no file to write.
    config.recordPath = "";
    config.collect = StartStackPrinter;
    config.collectTimeoutMs = kCollectTimeoutMs;
    // No reporter argument: the crashed program starts no reporter, whatever enabled one.
    config.reporterArgument = "";
    return platform::InstallCrashCatcher(config);
}

} // namespace Mivo::test
