// Parses the input as an INI file, reads every key with each getter and writes the model.

#include "fuzz/ScratchPath.h"
#include "game/shell/IniFile.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one scratch file serves every input of the process; it must come before the path
    // string built from it.
    static const Mivo::Fuzzing::ScratchPath file("mivo_fuzz_ini_out_", ".txt");
    static const std::string out = file.Path().string();
    Mivo::IniFile ini;
    ini.Parse(reinterpret_cast<const char*>(data), size);
    std::string text;
    for (auto s = ini.FirstSection(); s != ini.EndSection(); s = Mivo::IniFile::NextSection(s)) {
        const Mivo::IniSection& section = Mivo::IniFile::SectionOf(s);
        for (auto k = section.FirstKey(); k != section.EndKey(); k = Mivo::IniSection::NextKey(k)) {
            // Each getter is tried on each key whatever its value looks like, so plain text also
            // goes through the number and colour conversions.
            const std::string& key = Mivo::IniSection::KeyName(k);
            section.GetInt(key, 0);
            section.GetFloat(key, 0);
            section.GetColor(key, 0);
            section.GetString(key, "", text);
        }
    }
    ini.Save(out);
    return 0;
}
