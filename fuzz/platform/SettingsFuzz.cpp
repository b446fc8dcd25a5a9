// Feeds arbitrary bytes to the settings store as a key's file, as a user may have edited it,
// then reads values from it and writes one back, which parses and re-serialises every line.

#include "fuzz/ScratchFolder.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The settings root of this process, removed when the process ends. The store flushes every
// file it writes to the disk, hence the scratch folder.
class Scratch {
public:
    Scratch() : mFolder(Mivo::Fuzzing::ScratchFolder() / ("mivo_settings_fuzz_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(mFolder);
        platform::SetSettingsRoot(mFolder.string());
    }
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

private:
    std::filesystem::path mFolder;
};

const std::string& Root()
{
    static const Scratch scratch;
    static const std::string root = platform::SettingsRoot();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string file = Root() + "Key.settings";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    platform::SettingValue value;
    for (const char* name : {"MusicVolume", "ScreenMode", "Name", ""})
        platform::ReadSetting("Key", name, &value);
    platform::WriteSetting("Key", "Added", platform::SettingValue{platform::kSettingDword, {1, 0, 0, 0}});
    platform::DeleteSetting("Key", "Added");
    return 0;
}
