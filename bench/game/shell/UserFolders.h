#pragma once
// A run of the game that leaves the user's own files alone: the players' data, the settings
// and the single-instance lock go to a temporary folder of this process, named by its id, so
// that a game in a child process does not meet the parent's lock. The folder and everything
// the run wrote in it are removed when this object goes. Make one before the game, on the
// main thread; it sets the process's environment.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Mivo::bench {

class UserFolders {
public:
    UserFolders()
        : mRoot(std::filesystem::temp_directory_path() / ("mivo-bench-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mRoot);
        for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const std::filesystem::path folder = mRoot / variable;
            std::filesystem::create_directories(folder);
            setenv(variable, folder.c_str(), 1);
        }
    }
    ~UserFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

private:
    std::filesystem::path mRoot;
};

} // namespace Mivo::bench
