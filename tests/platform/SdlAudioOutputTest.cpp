#include "platform/AudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Without a sound device the output says once that sound is off, and the sound library's
// own account of its failed search stays off the terminal. The device search goes through
// ALSA with a configuration that names no device.
TEST(SdlAudioOutputTest, WithoutADeviceSoundIsOffOnceAndTheSearchIsQuiet)
{
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "mivo-no-sound-device.conf";
    std::ofstream(config) << "# no devices\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    const auto pull = [](int16_t*, uint32_t) {};
    EXPECT_EQ(ActiveAudioOutput().Open(44100, 2, pull), nullptr);
    EXPECT_EQ(ActiveAudioOutput().Open(22050, 1, pull), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::remove(config);
    EXPECT_EQ(Count(said, "Sound is off: no audio device"), 1u) << said;
    EXPECT_EQ(Count(said, "\n"), 1u) << said;
}

} // namespace
} // namespace platform
