// Packs handed to the pack tool: listed, then extracted into a fresh folder, which is
// removed again. Names that would leave the folder must be refused, never written.
#include "fuzz/framework/resources/FuzzFile.h"
#include "tools/pack/PackTool.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string pack = Mivo::Fuzz::WriteInputFile("pack_tool_", data, size);
    static const std::string folder = pack + "-out";
    std::ostringstream listing;
    Mivo::PackTool::ListPack(pack, listing);
    Mivo::PackTool::ExtractPack(pack, folder);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
