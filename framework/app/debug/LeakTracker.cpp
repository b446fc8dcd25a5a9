/*
 * Keeps a map of live allocations by address and writes out what is left in it. AddRecord and
 * RemoveRecord maintain the map, and WriteLeakReport sends each line to both a file and the debug
 * output. The mutex is not recursive, so a method holding it must not call another one that locks.
 */
#include "framework/app/debug/LeakTracker.h"

#include "framework/common/Strings.h"
#include "platform/Debug.h"

#include <ctime>
#include <fstream>

namespace Mivo {

namespace {
LeakTracker gLeakTracker;
} // namespace

LeakTracker& LeakTracker::Global()
{
    return gLeakTracker;
}

LeakTracker::~LeakTracker()
{
    // Runs before the lock is taken, since WriteLeakReport locks the same mutex and would
    // deadlock.
    if (mReportAtExit)
        WriteLeakReport();
    std::lock_guard<std::mutex> guard(mLock);
    mActive = false;
}

void LeakTracker::AddRecord(uintptr_t address, const AllocRecord& record)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mActive)
        mRecords[address] = record;
}

void LeakTracker::RemoveRecord(uintptr_t address)
{
    std::lock_guard<std::mutex> guard(mLock);
    mRecords.erase(address);
}

// The order of the file and debug-output writes of each line is the report's own.
void LeakTracker::WriteLeakReport()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mActive)
        return;
    std::ofstream out("mem_leaks.txt", std::ios::trunc);
    if (!out)
        return;
    std::time_t now = std::time(nullptr);
    // The text from asctime ends with a newline, so a blank line follows the title.
    std::string title = FormatString("Memory Leak Report for %s\n", std::asctime(std::localtime(&now)));
    out << title;
    platform::DebugOutput("\n" + title);

    long long total = 0;
    for (const auto& [address, record] : mRecords) {
        std::string line = FormatString("%s(%d) : Leak %d byte%s\n", record.file.c_str(), record.line, record.size,
                                        record.size > 1 ? "s" : "");
        platform::DebugOutput(line);
        out << line;
        total += record.size;
    }
    std::string rule = std::string(59, '-') + "\n";
    out << rule;
    platform::DebugOutput(rule);
    // Integer division drops the rest: 2047 bytes print as 1KB.
    std::string sum = FormatString("Total Unfreed: %lld bytes (%lldKB)\n\n", total, total / 1024);
    platform::DebugOutput(sum);
    out << sum;
}

} // namespace Mivo
