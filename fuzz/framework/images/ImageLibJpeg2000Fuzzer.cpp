// Fuzzes the JPEG 2000 reader (and the codec behind it) with whole files.

#include "fuzz/framework/images/ImageLibFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Mivo::ImageLib::LoadJpeg2000Codec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::ImageLib::Fuzzing::ReadInput(data, size, ".j2k");
}
