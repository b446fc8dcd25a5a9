// Reads arbitrary bytes as a ".cdf" file through a disk storage: open, size, reads of
// varying lengths and seeks, then close. Every outcome must be a clean errStg_e or data.

#include "fuzz/ScratchPath.h"
#include "library/Stg_t.h"
#include "library/errStg_e.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path& Folder()
{
    static const Mivo::Fuzzing::ScratchPath folder("mivo_fuzz_cdf_");
    return folder.Path();
}

// Opened once, on first use, after its folder has been created. A null result is kept too, so
// every later input then returns at once.
Stg_t* Storage()
{
    static Stg_t* storage = [] {
        std::filesystem::create_directories(Folder());
        return OpenStorageByPath(Folder().string().c_str(), 0);
    }();
    return storage;
}

void Exercise(Stg_t& storage)
{
    // Opened outside the try: if this throws, there is no descriptor to close and the caller
    // catches the error. Errors from the reads below are caught here, so Close still runs.
    FileDescr_t* d = storage.OpenFile("input.cdf", 0);
    try {
        uint32_t size = d->GetSize();
        std::vector<uint8_t> out(4096);
        uint32_t count = 0;
        d->Read(out.data(), 7, &count);
        d->Seek(2, -3, nullptr);
        d->Read(out.data(), static_cast<uint32_t>(out.size()), &count);
        d->Seek(0, static_cast<int32_t>(size / 2), nullptr);
        // The comma drops Read's own result; only a count of zero ends the loop.
        while (d->Read(out.data(), static_cast<uint32_t>(out.size()), &count), count > 0) {
        }
    } catch (const errStg_e&) {
    }
    d->Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Stg_t* storage = Storage();
    if (!storage)
        return 0;
    {
        // The inner scope closes the stream, so the bytes are flushed before the storage opens the
        // file. Truncating removes the tail of a longer earlier input.
        std::ofstream file(Folder() / "input.cdf",
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        Exercise(*storage);
    } catch (const errStg_e&) {
    }
    return 0;
}
