#pragma once
// The game's animated sprite: an `Effect` that plays a list of frames, each a cell of an
// image sheet, for a number of ticks per frame, with optional per-frame keys for scale,
// rotation and colour that it interpolates between frames.
//
// Animations are ".anim" files (INI text). The section "Main" holds the keys below; "Sprite"
// names the sheet: a section of that name in the same file (the sheet is then cached under
// the ".anim" file's name), else a sheet file or a sprite-list section already cached.
//
//     X, Y              float position                 NeverEnding  1 loops (default), 0 ends
//     StayOnLast        1 holds the last frame         Frames       cell per frame: 0,1,2
//     FrameDelays       ticks per frame: 5,5,10        FrameDelay   one value for every frame
//     Scales / Scale    scale keys / one scale         Angles / Angle  keys in degrees
//     UseDeltaAngle     turn continuously, sign = direction; keys spread a full turn
//     RandomAngle       present: a random start angle  DrawAdditive 1 draws additively
//     StartColor, EndColor, ColorDelay   hex colours cycled start -> end -> start over
//                       ColorDelay ticks, through hue, saturation and luminance
//     Colors            colour per frame (decimal or 0x hex)   Color  hex, one for all
//     StartFrame        frame after `Restart`
//
// A new sprite is done and stopped and shows nothing until `Restart`. `Draw` draws the
// current cell at (x, y), centred unless the owner clears `mCentred`; `DrawOver` draws it
// under the sprite's transform (scale, rotation, position).
//
// Data outside the format's limits never reads past a list or divides by zero: pieces past
// the frame count are ignored, a frame naming no cell draws nothing, a colour delay below 2
// stops the colour cycle, a colour index past the list takes the last colour, a delay of 0
// interpolates as 1, and keys without frames are ignored.
//
// Ownership: a cached sheet is shared and never deleted here; a private copy
// (`CopySheet`) belongs to the sprite. The fields are open: owners and effects adjust alpha,
// life time, keys and position as they need. Threads: main thread; sprites made by screens
// on the loading thread are used on the main thread afterwards.

#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Color.h"
#include "game/effects/Effect.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ImageSheet;
class IniSection;

class AnimSprite : public Effect {
public:
    AnimSprite();
    ~AnimSprite() override;

    // The current cell at (x, y); nothing without a sheet or once done.
    void Draw(Graphics& g) override;
    // The current cell under the transform; nothing without a sheet or once done.
    void DrawOver(Graphics& g) override;
    // One tick: frame advance, life time, colour keys, transform. Nothing while stopped or
    // done, or without frames. The result carries no meaning.
    bool Update() override;

    // Reads an ".anim" file through the pack-file layer; false, with nothing changed, when
    // it cannot be read. The sprite is not restarted.
    virtual bool LoadFromFile(const std::string& fileName);
    // Reads the keys of `main`; `sheetSection` (may be empty) describes the sheet, cached
    // under `fileName`.
    virtual void ParseAnim(const IniSection& main, const IniSection& sheetSection, const std::string& fileName);
    virtual bool IsStopped();
    // Neither done nor stopped.
    virtual bool IsPlaying();
    // Drops a private copy, then shares the cached sheet of that name (loaded, its picture
    // registered); null when there is none.
    virtual void SetSheet(const std::string& name);
    // Drops a private copy, then shares `sheet` (may be null; not owned).
    virtual void SetSheet(ImageSheet* sheet);
    virtual void SetPos(int x, int y);
    // Sets the position, then `UpdateTransform`.
    virtual void SetPos(float x, float y);
    // Recomputes scale, angle and transform from the keys; nothing once done.
    virtual void UpdateTransform();
    // Plays from the start frame.
    virtual void Restart();
    // Ends the animation (done; not stopped).
    virtual void Stop();
    // Takes over another sprite's animation, sharing its sheet; see AnimSprite.cpp for what
    // is not copied.
    virtual void CopyFrom(const AnimSprite& other);

    // Drops a private copy and draws from a new private copy of `sheet` from now on.
    void CopySheet(const ImageSheet& sheet);
    // Every colour key (one per frame, or one without frames) and the current colour.
    void SetColor(const Color& color);
    ImageSheet* GetSheet() const { return mSheet; }
    size_t GetFrameCount() const { return mFrames.size(); }

    bool mAdditive = false;
    // 0 keyed angles; positive or negative: continuous rotation in that direction.
    int mDeltaAngle = 0;
    Color mStartColor{0, 0, 0, 0};
    Color mEndColor{0, 0, 0, 0};
    // The colour of the next draw; (0, 0, 0, 0) means none.
    Color mCurrentColor{0, 0, 0, 0};
    // Alpha factor (0..255) applied at draw.
    float mAlpha = 255;
    // Period in ticks of the start -> end -> start colour cycle; 0 for none.
    int mColorDelay = 0;
    int mStartFrame = 0;
    bool mStayOnLast = false;
    // Reached the last frame with stay on last; `Restart` does not clear it.
    bool mHeldOnLast = false;
    bool mStopped = true;
    PlaneTransform mTransform;
    float mX = 0;
    float mY = 0;
    int mTicksInFrame = 0;
    int mTotalTicks = 0;
    // Radians.
    float mAngle = 0;
    float mScale = 1;
    int mFrameIndex = 0;
    std::vector<Color> mColors;
    // Cell index of each frame.
    std::vector<int> mFrames;
    // Ticks of each frame.
    std::vector<int> mDelays;
    std::vector<float> mScales;
    // Radians.
    std::vector<float> mAngles;
    bool mNeverEnding = true;
    bool mCentred = true;
    // When not 0, done once the ticks since `Restart` reach it.
    float mLifeTime = 0;

protected:
    // The restart of the frames alone: counters, start frame, flags; no transform.
    void ResetFrames();
    // The frame part of a tick (steps 1 to 5); true when the transform is to follow.
    bool StepFrames();
    // Ticks of frame i for interpolation: at least 1.
    int InterpolationDelay(size_t i) const;

    ImageSheet* mSheet = nullptr;

private:
    void ParseKeys(const IniSection& main);
    void ParseColors(const IniSection& main);
    void UpdateColor();
    // Both draw slots: the current frame's cell, plain or transformed, in the sprite's mode
    // and colour.
    void DrawCell(Graphics& g, bool transformed);
    void DropOwnedSheet();

    std::unique_ptr<ImageSheet> mOwnedSheet;
};

} // namespace Mivo
