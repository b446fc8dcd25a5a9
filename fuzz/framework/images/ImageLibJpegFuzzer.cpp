// Fuzzes the JPEG reader with whole files.

#include "fuzz/framework/images/ImageLibFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::ImageLib::Fuzzing::ReadInput(data, size, ".jpg");
}
