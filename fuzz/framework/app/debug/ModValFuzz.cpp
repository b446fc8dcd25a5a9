// Re-reading tunable constants from an edited source file: comments, strings, line
// continuations and literals in any state of editing.
#include "framework/app/debug/ModValTable.h"
#include "fuzz/ScratchPath.h"
#include "platform/test/TestWindowSystem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::TestWindowSystem windows;
    static const Mivo::Fuzzing::ScratchPath file("modval_fuzz_", ".cpp");
    static const std::string path = file.Path().string();
    platform::SetActiveWindowSystem(&windows);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Mivo::ModValTable table(path);
    // Two sites on each of the first lines, one further down.
    for (int line = 1; line <= 6; ++line) {
        table.Register("MIVO_MIVOMODVAL" + path + std::to_string(line * 2) + "," + std::to_string(line));
        table.AddTag("MIVO_MIVOMODVAL" + path + std::to_string(line * 2 + 1) + "," + std::to_string(line));
    }
    table.Register("MIVO_MIVOMODVAL" + path + "99,40");
    table.Reparse();
    windows.mBoxes.clear();
    platform::SetActiveWindowSystem(nullptr);
    return 0;
}
