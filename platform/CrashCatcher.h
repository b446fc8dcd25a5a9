#pragma once
// Crash catching, standing in for the system's unhandled-exception filter.
//
// `InstallCrashCatcher` puts handlers for the fatal signals on an alternate stack (every
// further thread gets its own through `PrepareThreadForCrashes`). When a signal arrives,
// the handler does only async-signal-safe work: it captures a `CrashRecord`
// (exception code, addresses, registers, the return addresses of the stack) and writes it
// to the record file. Then it runs the optional collect function in a copy of the process
// made without taking any lock (bounded by a time limit, so a lock held at the crash cannot
// hang it), starts the program again (copy, then execve) as the reporter process with the
// configured reporter argument when the reporter is enabled, waits for that process (again
// for a bounded time) and ends with the signal's default action. The reporter starts with no
// signal blocked and the termination signals at their default, and it is killed when the
// crashed process ends, so it never outlives it.
//
// Threads: install and remove on one thread while no crash can be in progress.

#include <cstdint>
#include <string>

namespace platform {

// The exception codes of the crash report's table that signals map to.
constexpr uint32_t kCodeAccessViolation = 0xC0000005;
constexpr uint32_t kCodeStackOverflow = 0xC00000FD;

struct CrashRecord {
    static constexpr uint32_t kMagic = 0x4352534D;
    static constexpr int kMaxFrames = 64;
    enum Register { RAX, RBX, RCX, RDX, RSI, RDI, RIP, RSP, RBP, CS, SS, DS, ES, FS, GS, FLAGS, kRegisterCount };

    uint32_t magic = kMagic;
    int signal = 0;
    uint32_t code = 0; // exception code as in the report's table
    uint64_t address = 0; // where the fault happened (the program counter)
    uint64_t faultAddress = 0; // the memory address that was touched, when any
    uint64_t threadId = 0;
    int processId = 0;
    uint64_t registers[kRegisterCount] = {};
    int frameCount = 0;
    uint64_t frames[kMaxFrames] = {}; // frames[0] is the faulting address
};

struct CrashCatcherConfig {
    std::string recordPath;              // written by the handler; must not exist yet
    void (*collect)(const CrashRecord&) = nullptr; // runs in a forked copy; may be null
    int collectTimeoutMs = 5000;
    // The one argument the program is started with as the reporter; "" starts none.
    std::string reporterArgument;
    int reporterWaitMs = 10 * 60 * 1000;
};

// Installs the handlers; false when the alternate stack or a handler cannot be set.
bool InstallCrashCatcher(const CrashCatcherConfig& config);
// Puts back the handlers that were there before.
void RemoveCrashCatcher();
// Gives the calling thread an alternate signal stack of its own, so that the handler can
// still run when the thread's stack runs out; the stack is freed when the thread ends.
// Every thread the program starts calls this first thing (the installing thread has the
// catcher's). Further calls do nothing; false when the thread has no alternate stack.
bool PrepareThreadForCrashes();
// Only a program that can be a reporter starts one (off until enabled); any thread.
void EnableCrashReporterProcess(bool enabled);
bool IsCrashReporterProcessEnabled();

// Reads a record written by the handler; false when the file is missing or not one.
bool ReadCrashRecord(const std::string& path, CrashRecord& record);

// One mapped file of a process.
struct ModuleLocation {
    std::string path;  // empty when the address lies in no file mapping
    int section = 0;   // 1-based number of the module's mapping that holds the address
    uint64_t offset = 0; // from that mapping's start
};
// Where `address` lies in process `processId` (read from its memory map).
ModuleLocation FindModule(int processId, uint64_t address);
// The symbol containing `address` in this process and the distance from its start; false
// when the address has no exported symbol.
bool FindSymbol(uint64_t address, std::string& name, uint64_t& displacement);
// The current thread's id as the system numbers threads.
uint64_t CurrentThreadId();

} // namespace platform
