// Reading ".anim" files into an `AnimSprite`: the sheet, the frames and the per-frame keys.

#include "framework/common/Strings.h"
#include "game/effects/AnimSprite.h"
#include "game/effects/ImageSheetCache.h"
#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"
#include "platform/CRandom.h"

#include <algorithm>
#include <cstdio>

namespace Mivo {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

std::vector<std::string> Pieces(const IniSection& section, const std::string& key)
{
    std::string text;
    section.GetString(key, "", text);
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ',', pieces);
    return pieces;
}

// One entry per frame, all `def`; then entry i = piece i of the list key (pieces past the
// frames are ignored), or every entry = the single key when the list has no pieces.
std::vector<int> IntKeys(const IniSection& section, const char* listKey, const char* oneKey, size_t frames,
                         int def)
{
    std::vector<int> values(frames, def);
    const std::vector<std::string> pieces = Pieces(section, listKey);
    if (pieces.empty()) {
        std::fill(values.begin(), values.end(), section.GetInt(oneKey, def));
        return values;
    }
    for (size_t i = 0; i < std::min(pieces.size(), frames); ++i)
        std::sscanf(pieces[i].c_str(), "%d", &values[i]);
    return values;
}

// max(frames, pieces) entries, all `def`; then entry i = piece i, or every entry = the single
// key when the list has no pieces.
std::vector<float> FloatKeys(const IniSection& section, const char* listKey, const char* oneKey, size_t frames,
                             float def)
{
    const std::vector<std::string> pieces = Pieces(section, listKey);
    std::vector<float> values(std::max(frames, pieces.size()), def);
    if (pieces.empty()) {
        std::fill(values.begin(), values.end(), section.GetFloat(oneKey, def));
        return values;
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        std::sscanf(pieces[i].c_str(), "%f", &values[i]);
    return values;
}

// Angles spread over a full turn from "Angle", in the direction of the delta's sign.
std::vector<float> DeltaAngles(float first, int delta, size_t frames)
{
    std::vector<float> angles(frames);
    if (frames == 0)
        return angles;
    const int sign = (delta > 0) - (delta < 0);
    angles[0] = first;
    for (size_t i = 1; i < frames; ++i) {
        angles[i] = angles[i - 1] + float(sign) * 360.0f / float(frames);
        if (angles[i] > 360)
            angles[i] -= 360;
    }
    return angles;
}

} // namespace

bool AnimSprite::LoadFromFile(const std::string& fileName)
{
    const AnimFileSections* sections = LoadAnimFile(fileName);
    if (!sections)
        return false;
    ParseAnim(sections->main, sections->sheet, fileName);
    return true;
}

void AnimSprite::ParseAnim(const IniSection& main, const IniSection& sheetSection, const std::string& fileName)
{
    mFrames.clear();
    mDelays.clear();
    mX = main.GetFloat("X", 0);
    mY = main.GetFloat("Y", 0);
    mNeverEnding = main.GetInt("NeverEnding", 1) == 1;
    mStayOnLast = main.GetInt("StayOnLast", 0) == 1;

    std::string sheetName;
    main.GetString("Sprite", "", sheetName);
    if (sheetSection.FirstKey() != sheetSection.EndKey())
        SetSheet(GetImageSheetFromSection(fileName, sheetSection, true, true));
    else if (!sheetName.empty())
        SetSheet(sheetName);
    else
        SetSheet(static_cast<ImageSheet*>(nullptr));

    int frame = 0;
    for (const std::string& piece : Pieces(main, "Frames")) {
        std::sscanf(piece.c_str(), "%d", &frame); // a piece that does not scan repeats the last
        mFrames.push_back(frame);
    }
    ParseKeys(main);
    ParseColors(main);
    mStartFrame = main.GetInt("StartFrame", 0);
    // A new frame list may be shorter than the one the sprite was playing.
    if (size_t(mFrameIndex) >= mFrames.size())
        mFrameIndex = 0;
    UpdateTransform();
}

void AnimSprite::ParseKeys(const IniSection& main)
{
    const size_t frames = mFrames.size();
    mDelays = IntKeys(main, "FrameDelays", "FrameDelay", frames, 0);
    mScales = FloatKeys(main, "Scales", "Scale", frames, 1);
    if (main.HasKey("RandomAngle"))
        mAngle = float(platform::CRand()) * 6.28f / 32767;
    if (main.HasKey("UseDeltaAngle")) {
        mDeltaAngle = main.GetInt("UseDeltaAngle", 0);
        mAngles = DeltaAngles(main.GetFloat("Angle", 0), mDeltaAngle, frames);
    } else {
        mAngles = FloatKeys(main, "Angles", "Angle", frames, 0);
    }
    for (float& angle : mAngles)
        angle *= kDegreesToRadians;
    mAdditive = main.GetInt("DrawAdditive", 0) == 1;
}

void AnimSprite::ParseColors(const IniSection& main)
{
    const size_t frames = mFrames.size();
    if (main.HasKey("StartColor")) {
        mStartColor = Color(main.GetColor("StartColor", 0));
        mEndColor = Color(main.GetColor("EndColor", 0));
        mColors = {mStartColor, mEndColor, mStartColor};
        mColorDelay = main.GetInt("ColorDelay", 0);
        return;
    }
    const std::vector<std::string> pieces = Pieces(main, "Colors");
    if (!pieces.empty()) {
        mColors.assign(frames, Color(0, 0, 0, 255));
        for (size_t i = 0; i < std::min(pieces.size(), frames); ++i) {
            int value = 0; // a piece that does not read stays opaque black
            StringToInt(pieces[i], &value);
            mColors[i] = Color(value);
        }
        return;
    }
    const int single = main.GetColor("Color", 0);
    if (single != 0)
        mColors.assign(frames, Color(single));
}

} // namespace Mivo
