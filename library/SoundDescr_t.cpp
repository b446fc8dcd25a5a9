/*
 * Parses description files made of "key=value" lines, loads the waves they name and keeps the
 * descriptions for lookup by name. The list enumerates the description storage, lets each
 * description parse its own file and keeps those with a known group. A wave is loaded then or at a
 * later play. Ogg waves of static descriptions go through the decode cache, so `waveData` holds
 * either decoded sound or the raw file, and `decoded` tells which.
 */
#include "library/SoundDescr_t.h"

#include "library/OggDecodeCache.h"
#include "library/Sound.h"
#include "library/Sound_t.h"
#include "library/Stg_t.h"
#include "library/StrParser_t.h"
#include "library/WaveFile_t.h"
#include "library/errSnd_e.h"
#include "platform/Debug.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Sound {
namespace {

// The largest decoded wave a description keeps in memory (about 25 minutes of 48 kHz
// stereo); a stream claiming more is refused rather than allocated.
constexpr uint32_t kMaxDecodedBytes = 256u << 20;

struct FlagKey {
    const char* key;
    uint32_t flag;
};
constexpr FlagKey kFlagKeys[] = {
    {"Is3D", kIs3D},           {"IsStreamed", kIsStreamed},   {"IsLoop", kIsLoop},
    {"PlayOnStart", kPlayOnStart}, {"PlayIfPlay", kPlayIfPlay}, {"LoadOnStart", kLoadOnStart},
    {"DelAfterPlay", kDelAfterPlay}, {"MuteAfterMaxDistance", kMuteAfterMaxDistance},
};

// Folds only A to Z, whatever the locale. The loop stops at the end of the shorter string, so the
// last comparison is what keeps "Loop" from matching "Loops".
bool SameIgnoringCase(const char* a, const char* b)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    return *a == *b;
}

// Reads decimal digits only and stops at the first other character: "12abc" gives 12, and text
// without a number gives 0.
int32_t Integer(const char* value) { return static_cast<int32_t>(std::strtol(value, nullptr, 10)); }
float Float(const char* value) { return std::strtof(value, nullptr); }

void ReadVector(const char* value, Vector3_t& v)
{
    std::vector<std::string> pieces;
    com_string::SplitString(value, ',', pieces);
    float* components[] = {&v.x, &v.y, &v.z};
    // Missing components keep their old value: "1,2" sets x and y and leaves z alone. Pieces after
    // the third are ignored.
    for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        *components[i] = Float(pieces[i].c_str());
}

// Closes a storage file on every way out.
class OpenedFile {
public:
    OpenedFile(Stg_t& s, const std::string& name) : storage(s), file(s.OpenFile(name, 0)) {}
    ~OpenedFile()
    {
        // An exception leaving a destructor would end the program, so a failed close is swallowed.
        try {
            storage.CloseFile(file);
        } catch (...) {
        }
    }
    FileDescr_t* get() const { return file; }

private:
    Stg_t& storage;
    FileDescr_t* file;
};

std::vector<uint8_t> ReadWhole(FileDescr_t* file)
{
    std::vector<uint8_t> bytes(GetFileSizeChecked(file));
    uint32_t count = 0;
    ReadFileChecked(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &count);
    // After a short read only the bytes that arrived are kept.
    bytes.resize(count);
    return bytes;
}

// An Ogg Vorbis file decoded to the layout: format record, PCM byte count, PCM bytes.
std::vector<uint8_t> DecodeOgg(const std::vector<uint8_t>& file)
{
    WaveOggFile_t reader;
    reader.OpenMemory(file.data(), static_cast<uint32_t>(file.size()));
    uint32_t size = reader.GetDataSize();
    if (size > kMaxDecodedBytes)
        throw errSnd_e(9);
    constexpr uint32_t kHeader = WaveFormat_t::kBytes + 4;
    std::vector<uint8_t> decoded(kHeader + size_t(size)); // a stream shorter than its header says ends in silence
    reader.format.ToBytes(decoded.data());
    // The byte count is stored lowest byte first: a size of 1000 becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        decoded[WaveFormat_t::kBytes + i] = static_cast<uint8_t>(size >> (8 * i));
    uint32_t filled = 0;
    // A read may deliver less than asked, so it is repeated until the buffer is full. A count of 0
    // means the stream has ended, and without that exit the loop would never finish.
    while (filled < size) {
        uint32_t got = 0;
        reader.Read(decoded.data() + kHeader + filled, size - filled, &got);
        if (got == 0)
            break;
        filled += got;
    }
    return decoded;
}

} // namespace

