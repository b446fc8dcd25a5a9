// Feeds arbitrary bytes to the settings store as a key's file, as a user may have edited it,
// then reads values from it and writes one back, which parses and re-serialises every line.

#include "fuzz/ScratchPath.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string& Root()
{
    // The store flushes every file it writes to the disk, hence the scratch folder.
    static const Mivo::Fuzzing::ScratchPath scratch("mivo_settings_fuzz_");
    static const std::string root = [] {
        std::filesystem::create_directories(scratch.Path());
        platform::SetSettingsRoot(scratch.Path().string());
        return platform::SettingsRoot();
    }();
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
