#pragma once
// The wave that hides a field without moves and shows it again: the chips fade out in a
// circle growing from a random cell, the board reshuffles the field while nothing shows,
// and the chips fade back in from the outside inward.
//
// Made by the board screen on a field that holds chips, updated once per logic update and
// deleted after `OnWaveFinished`. The field and the listener are not owned; the reshuffle
// must keep which cells hold chips, as the wave keeps its cells by position. Main thread.

#include <cstdint>
#include <vector>

namespace Mivo {

class ChipField;
class Graphics;
class Image;

class WaveListener {
public:
    virtual ~WaveListener() = default;
    // The chips are back; the wave is done.
    virtual void OnWaveFinished() = 0;
    // Nothing shows: the board reshuffles the field now.
    virtual void OnWaveFadedOut() = 0;
};

struct WaveCell {
    float Alpha = 255.0f;
    Image* ChipImage = nullptr; // not owned
    float X = 0;
    float Y = 0;
    bool Started = false;
    float Distance = 0;
};

class ChipAppearWave {
public:
    // Centred on a random cell of the field's bounds; one cell per active cell with a chip.
    ChipAppearWave(ChipField* field, WaveListener* listener);

    // One step of the wave; the listener hears of the faded-out field and of the end.
    void Update();
    // The cells' pictures at their alpha, until done.
    void Draw(Graphics* g);
    bool IsDone() const { return Done; }

    std::vector<WaveCell> Cells;
    float OriginX = 0;
    float OriginY = 0;
    float Speed = 10.0f;
    int Phase = 0; // 0 fading out, 1 fading in
    float Radius = 0;
    WaveListener* Listener;
    int Count = 0;
    float AlphaStep = 10.0f;
    float MaxRadius = 1000.0f;
    bool Done = false;
    ChipField* Field;
    int32_t Ticks = 0;

private:
    void TakePictures();
    void FadeOut();
    void FadeIn();
};

} // namespace Mivo
