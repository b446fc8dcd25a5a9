#pragma once
// A second copy of the program that stops in the middle of saving: a forked child runs a
// save and waits once its first temporary file exists, so that the test can write the same
// files meanwhile, then lets it end. Two pipes pace the child against the test.
//
// Usage: `Start` with the save to run (true for success), the test's own writes, `Finish`.

#include "platform/AtomicFile.h"

#include <csignal>
#include <functional>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Mivo::test {

class PausedWrite {
public:
    PausedWrite() = default;
    PausedWrite(const PausedWrite&) = delete;
    PausedWrite& operator=(const PausedWrite&) = delete;
    ~PausedWrite()
    {
        if (mChild > 0) {
            kill(mChild, SIGKILL);
            waitpid(mChild, nullptr, 0);
        }
        for (int fd : {mToTest, mFromTest})
            if (fd >= 0)
                close(fd);
    }

    // Forks the child running `save`; returns once its save has paused, false if it never
    // pauses within ten seconds.
    bool Start(const std::function<bool()>& save)
    {
        int toTest[2];
        int fromTest[2];
        if (pipe(toTest) != 0 || pipe(fromTest) != 0)
            return false;
        mChild = fork();
        if (mChild == 0) {
            sChildToTest = toTest[1];
            sChildFromTest = fromTest[0];
            platform::SetTemporaryFileHook(PauseOnce);
            _exit(save() ? 0 : 1);
        }
        close(toTest[1]);
        close(fromTest[0]);
        mToTest = toTest[0];
        mFromTest = fromTest[1];
        pollfd waiting{mToTest, POLLIN, 0};
        char byte = 0;
        return mChild > 0 && poll(&waiting, 1, 10000) == 1 && read(mToTest, &byte, 1) == 1;
    }

    // Lets the child end its save; true when the save succeeded, else what became of it.
    bool Finish(std::string* what)
    {
        const char go = 'p';
        int status = 0;
        if (write(mFromTest, &go, 1) != 1 || waitpid(mChild, &status, 0) != mChild) {
            *what = "the child could not be resumed";
            return false;
        }
        mChild = -1;
        if (WIFSIGNALED(status))
            *what = "the child died of signal " + std::to_string(WTERMSIG(status));
        else if (WEXITSTATUS(status) != 0)
            *what = "the child's save failed";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // Run by the child at each temporary file it makes: at the first, the test's turn comes.
    static void PauseOnce(const std::string&)
    {
        char byte = 'c';
        if (!sPaused && (write(sChildToTest, &byte, 1) != 1 || read(sChildFromTest, &byte, 1) != 1))
            _exit(3);
        sPaused = true;
    }

    static inline int sChildToTest = -1;
    static inline int sChildFromTest = -1;
    static inline bool sPaused = false;

    pid_t mChild = -1;
    int mToTest = -1;
    int mFromTest = -1;
};

} // namespace Mivo::test
