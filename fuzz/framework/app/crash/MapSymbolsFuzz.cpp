// Linker map files as they lie beside the program: the symbol and line tables are read from
// the input, then a report text made of the input's own addresses is resolved against them.
#include "framework/app/crash/MapFileSymbols.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream map(text);
    Mivo::MapFileSymbols symbols;
    symbols.Read(map);
    symbols.Resolve(text);
    Mivo::UndecorateSymbolName(text.substr(0, 256));
    return 0;
}
