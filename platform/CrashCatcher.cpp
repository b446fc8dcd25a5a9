// POSIX back end of crash catching: signal handlers on an alternate stack, `backtrace` for
// the return addresses, the process's memory map and `dladdr` for modules and symbols.

#include "platform/CrashCatcher.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr size_t kPathSize = 4096;

// Everything the handler needs is prepared here at install time, so the handler itself
// only copies bytes and makes system calls.
struct CatcherState {
    char recordPath[kPathSize] = {};
    char programPath[kPathSize] = {};
    char reporterArgument[kPathSize + 32] = {};
    char recordFolder[kPathSize] = {};
    void (*collect)(const CrashRecord&) = nullptr;
    int collectTimeoutMs = 0;
    int reporterWaitMs = 0;
    struct sigaction previous[kSignalCount] = {};
    stack_t previousStack = {};
    bool installed = false;
};

CatcherState gCatcher;
volatile sig_atomic_t gCrashing = 0;
volatile sig_atomic_t gReporterEnabled = 0;
constexpr size_t kAlternateStackSize = 128 * 1024;
alignas(16) char gAlternateStack[kAlternateStackSize];

// The alternate signal stack of a thread other than the installing one, mapped with a
// guard page below it and given back when the thread ends.
class ThreadSignalStack {
public:
    ThreadSignalStack()
    {
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
            return; // the thread has one already (set by the catcher or a sanitizer)
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* mapped = mmap(nullptr, kAlternateStackSize + page, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        mprotect(mapped, page, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(mapped) + page;
        stack.ss_size = kAlternateStackSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(mapped, kAlternateStackSize + page);
            return;
        }
        mMapped = mapped;
        mMappedSize = kAlternateStackSize + page;
    }
    ~ThreadSignalStack()
    {
        if (mMapped == nullptr)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(mMapped, mMappedSize);
    }
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;
    bool Ready() const
    {
        stack_t current{};
        return sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE);
    }

private:
    void* mMapped = nullptr;
    size_t mMappedSize = 0;
};

uint32_t CodeForSignal(int signal, int code, uint64_t faultAddress, uint64_t stackPointer)
{
    switch (signal) {
    case SIGSEGV:
        // A touch just below the stack pointer is the stack running out.
        return faultAddress + 65536 >= stackPointer && faultAddress <= stackPointer + 256 ? kCodeStackOverflow
                                                                                        : kCodeAccessViolation;
    case SIGBUS: return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL: return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGTRAP: return 0x80000003;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090;
        }
    default: return 0x40000015; // an abort: the fatal application exit code, not in the table
    }
}

void CaptureRegisters(const ucontext_t* context, CrashRecord& record)
{
#if defined(__x86_64__)
    const greg_t* regs = context->uc_mcontext.gregs;
    record.registers[CrashRecord::RAX] = static_cast<uint64_t>(regs[REG_RAX]);
    record.registers[CrashRecord::RBX] = static_cast<uint64_t>(regs[REG_RBX]);
    record.registers[CrashRecord::RCX] = static_cast<uint64_t>(regs[REG_RCX]);
    record.registers[CrashRecord::RDX] = static_cast<uint64_t>(regs[REG_RDX]);
    record.registers[CrashRecord::RSI] = static_cast<uint64_t>(regs[REG_RSI]);
    record.registers[CrashRecord::RDI] = static_cast<uint64_t>(regs[REG_RDI]);
    record.registers[CrashRecord::RIP] = static_cast<uint64_t>(regs[REG_RIP]);
    record.registers[CrashRecord::RSP] = static_cast<uint64_t>(regs[REG_RSP]);
    record.registers[CrashRecord::RBP] = static_cast<uint64_t>(regs[REG_RBP]);
    record.registers[CrashRecord::FLAGS] = static_cast<uint64_t>(regs[REG_EFL]);
    // CS, GS and FS share one word on this machine; the other segments are not kept.
    uint64_t segments = static_cast<uint64_t>(regs[REG_CSGSFS]);
    record.registers[CrashRecord::CS] = segments & 0xFFFF;
    record.registers[CrashRecord::GS] = (segments >> 16) & 0xFFFF;
    record.registers[CrashRecord::FS] = (segments >> 32) & 0xFFFF;
#else
    (void)context;
    (void)record;
#endif
}

