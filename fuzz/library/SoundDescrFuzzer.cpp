// Arbitrary bytes as a sound description file read from a memory storage; the wave it
// names is looked up in an empty wave storage, so every key path runs without audio.

#include "library/Sound.h"
#include "library/SoundDescr_t.h"
#include "library/Stg_t.h"
#include "library/errSnd_e.h"
#include "library/errStg_e.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Stg_t* waves = [] {
        Stg_t* storage = OpenStorageByPath("", 0);
        Sound::SetWaveStorage(storage);
        return storage;
    }();
    (void)waves;
    Stg_t* descrs = OpenStorageByPath("", 0);
    try {
        FileDescr_t* out = descrs->OpenFile("input", 1);
        descrs->WriteFile(out, data, static_cast<uint32_t>(size), nullptr);
        descrs->CloseFile(out);
        FileDescr_t* in = descrs->OpenFile("input", 0);
        Sound::SoundDescr_t descr;
        descr.Load(in);
        descrs->CloseFile(in);
        descr.UpdateGroupMillibels();
        descr.LoadWave();
        descr.SetWaveName("other");
    } catch (const errStg_e&) {
    } catch (const errSnd_e&) {
    }
    descrs->Release();
    return 0;
}
