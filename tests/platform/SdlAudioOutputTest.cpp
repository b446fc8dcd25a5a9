#include "platform/AudioOutput.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// An environment variable set for the life of the object; what was there before (or its
// absence) comes back after, for the cases that run later in the same process.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : mName(name)
    {
        if (const char* before = std::getenv(name))
            mBefore = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (mBefore)
            setenv(mName, mBefore->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* mName;
    std::optional<std::string> mBefore;
};

// A file of this run's own holding `text`, removed with the object: runs of the normal and
// the sanitized build at the same time never share it.
class PrivateFile {
public:
    explicit PrivateFile(const std::string& text)
    {
        std::string name = (std::filesystem::temp_directory_path() / "mivo-no-sound-device-XXXXXX").string();
        const int fd = mkstemp(name.data());
        if (fd < 0)
            return;
        mPath = name;
        const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        if (!written)
            mPath.clear();
    }
    ~PrivateFile()
    {
        if (!mPath.empty())
            std::filesystem::remove(mPath);
    }
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    const std::string& Path() const { return mPath; } // "" when it could not be made

private:
    std::string mPath;
};

// Without a sound device the output says once that sound is off, and the sound library's
// own account of its failed search stays off the terminal. The device search goes through
// ALSA with a configuration that names no device.
TEST(SdlAudioOutputTest, WithoutADeviceSoundIsOffOnceAndTheSearchIsQuiet)
{
    const PrivateFile config("# no devices\n");
    ASSERT_FALSE(config.Path().empty());
    const ScopedEnvironment alsaConfig("ALSA_CONFIG_PATH", config.Path());
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
    testing::internal::CaptureStderr();
    const auto pull = [](int16_t*, uint32_t) {};
    EXPECT_EQ(ActiveAudioOutput().Open(44100, 2, pull), nullptr);
    EXPECT_EQ(ActiveAudioOutput().Open(22050, 1, pull), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "Sound is off: no audio device"), 1u) << said;
    EXPECT_EQ(Count(said, "\n"), 1u) << said;
}

} // namespace
} // namespace platform