// The index in the table is the group number, so its order must match SoundGroup: "Music" gives 3.
// Null or unknown text gives 6, which is NoGroup.
int GroupFromName(const char* text)
{
    if (!text)
        return 6;
    // TrimBlanks takes writable text, hence the copy.
    std::string copy(text);
    std::string name = com_string::TrimBlanks(copy.data());
    const char* names[] = {"Dialog", "Effect", "World", "Music", "Interf"};
    for (int i = 0; i < 5; ++i)
        if (SameIgnoringCase(name.c_str(), names[i]))
            return i;
    return 6;
}

SoundDescr_t::~SoundDescr_t() = default;

bool SoundDescr_t::Load(FileDescr_t* file)
{
    name.clear();
    waveName.clear();
    FreeWaveData();
    groupNamed = false;
    std::vector<uint8_t> text = ReadWhole(file);
    com_string::StrParser_t parser(reinterpret_cast<const char*>(text.data()), static_cast<uint32_t>(text.size()));
    while (char* line = parser.NextLine()) {
        char* key = nullptr;
        char* value = com_string::CutAtChar(line, key, '=');
        if (!value || value == line + std::strlen(line))
            continue; // no "=" on the line
        ApplyLine(com_string::TrimBlanks(key), com_string::TrimBlanks(value));
    }
    // Set before the wave is loaded, because LoadWaveOnStart quotes the name in its message.
    // Loading waits until all lines are read, since group, wave name and flags may come in any
    // order.
    name = file->name;
    if (flags & kLoadOnStart)
        LoadWaveOnStart();
    // A description without a Group line, or with an unknown group, is rejected, and LoadAll then
    // discards it.
    return groupNamed && group != 6;
}

void SoundDescr_t::ApplyLine(const std::string& key, const char* value)
{
    auto is = [&](const char* k) { return SameIgnoringCase(key.c_str(), k); };
    for (const FlagKey& f : kFlagKeys) {
        if (is(f.key)) {
            // A line can only switch a flag on; "IsLoop=0" leaves the flag as it was.
            if (Integer(value) != 0)
                flags |= f.flag;
            return;
        }
    }
    if (is("Position"))
        ReadVector(value, params3D.position);
    else if (is("InsideConeAngle"))
        params3D.insideConeAngle = static_cast<uint32_t>(Integer(value));
    else if (is("OutsideConeAngle"))
        params3D.outsideConeAngle = static_cast<uint32_t>(Integer(value));
    else if (is("ConeOrientation"))
        ReadVector(value, params3D.coneOrientation);
    else if (is("ConeOutsideVolume"))
        params3D.coneOutsideVolume = Integer(value);
    else if (is("MinDistance"))
        params3D.minDistance = Float(value);
    else if (is("MaxDistance"))
        params3D.maxDistance = Float(value);
    else if (is("Mode"))
        params3D.mode = static_cast<uint32_t>(Integer(value));
    else if (is("WaveName") && *value)
        waveName = value;
    else if (is("Volume"))
        volume = Integer(value);
    else if (is("Group")) {
        group = GroupFromName(value);
        groupNamed = true;
    } else if (is("MinTime"))
        minTime = Integer(value);
    else if (is("MaxTime"))
        maxTime = Integer(value);
}

