// Reads the input as an XML file to its end or its first error.

#include "framework/resources/XMLParser.h"
#include "fuzz/framework/resources/FuzzFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Mivo::Fuzz::WriteInputFile("mivo_fuzz_xml_", data, size);
    Mivo::XMLParser parser;
    if (!parser.OpenFile(path))
        return 0;
    Mivo::XMLElement element;
    while (parser.NextElement(&element)) {
    }
    return 0;
}
