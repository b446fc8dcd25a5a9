#pragma once
// A second copy of the program that stops in the middle of saving: a forked child runs a
// save and waits once its first temporary file exists, so that the test can write the same
// files meanwhile, then lets it end. Two pipes pace the child against the test.
//
// Every wait has a bound, so that a fault fails the test instead of hanging it: a test write
// that waits on the paused child (the two sharing a temporary file) goes on once the child
// has given up its pause, and `Finish` then says so.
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
            // Only the test holds the other ends: the child's reads end when the test does.
            close(toTest[0]);
            close(fromTest[1]);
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
        // A child whose pause ran out has ended: nothing reads the pipe any more.
        const bool ended = waitpid(mChild, &status, WNOHANG) == mChild;
        if (!ended && (write(mFromTest, &go, 1) != 1 || !AwaitChild(status))) {
            *what = "the child could not be resumed, or did not end";
            return false;
        }
        mChild = -1;
        if (WIFSIGNALED(status))
            *what = "the child died of signal " + std::to_string(WTERMSIG(status));
        else if (WEXITSTATUS(status) == kPauseRanOut)
            *what = "the child's pause ran out: the test's writes waited on the paused save";
        else if (WEXITSTATUS(status) != 0)
            *what = "the child's save failed";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // Far beyond what a paused save or the test's writes take on a loaded machine.
    static constexpr int kBoundMs = 60000;
    static constexpr int kPauseRanOut = 4;

    // Waits within the bound for the child to end; false when it does not (the destructor
    // then kills it).
    bool AwaitChild(int& status)
    {
        for (int waited = 0; waited < kBoundMs; waited += 10) {
            pid_t ended = waitpid(mChild, &status, WNOHANG);
            if (ended == mChild)
                return true;
            if (ended < 0)
                return false;
            usleep(10000);
        }
        return false;
    }

    // Run by the child at each temporary file it makes: at the first, the test's turn comes.
    // A turn that does not end within the bound ends the child, and with it the pause.
    static void PauseOnce(const std::string&)
    {
        char byte = 'c';
        pollfd resumed{sChildFromTest, POLLIN, 0};
        if (!sPaused && write(sChildToTest, &byte, 1) != 1)
            _exit(3);
        if (!sPaused && (poll(&resumed, 1, kBoundMs) != 1 || read(sChildFromTest, &byte, 1) != 1))
            _exit(kPauseRanOut);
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