// The return addresses from the faulting frame outwards: the handler's own frames and the
// signal trampoline are dropped by finding the faulting address in the trace.
void CaptureFrames(CrashRecord& record)
{
    void* trace[CrashRecord::kMaxFrames];
    int count = backtrace(trace, CrashRecord::kMaxFrames);
    int first = count;
    for (int i = 0; i < count; ++i) {
        uint64_t at = reinterpret_cast<uint64_t>(trace[i]);
        if (at == record.address || at == record.address + 1) {
            first = i + 1;
            break;
        }
    }
    if (first == count)
        first = count > 2 ? 2 : count;
    record.frames[0] = record.address;
    record.frameCount = 1;
    for (int i = first; i < count && record.frameCount < CrashRecord::kMaxFrames; ++i)
        record.frames[record.frameCount++] = reinterpret_cast<uint64_t>(trace[i]);
}

void WriteRecord(const CrashRecord& record)
{
    // A name that exists already, a planted link included, is not written through.
    int fd = open(gCatcher.recordPath, O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const char* bytes = reinterpret_cast<const char*>(&record);
    size_t left = sizeof record;
    while (left > 0) {
        ssize_t written = write(fd, bytes, left);
        if (written <= 0)
            break;
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    close(fd);
}

void SleepMs(int ms)
{
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Waits at most `timeoutMs` for `child`; then a child that `kill` is set for is killed,
// any other is left running on its own.
void WaitChild(pid_t child, int timeoutMs, bool kill = true)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        pid_t done = waitpid(child, nullptr, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return;
        SleepMs(10);
    }
    if (!kill)
        return;
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// fork() takes the allocator's and stdio's locks to hand the child a consistent heap; after
// heap corruption the crashed thread may hold one of them, and the handler would wait for
// ever. _Fork takes no lock and runs no fork handlers, so it is safe in a signal handler.
// The collector's copy may still find a lock taken; its time limit covers that.
pid_t ForkWithoutLocks()
{
    return _Fork();
}

void RunCollector(const CrashRecord& record)
{
    if (gCatcher.collect == nullptr)
        return;
    pid_t child = ForkWithoutLocks();
    if (child == 0) {
        gCatcher.collect(record);
        _exit(0);
    }
    if (child > 0)
        WaitChild(child, gCatcher.collectTimeoutMs);
}

// In the reporter's copy before it starts the program: the signal mask and any ignored
// termination signal would carry over from the crashed thread into the reporter, which then
// could not be stopped. And the reporter goes with the crashed process, which waits for it
// and is the one a user or a test runner ends; it goes for certain, as the program may
// catch SIGTERM to close its windows, and a reporter with none to close would stay.
void PrepareReporterSignals(pid_t crashed)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &fallback, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != crashed) // it ended before the request took
        _exit(0);
}

void RunReporter()
{
    if (!gReporterEnabled || gCatcher.reporterArgument[0] == 0) {
        // Nobody reads the record: it goes, and with it the folder when that is empty.
        unlink(gCatcher.recordPath);
        rmdir(gCatcher.recordFolder);
        return;
    }
    const pid_t crashed = getpid();
    pid_t child = ForkWithoutLocks();
    if (child == 0) {
        PrepareReporterSignals(crashed);
        char* argv[] = {gCatcher.programPath, gCatcher.reporterArgument, nullptr};
        execve(gCatcher.programPath, argv, environ);
        _exit(127);
    }
    if (child > 0)
        WaitChild(child, gCatcher.reporterWaitMs, false); // the player may take long
}

void HandleCrash(int signal, siginfo_t* info, void* context)
{
    if (gCrashing) {
        // A second fault, in the handler or in another thread: let the first one finish.
        if (gettid() == static_cast<pid_t>(gCrashing))
            _exit(128 + signal);
        for (;;)
            pause();
    }
    gCrashing = static_cast<sig_atomic_t>(gettid());

    static CrashRecord record; // static: the alternate stack stays small
    record = CrashRecord();
    record.signal = signal;
    record.processId = getpid();
    record.threadId = static_cast<uint64_t>(gettid());
    record.faultAddress = reinterpret_cast<uint64_t>(info->si_addr);
    CaptureRegisters(static_cast<const ucontext_t*>(context), record);
    record.address = record.registers[CrashRecord::RIP];
    record.code = CodeForSignal(signal, info->si_code, record.faultAddress, record.registers[CrashRecord::RSP]);
    CaptureFrames(record);
    WriteRecord(record);
    RunCollector(record);
    RunReporter();

    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

} // namespace

// Defined only in a fuzz target: libFuzzer calls it with each input.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

bool InstallCrashCatcher(const CrashCatcherConfig& config)
{
    // A fuzz target leaves the fatal signals to libFuzzer, which saves the input.
    if (LLVMFuzzerTestOneInput != nullptr)
        return false;
    if (gCatcher.installed)
        RemoveCrashCatcher();
    std::snprintf(gCatcher.recordPath, sizeof gCatcher.recordPath, "%s", config.recordPath.c_str());
    size_t slash = config.recordPath.rfind('/');
    std::snprintf(gCatcher.recordFolder, sizeof gCatcher.recordFolder, "%s",
                  config.recordPath.substr(0, slash == std::string::npos ? 0 : slash).c_str());
    ssize_t length = readlink("/proc/self/exe", gCatcher.programPath, sizeof gCatcher.programPath - 1);
    if (length <= 0)
        return false;
    gCatcher.programPath[length] = 0;
    gCatcher.collect = config.collect;
    gCatcher.collectTimeoutMs = config.collectTimeoutMs;
    gCatcher.reporterWaitMs = config.reporterWaitMs;
    std::snprintf(gCatcher.reporterArgument, sizeof gCatcher.reporterArgument, "%s", config.reporterArgument.c_str());

    // The first trace loads the unwinder; done here, the handler's trace allocates nothing.
    void* warmUp[4];
    backtrace(warmUp, 4);

    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    if (sigaltstack(&stack, &gCatcher.previousStack) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = HandleCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &gCatcher.previous[i]);
    gCatcher.installed = true;
    return true;
}

bool PrepareThreadForCrashes()
{
    thread_local ThreadSignalStack stack;
    return stack.Ready();
}

void EnableCrashReporterProcess(bool enabled)
{
    gReporterEnabled = enabled ? 1 : 0;
}

bool IsCrashReporterProcessEnabled()
{
    return gReporterEnabled != 0;
}

void RemoveCrashCatcher()
{
    if (!gCatcher.installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &gCatcher.previous[i], nullptr);
    sigaltstack(&gCatcher.previousStack, nullptr);
    gCatcher.installed = false;
}

bool ReadCrashRecord(const std::string& path, CrashRecord& record)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(&record), sizeof record))
        return false;
    if (record.magic != CrashRecord::kMagic || record.frameCount < 0 || record.frameCount > CrashRecord::kMaxFrames)
        return false;
    return true;
}

ModuleLocation FindModule(int processId, uint64_t address)
{
    ModuleLocation found;
    std::ifstream maps("/proc/" + std::to_string(processId) + "/maps");
    std::string line;
    std::string lastPath;
    int section = 0;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        section = path == lastPath ? section + 1 : 1;
        lastPath = path;
        uint64_t start = 0, end = 0;
        if (std::sscanf(range.c_str(), "%lx-%lx", &start, &end) != 2)
            continue;
        if (address >= start && address < end && !path.empty() && path[0] == '/') {
            found.path = path;
            found.section = section;
            found.offset = address - start;
            break;
        }
    }
    return found;
}

bool FindSymbol(uint64_t address, std::string& name, uint64_t& displacement)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_sname == nullptr)
        return false;
    name = info.dli_sname;
    displacement = address - reinterpret_cast<uint64_t>(info.dli_saddr);
    return true;
}

uint64_t CurrentThreadId()
{
    return static_cast<uint64_t>(gettid());
}

} // namespace platform
