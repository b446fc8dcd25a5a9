// Reads the input as a resource manifest and counts what it declared; nothing is loaded.

#include "framework/resources/ResourceManager.h"
#include "fuzz/framework/resources/FuzzFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Mivo::Fuzz::WriteInputFile("mivo_fuzz_manifest_", data, size);
    Mivo::ResourceManager manager(nullptr);
    manager.LoadManifest(path);
    manager.CountGroupResources("");
    manager.CountGroupResources("Init");
    return 0;
}
