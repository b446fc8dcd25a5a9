#pragma once
// What a damaged or hostile folder may hold under a file's name instead of a file: a pipe, a
// folder, a device. A reader that opens such a pipe waits for a writer, for good; `PipeWatch`
// turns that wait into a failure the test can report instead of a hang.
//
// Usage: `for (const Planted& planted : NonRegularFiles())` plant each under the name with
// `planted.make(path)`; keep a `PipeWatch` on the path while the code under test reads it.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace Mivo::test {

struct Planted {
    const char* what;
    bool (*make)(const std::filesystem::path& at);
};

// A pipe, a folder and a link to a device; a device node of its own too where this user may
// make one (the superuser; elsewhere the link stands for it).
inline std::vector<Planted> NonRegularFiles()
{
    std::vector<Planted> planted = {
        {"a pipe", [](const std::filesystem::path& at) { return mkfifo(at.c_str(), 0600) == 0; }},
        {"a folder", [](const std::filesystem::path& at) { return std::filesystem::create_directory(at); }},
        {"a link to a device",
         [](const std::filesystem::path& at) { return symlink("/dev/null", at.c_str()) == 0; }},
    };
    // The node of the null device: opening it has no effect on anything.
    auto node = [](const std::filesystem::path& at) { return mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; };
    const std::filesystem::path probe = std::filesystem::temp_directory_path() /
                                        ("mivo-mknod-" + std::to_string(getpid()));
    if (node(probe)) {
        std::filesystem::remove(probe);
        planted.push_back({"a device node", node});
    }
    return planted;
}

// While it lives, lets every reader that opened the pipe at `path` and waits there for a
// writer go on (with nothing to read), and counts them.
class PipeWatch {
public:
    explicit PipeWatch(std::filesystem::path path)
        : mPath(std::move(path)), mThread([this] { Watch(); })
    {
    }
    ~PipeWatch()
    {
        mStop = true;
        mThread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // How many readers waited on the pipe so far.
    int Waiters() const { return mWaiters; }

private:
    void Watch()
    {
        while (!mStop) {
            // Opening a pipe's writing end without waiting succeeds only while a reader has it
            // open. Anything else under the name is left alone.
            struct stat st;
            int fd = lstat(mPath.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)
                         ? open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)
                         : -1;
            if (fd >= 0) {
                ++mWaiters;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::filesystem::path mPath;
    std::atomic<bool> mStop{false};
    std::atomic<int> mWaiters{0};
    std::thread mThread;
};

} // namespace Mivo::test
