// Mounts the input as a pack and reads every entry it lists in each of the ways readers do.

#include "framework/resources/PackFormat.h"
#include "framework/resources/PakInterface.h"
#include "fuzz/framework/resources/FuzzFile.h"

#include <cstdint>

namespace {

void ReadEntry(Mivo::PakInterface& pak, const std::string& name)
{
    // An entry that won't open is skipped and not treated as a failure.
    Mivo::PakFileHandle* file = pak.FOpen(name, "rb");
    if (!file)
        return;
    // Each block read asks for 3 * 4 = 12 bytes at most, well within the 37 the buffer holds.
    char buffer[37];
    while (pak.FRead(buffer, 3, 4, file) > 0) {
    }
    pak.FSeek(file, -7, SEEK_END);
    pak.UnGetC('x', file);
    while (pak.FGetS(buffer, sizeof buffer, file)) {
    }
    pak.FSeek(file, 0, SEEK_SET);
    while (pak.FGetC(file) >= 0) {
    }
    pak.FClose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto records = Mivo::PackFormat::ReadDirectory(data, size);
    std::string path = Mivo::Fuzz::WriteInputFile("mivo_fuzz_pack_", data, size);
    Mivo::PakInterface pak;
    // The same bytes are judged twice, in memory and from disk: both readers must accept the pack
    // or both refuse it, otherwise the run traps.
    if (pak.MountPackFile(path) != records.has_value())
        __builtin_trap();
    if (!records)
        return 0;
    for (const Mivo::PackFormat::Record& record : *records)
        ReadEntry(pak, record.name);
    return 0;
}