void SoundDescr_t::LoadWave()
{
    // Group 0 is Dialog, which has a storage of its own when one is set.
    Stg_t* storage = group == 0 && GetDialogWaveStorage() ? GetDialogWaveStorage() : GetWaveStorage();
    if (waveName.empty() || !storage)
        return;
    std::string fileName;
    // The Ogg file wins when both exist. With neither, the method returns without touching wave
    // data loaded earlier.
    if (storage->TestFilePresent(waveName + ".ogg")) {
        fileName = waveName + ".ogg";
        waveType = kWaveOgg;
    } else if (storage->TestFilePresent(waveName + ".wav")) {
        fileName = waveName + ".wav";
        waveType = kWaveWav;
    } else {
        return;
    }
    // Old data goes first, so if reading or decoding throws, the description is left without a
    // wave and with `decoded` false.
    FreeWaveData();
    OpenedFile file(*storage, fileName);
    std::vector<uint8_t> bytes = ReadWhole(file.get());
    // Streamed descriptions and WAV files keep their raw bytes. An empty Ogg file is not given to
    // the decoder and is kept as empty data.
    if (waveType == kWaveOgg && !(flags & kIsStreamed) && !bytes.empty()) {
        waveData = OggDecodeCache::Decoded(bytes, DecodeOgg);
        decoded = true;
    } else {
        waveData = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    }
}

void SoundDescr_t::LoadWaveOnStart()
{
    // One damaged wave must not keep the library from starting: the description stays,
    // without wave data, and a play of it then gives no sound.
    try {
        LoadWave();
    } catch (const err_e& e) {
        platform::DebugOutput("sound: wave of \"" + name + "\" skipped: " + e.what() + "\n");
        FreeWaveData();
    }
}

void SoundDescr_t::SetWaveName(const char* newName)
{
    // Naming the same wave again keeps the data already loaded. A null name clears the wave name,
    // after which LoadWave does nothing.
    if (newName && !waveName.empty() && SameIgnoringCase(newName, waveName.c_str()))
        return;
    waveName = newName ? newName : "";
    FreeWaveData();
}

void SoundDescr_t::FreeWaveData()
{
    // Gives up only this description's reference; the decode cache may still hold the same bytes.
    // `decoded` describes `waveData`, so the two are cleared together.
    waveData.reset();
    decoded = false;
}

int SoundDescr_t::UpdateGroupMillibels()
{
    // World (2) and Interf (4) follow the level of Effect (1): with Effect at 70, a description of
    // group 4 gets 70. The level itself is returned, while its millibels go into the field.
    int level = GetGroupVolume(group == 2 || group == 4 ? 1 : group);
    groupMillibels = LevelToMillibels(level);
    return level;
}

SoundDescrList_t::~SoundDescrList_t() = default;

bool SoundDescrList_t::CaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Must fold case just as Find's callers expect: "Step" and "step" are neither less than the
    // other and so count as one key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        return lower(x) < lower(y);
    });
}

void SoundDescrList_t::LoadAll()
{
    Stg_t* storage = GetDescrStorage();
    if (!storage)
        return;
    std::vector<std::string> names;
    storage->Enumerate("*.*", true, false, names);
    for (const std::string& fileName : names) {
        auto descr = std::make_unique<SoundDescr_t>();
        bool valid = false;
        {
            // The inner block closes each description file before the next one is opened.
            OpenedFile file(*storage, fileName);
            valid = descr->Load(file.get());
        }
        if (valid)
            Insert(fileName, std::move(descr));
    }
}

SoundDescr_t* SoundDescrList_t::Find(const char* descrName) const
{
    if (!descrName)
        return nullptr;
    // The list keeps ownership, so the returned pointer is good only until the list is destroyed,
    // which Shutdown does.
    auto it = descrs.find(descrName);
    return it == descrs.end() ? nullptr : it->second.get();
}

// Takes the description over in either case. When two file names differ only in case, the one
// enumerated first stays and the other is destroyed here.
void SoundDescrList_t::Insert(const std::string& descrName, std::unique_ptr<SoundDescr_t> descr)
{
    descrs.emplace(descrName, std::move(descr)); // an existing key keeps its description
}

} // namespace Sound
