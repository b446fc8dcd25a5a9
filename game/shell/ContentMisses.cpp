/*
 * Collects failed content lookups from several threads in one shared log. A single mutex guards
 * both lists, so noting a miss and taking the list cannot interleave.
 */
#include "game/shell/ContentMisses.h"

#include "platform/Debug.h"

#include <algorithm>
#include <mutex>

namespace Mivo {

namespace {

struct MissLog {
    std::mutex lock;
    std::vector<std::string> misses;
    // Every miss ever logged, so that a name looked up each frame logs once.
    std::vector<std::string> logged;
};

MissLog& Log()
{
    // Built on the first call, which C++ makes safe between threads.
    static MissLog log;
    return log;
}

} // namespace

void NoteContentMiss(const std::string& kind, const std::string& name)
{
    // Kind and name together form the key: "file" and "data/month.anim" give "file
    // data/month.anim".
    const std::string entry = kind + " " + name;
    MissLog& log = Log();
    std::lock_guard guard(log.lock);
    if (std::find(log.logged.begin(), log.logged.end(), entry) != log.logged.end())
        return;
    log.logged.push_back(entry);
    log.misses.push_back(entry);
    platform::DebugOutput("content: no " + kind + " \"" + name + "\"\n");
}

std::vector<std::string> TakeContentMisses()
{
    MissLog& log = Log();
    std::lock_guard guard(log.lock);
    std::vector<std::string> misses;
    misses.swap(log.misses);
    log.logged.clear();
    return misses;
}

} // namespace Mivo
