#pragma once
// What the effect tests share: a destination image that logs every blit and fill it is asked
// for, plain source pictures of a given size, the 3D mode switched on for a scope, an
// application that reads picture files, and INI text turned into sections.

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/images/Image.h"
#include "framework/images/ImageLib.h"
#include "framework/images/ImageRegistry.h"
#include "framework/images/MemoryImage.h"
#include "game/effects/AnimSprite.h"
#include "game/effects/EffectListener.h"
#include "game/shell/IniFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo::test {

struct DrawCall {
    std::string op;
    float x = 0, y = 0;
    Rect src;
    Rect dest;
    Color color;
    int mode = 0;
    // BlitTransformed only: where the source rectangle's centre lands, and the matrix's
    // linear part (scale x, shear, shear, scale y).
    float centreX = 0, centreY = 0;
    float linear[4] = {1, 0, 0, 1};

    // "BlitAt 10,20 src 0,0,32,32"
    std::string Shape() const
    {
        return op + " " + std::to_string(int(x)) + "," + std::to_string(int(y)) + " src " +
               std::to_string(src.mX) + "," + std::to_string(src.mY) + "," + std::to_string(src.mWidth) + "," +
               std::to_string(src.mHeight);
    }
};

class RecordingImage : public Image {
public:
    RecordingImage(int width = 1024, int height = 768)
    {
        mWidth = width;
        mHeight = height;
    }

    void BlitAt(Image*, int x, int y, const Rect& src, const Color& color, int mode) override
    {
        calls.push_back({"BlitAt", float(x), float(y), src, {}, color, mode});
    }
    void BlitAtSubpixel(Image*, float x, float y, const Rect& src, const Rect&, const Color& color,
                        int mode) override
    {
        calls.push_back({"BlitAtSubpixel", x, y, src, {}, color, mode});
    }
    void BlitStretched(Image*, const Rect& dest, const Rect& src, const Rect&, const Color& color, int mode,
                       bool) override
    {
        calls.push_back({"BlitStretched", float(dest.mX), float(dest.mY), src, dest, color, mode});
    }
    void BlitRotated(Image*, float x, float y, const Rect& src, const Rect&, const Color& color, int mode, double,
                     float, float) override
    {
        calls.push_back({"BlitRotated", x, y, src, {}, color, mode});
    }
    void BlitTransformed(Image*, float x, float y, const Matrix3x3& matrix, const Rect&, const Color& color,
                         int mode, const Rect& src, bool) override
    {
        calls.push_back({"BlitTransformed", x, y, src, {}, color, mode});
        DrawCall& call = calls.back();
        call.centreX = x + matrix.m[0][2];
        call.centreY = y + matrix.m[1][2];
        const float linear[4] = {matrix.m[0][0], matrix.m[0][1], matrix.m[1][0], matrix.m[1][1]};
        std::copy(linear, linear + 4, call.linear);
    }
    void FillRectangle(const Rect& rect, const Color& color, int mode) override
    {
        calls.push_back({"Fill", float(rect.mX), float(rect.mY), {}, rect, color, mode});
    }

    std::vector<DrawCall> calls;
};

class PlainImage : public Image {
public:
    PlainImage(int width, int height, int columns = 1, int rows = 1)
    {
        mWidth = width;
        mHeight = height;
        mColumns = columns;
        mRows = rows;
    }
};

// The 3D mode as the application reports it, for the life of the object. Memory images made
// meanwhile register with it, so they must not outlive it.
class ScopedHardwareRendering : public ImageRegistry {
public:
    ScopedHardwareRendering() { SetGlobal(this); }
    ~ScopedHardwareRendering() override { SetGlobal(nullptr); }
    bool IsHardwareRendering() const override { return true; }
};

// An application without a display (created before any image it is to hold) whose image
// getter reads picture files into memory images.
class PictureFileApp : public MivoAppBase {
public:
    Image* GetImage(const std::string& fileName, bool updateAlphaFlags = true) override
    {
        auto picture = ImageLib::LoadImageByExtension(fileName, true);
        if (!picture)
            return nullptr;
        auto* image = new MemoryImage();
        image->SetPixels(picture->mBits, picture->mWidth, picture->mHeight, updateAlphaFlags);
        return image;
    }
};

// INI text with its lines joined by CR LF.
inline IniFile ParseIni(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    IniFile file;
    file.Parse(text.data(), text.size());
    return file;
}

// A file whose section "Main" holds `keys`.
inline IniFile MainSection(const std::vector<std::string>& keys)
{
    std::vector<std::string> lines = {"[Main]"};
    lines.insert(lines.end(), keys.begin(), keys.end());
    return ParseIni(lines);
}

// The sprite parsed from a "Main" section of `keys`, without a sheet section.
inline void ParseAnimKeys(AnimSprite& sprite, const std::vector<std::string>& keys)
{
    IniFile file = MainSection(keys);
    sprite.ParseAnim(file.GetSection("Main"), file.GetSection("NoSheet"), "test.anim");
}

// Counts what an effect tells its listener; `OnEffectDone` answers true.
struct CountingListener : EffectListener {
    bool OnEffectDone() override
    {
        ++done;
        return true;
    }
    bool OnEffectEvent(float, float) override
    {
        ++events;
        return false;
    }
    int done = 0;
    int events = 0;
};

// Ticks until `effect` is done; -1 past `limit`.
inline int TicksUntilDone(Effect& effect, int limit = 5000)
{
    for (int tick = 1; tick <= limit; ++tick) {
        effect.Update();
        if (effect.IsDone())
            return tick;
    }
    return -1;
}

// Ticks of update and one unit of frame time until `effect` is done; -1 past `limit`.
inline int FramesUntilDone(Effect& effect, int limit = 5000)
{
    for (int tick = 1; tick <= limit; ++tick) {
        effect.Update();
        effect.UpdateSmooth(1);
        if (effect.IsDone())
            return tick;
    }
    return -1;
}

} // namespace Mivo::test
