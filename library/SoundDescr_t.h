#pragma once
// Sound descriptions: small key=value files that name a wave and say how to play it, and
// the list of every description by name.
//
// A description file holds lines "Key = Value" (keys in any case; ";" starts a comment).
// The list loads every file of the description storage once (library/Sound.h, `Init`) and
// owns the descriptions; names compare ignoring case. A description's wave bytes are shared
// with the sounds made from them, so dropping them in the description never pulls them
// from under a playing sound. Main thread only.

#include "library/FileDescr_t.h"
#include "library/VectorMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sound {

// The 3D placement of a description's sounds.
struct Params3D_t {
    uint32_t size = 64;
    Vector3_t position{0, 0, 0};
    Vector3_t velocity{0, 0, 0};
    uint32_t insideConeAngle = 0;
    uint32_t outsideConeAngle = 360;
    Vector3_t coneOrientation{0, 1, 0};
    int32_t coneOutsideVolume = 0;
    float minDistance = 0.1f;
    float maxDistance = 15.0f;
    uint32_t mode = 0;
};

enum DescrFlags : uint32_t {
    kIs3D = 1,
    kIsStreamed = 2,
    kIsLoop = 4,
    kPlayOnStart = 8,
    kPlayIfPlay = 16,
    kLoadOnStart = 32,
    kDelAfterPlay = 64,
    kMuteAfterMaxDistance = 128,
};

enum WaveType { kWaveWav = 0, kWaveOgg = 1, kWaveUnknown = 2 };

// The group number of a name ("Dialog" 0, "Effect" 1, "World" 2, "Music" 3, "Interf" 4,
// blanks around and case ignored); 6 for anything else, null included.
int GroupFromName(const char* text);

class SoundDescr_t {
public:
    virtual ~SoundDescr_t();

    // Reads a description file; true when its last "Group" line named one of the groups.
    // Errors reading the file throw; a "LoadOnStart" wave that cannot be read or decoded is
    // logged and left out.
    bool Load(FileDescr_t* file);
    // Reads the wave ("<waveName>.ogg" before "<waveName>.wav"); a non-streamed Ogg wave is
    // decoded once to PCM. Nothing without a wave name or a wave file.
    void LoadWave();
    // A new wave name drops the wave bytes; the same name (ignoring case) changes nothing.
    void SetWaveName(const char* newName);
    void FreeWaveData();
    void SetWaveType(int type) { waveType = type; }
    // The group's level in millibels, kept for the next sound; returns the level.
    int UpdateGroupMillibels();

    std::string name;
    std::string waveName; // empty: none
    Params3D_t params3D;
    uint32_t flags = 0;
    int32_t volume = 0;
    int32_t groupMillibels = 0;
    int32_t group = 6;
    int32_t minTime = 0, maxTime = 0;
    std::shared_ptr<const std::vector<uint8_t>> waveData; // shared with the sounds made from it
    int32_t waveType = kWaveUnknown;
    bool decoded = false;

    uint32_t WaveSize() const { return waveData ? static_cast<uint32_t>(waveData->size()) : 0; }

private:
    void ApplyLine(const std::string& key, const char* value);
    void LoadWaveOnStart();
    bool groupNamed = false;
};

class SoundDescrList_t {
public:
    virtual ~SoundDescrList_t();
    // Loads every file of the description storage; errors reading a file throw.
    void LoadAll();
    SoundDescr_t* Find(const char* name) const;
    // Keeps the first description of a name; a later one is deleted.
    void Insert(const std::string& name, std::unique_ptr<SoundDescr_t> descr);
    size_t Size() const { return descrs.size(); }

private:
    struct CaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, std::unique_ptr<SoundDescr_t>, CaseLess> descrs;
};

} // namespace Sound
