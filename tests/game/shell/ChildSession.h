#pragma once
// This test program started again in a process of its own on one of its tests, for the tests
// that end a game session as a machine can (SIGKILL) and start again on what it left: the
// session's test reads its folder and its other settings from the environment, and its
// output goes to a log that the parent prints when the session failed.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace Mivo::test {

class ChildSession {
public:
    // Starts this program on the test `filter` with `settings` ("NAME=value") in its
    // environment, in place of any variable of those names; its output goes to `log`.
    ChildSession(const std::string& filter, std::vector<std::string> settings, const std::filesystem::path& log)
    {
        std::vector<char*> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const std::string& setting) {
                return text.substr(0, text.find('=') + 1) == std::string_view(setting).substr(0, setting.find('=') + 1);
            });
            if (!replaced)
                environment.push_back(*variable);
        }
        for (std::string& setting : settings)
            environment.push_back(setting.data());
        environment.push_back(nullptr);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filterArgument = "--gtest_filter=" + filter;
        char* arguments[] = {program.data(), filterArgument.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        mStarted = posix_spawn(&mPid, program.c_str(), &actions, nullptr, arguments, environment.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildSession()
    {
        if (Running())
            Kill();
        // The session's own temporary folder (GameFixture's) stays behind when it was killed.
        const std::string prefix = "mivo-game-" + std::to_string(mPid) + "-";
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            if (entry.path().filename().string().starts_with(prefix))
                std::filesystem::remove_all(entry.path());
    }
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    bool Started() const { return mStarted; }
    bool Running()
    {
        if (!mStarted || mExited)
            return false;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mExited = true;
            mStatus = status;
        }
        return !mExited;
    }
    // The exit status once it ended.
    int Wait()
    {
        if (mStarted && !mExited) {
            waitpid(mPid, &mStatus, 0);
            mExited = true;
        }
        return mStatus;
    }
    void Kill()
    {
        kill(mPid, SIGKILL);
        Wait();
    }
    // Waits while it runs until `path` exists, at most `limit`; whether it does.
    bool AwaitFile(const std::filesystem::path& path, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!std::filesystem::exists(path) && Running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::filesystem::exists(path);
    }

private:
    pid_t mPid = -1;
    bool mStarted = false;
    bool mExited = false;
    int mStatus = -1;
};

// A setting of the session's environment.
inline std::string Setting(const std::string& name, const std::filesystem::path& value)
{
    return name + "=" + value.string();
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace Mivo::test
