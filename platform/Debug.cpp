/*
 * Routes text messages to a log file, to the standard error stream, or to both. One shared state
 * holds the open file, its path and the echo switch, and its mutex guards each use of them. Both
 * output functions end in `Output`, which picks the targets per message, so opening or closing a
 * log takes effect with the next message. Opening first makes the folder and thins out old logs,
 * and swaps the file in last.
 */
#include "platform/Debug.h"

#include "platform/FileInternal.h"
#include "platform/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kLogPrefix = "debug-";
constexpr std::string_view kLogSuffix = ".log";

bool EchoFromEnvironment()
{
    // An unset or empty variable counts as off, like "0".
    const char* value = std::getenv("MIVO_DEBUG_STDERR");
    return value && *value && std::string_view(value) != "0";
}

struct DebugLog {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    bool echo = EchoFromEnvironment();
};

DebugLog& Log()
{
    // Built on the first call, so output works even during static initialisation; the environment
    // is read just then.
    static DebugLog log;
    return log;
}

void Write(std::FILE* to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    // Flushed per message, so the lines before a crash are already out of the process's buffer.
    std::fflush(to);
}

// The log names sort by their date and time, so the oldest come first.
void DeleteOldLogs(const std::string& folder, int keep)
{
    const auto entries = ListDirectory(folder);
    if (!entries)
        return;
    std::vector<std::string> logs;
    for (const DirEntry& entry : *entries) {
        const std::string_view name = entry.name;
        if (!entry.isDirectory && name.starts_with(kLogPrefix) && name.ends_with(kLogSuffix))
            logs.push_back(entry.name);
    }
    std::sort(logs.begin(), logs.end());
    // Compared before subtracting because `size_t` would wrap: 7 logs with `keep` 4 give 3 to
    // delete, 3 logs give 0. A negative `keep` counts as 0.
    const size_t excess = logs.size() > size_t(std::max(keep, 0)) ? logs.size() - size_t(std::max(keep, 0)) : 0;
    for (size_t i = 0; i < excess; ++i)
        RemoveFile(folder + logs[i]);
}

std::string NewLogName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kLogPrefix) + stamp + "-" + std::to_string(getpid()) + std::string(kLogSuffix);
}

void Output(std::string_view text, bool toStderr)
{
    DebugLog& log = Log();
    std::lock_guard lock(log.mutex);
    if (log.file)
        Write(log.file, text);
    if (!log.file || log.echo || toStderr)
        Write(stderr, text);
}

} // namespace

void DebugOutput(std::string_view text)
{
    Output(text, false);
}

void ErrorOutput(std::string_view text)
{
    Output(text, true);
}

bool OpenDebugLog(const std::string& folder, int keep)
{
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // Makes each parent in turn: "/a/b/" gives "/a", then "/a/b". Starting at 1 skips the root's
    // slash. A folder that cannot be made shows up when `fopen` fails.
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        MakeDirectory(dir.substr(0, at));
    // The new log counts among those kept.
    DeleteOldLogs(dir, keep - 1);
    const std::string path = dir + NewLogName();
    // A log grown past a file-size limit then loses lines instead of ending the program.
    ReportFileSizeLimitAsError();
    std::FILE* file = std::fopen(path.c_str(), "w");
    // An earlier log, if open, stays in use.
    if (!file)
        return false;
    DebugLog& log = Log();
    std::lock_guard lock(log.mutex);
    if (log.file)
        std::fclose(log.file);
    log.file = file;
    log.path = path;
    return true;
}

void CloseDebugLog()
{
    DebugLog& log = Log();
    std::lock_guard lock(log.mutex);
    if (log.file)
        std::fclose(log.file);
    log.file = nullptr;
    log.path.clear();
}

std::string DebugLogPath()
{
    DebugLog& log = Log();
    std::lock_guard lock(log.mutex);
    return log.path;
}

void SetDebugEcho(bool on)
{
    DebugLog& log = Log();
    std::lock_guard lock(log.mutex);
    log.echo = on;
}

} // namespace platform
