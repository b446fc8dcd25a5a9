#pragma once
// The memory-leak tracker: a table of live allocations with the source position that made
// them, and the report "mem_leaks.txt" of what is still allocated. The program keeps it
// dormant: nothing records allocations and the report at exit stays off, so the file is
// never written in a normal run.
//
// Threads: every operation takes the tracker's lock. The process-wide tracker is built
// during static initialisation and destroyed at exit.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Mivo {

struct AllocRecord {
    int size = 0; // bytes
    std::string file;
    int line = 0;
};

class LeakTracker {
public:
    LeakTracker() = default;
    // Writes the report when asked to at exit, then stops recording.
    ~LeakTracker();
    LeakTracker(const LeakTracker&) = delete;
    LeakTracker& operator=(const LeakTracker&) = delete;

    static LeakTracker& Global();

    // Records a block, replacing any record at the same address; ignored once inactive.
    void AddRecord(uintptr_t address, const AllocRecord& record);
    // Forgets a freed block; unknown addresses are ignored.
    void RemoveRecord(uintptr_t address);

    // Writes "mem_leaks.txt" in the working folder and echoes it to the debug output: a
    // dated title, one line per block in address order, a rule and the total. Nothing when
    // inactive or when the file cannot be created.
    void WriteLeakReport();

    void SetReportAtExit(bool report) { mReportAtExit = report; }

private:
    bool mActive = true;
    bool mReportAtExit = false;
    std::mutex mLock;
    std::map<uintptr_t, AllocRecord> mRecords;
};

} // namespace Mivo
