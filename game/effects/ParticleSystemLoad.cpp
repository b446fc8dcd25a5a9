// Building a particle system and reading its particle file.

#include "game/effects/ParticleSystem_t.h"

#include "framework/app/MivoAppBase.h"
#include "framework/images/Image.h"
#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"
#include "platform/Debug.h"

#include <cctype>
#include <cstdio>

namespace Mivo {
namespace {

// "r,g,b,a;r,g,b,a" appended to `colors`; fields that do not parse read 0.
void AppendColorList(const std::string& text, std::vector<ParticleColor>& colors)
{
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ';', pieces);
    for (const std::string& piece : pieces) {
        float channels[4] = {0, 0, 0, 0};
        // Scanning stops at the first field that fails, so the ones after it stay 0 too: "1,x,1,1"
        // gives (1, 0, 0, 0).
        std::sscanf(piece.c_str(), "%f,%f,%f,%f", &channels[0], &channels[1], &channels[2], &channels[3]);
        colors.push_back({channels[0], channels[1], channels[2], channels[3]});
    }
}

ParticleColor ReadChannels(const IniSection& section, const std::string& prefix)
{
    return {section.GetFloat(prefix + "R", 1), section.GetFloat(prefix + "G", 1), section.GetFloat(prefix + "B", 1),
            section.GetFloat(prefix + "A", 1)};
}

void ReadRange(const IniSection& section, const char* minKey, const char* maxKey, float& min, float& max)
{
    // The current bounds serve as defaults, so a section that names only one of the two keys
    // leaves the other bound as it was.
    min = section.GetFloat(minKey, min);
    max = section.GetFloat(maxKey, max);
}

} // namespace

ParticleSystem_t::ParticleSystem_t(const std::string& fileName, int rate)
{
    // A rate of 50 gives steps of 0.02 seconds. Rate 0 is kept out of the division and stored as
    // 0, which `UpdateSmooth` takes as one step per frame.
    mFixedStep = rate != 0 ? 1.0f / float(rate) : 0;
    // The match is case-sensitive and may fall anywhere in the name, so ".Ini" loads nothing. A
    // failed load is not reported to the creator; the system then keeps its defaults and has no
    // picture.
    if (fileName.find(".ini") != std::string::npos || fileName.find(".INI") != std::string::npos)
        LoadIni(fileName, "Default");
}

ParticleSystem_t::~ParticleSystem_t()
{
    delete mInfo.image;
}

bool ParticleSystem_t::LoadIni(const std::string& fileName, const std::string& sectionName)
{
    IniFile file;
    if (!file.Load(fileName, true) || file.SectionCount() == 0) {
        platform::DebugOutput("Effects: cannot read the particle file \"" + fileName + "\"\n");
        return false;
    }
    return LoadIni(file, sectionName);
}

bool ParticleSystem_t::LoadIni(IniFile& file, const std::string& sectionName)
{
    // Tested before `GetSection`, which adds a missing section and would leave an empty file
    // holding one.
    if (file.SectionCount() == 0)
        return false;
    const IniSection& section = file.GetSection(sectionName);
    ParticleSystemInfo& info = mInfo;
    // Passing the current value as the default lets a second section overlay the first. The flags,
    // draw mode, image name, appear size and appear mode use fixed defaults instead, so a section
    // without those keys resets them.
    info.emission = section.GetInt("nEmission", info.emission);
    info.lifetime = section.GetFloat("fLifetime", info.lifetime);
    ReadRange(section, "fParticleLifeMin", "fParticleLifeMax", info.particleLifeMin, info.particleLifeMax);
    info.direction = section.GetFloat("fDirection", info.direction);
    info.spread = section.GetFloat("fSpread", info.spread);
    // Only the value 1 switches this on, whereas any non-zero iDrawMode, such as 2 or -1, becomes
    // 1.
    info.relative = section.GetInt("bRelative", 0) == 1;
    ReadRange(section, "fSpeedMin", "fSpeedMax", info.speedMin, info.speedMax);
    ReadRange(section, "fGravityMin", "fGravityMax", info.gravityMin, info.gravityMax);
    ReadRange(section, "fRadialAccelMin", "fRadialAccelMax", info.radialAccelMin, info.radialAccelMax);
    ReadRange(section, "fTangentialAccelMin", "fTangentialAccelMax", info.tangentialAccelMin,
              info.tangentialAccelMax);
    info.sizeStart = section.GetFloat("fSizeStart", info.sizeStart);
    info.sizeEnd = section.GetFloat("fSizeEnd", info.sizeEnd);
    info.sizeVar = section.GetFloat("fSizeVar", info.sizeVar);
    info.spinStart = section.GetFloat("fSpinStart", info.spinStart);
    info.spinEnd = section.GetFloat("fSpinEnd", info.spinEnd);
    info.spinVar = section.GetFloat("fSpinVar", info.spinVar);
    ReadColors(section);
    info.colorVar = section.GetFloat("fColorVar", info.colorVar);
    info.alphaVar = section.GetFloat("fAlphaVar", info.alphaVar);
    info.drawMode = section.GetInt("iDrawMode", 0) != 0 ? 1 : 0;
    section.GetString("ImageFile", "particles.png", info.imageName);
    // Must come before `ReadTextureRects`, which checks each rectangle against the size of the
    // picture loaded here.
    LoadImage();
    info.useRandomRect = section.GetInt("bUseRandomRect", 1) == 1;
    ReadTextureRects(section);
    info.appearWidth = section.GetFloat("SizeX", 0);
    info.appearHeight = section.GetFloat("SizeY", 0);
    info.appearMode = section.GetInt("AppearMode", 0);
    return true;
}

void ParticleSystem_t::ReadColors(const IniSection& section)
{
    // The red start channel alone selects the per-channel form, and the list keys are then
    // ignored. That form adds one start and one end colour together, with absent channels read as
    // 1. `SpawnColor` pairs colours by index only while both lists have equal length.
    if (section.HasKey("colColorStartR")) {
        mInfo.startColors.push_back(ReadChannels(section, "colColorStart"));
        mInfo.endColors.push_back(ReadChannels(section, "colColorEnd"));
        return;
    }
    std::string text;
    section.GetString("colColorStart", "", text);
    AppendColorList(text, mInfo.startColors);
    section.GetString("colColorEnd", "", text);
    AppendColorList(text, mInfo.endColors);
}

void ParticleSystem_t::LoadImage()
{
    // Each system reads a picture of its own, and a second load replaces the first.
    delete mInfo.image;
    // Assigned even when no picture is found, so the pointer deleted above is not left for `Draw`
    // or the destructor.
    mInfo.image = gMivoAppBase ? gMivoAppBase->GetImage("images/" + mInfo.imageName, true) : nullptr;
    if (!mInfo.image)
        platform::DebugOutput("Effects: no particle picture \"images/" + mInfo.imageName + "\"\n");
}

void ParticleSystem_t::ReadTextureRects(const IniSection& section)
{
    // Unlike the colours, rectangles are replaced on each load, as the old ones were checked
    // against the previous picture.
    mInfo.textureRects.clear();
    std::string text;
    for (int n = 0;; ++n) {
        section.GetString("TextureRect" + std::to_string(n), "", text);
        // Numbering has to run from 0 without gaps: with TextureRect0, 1 and 3 present, reading
        // ends at 2. A rejected rectangle is skipped without ending the loop.
        if (text.empty())
            break;
        Rect rect;
        if (ParseTextureRect(text, rect))
            mInfo.textureRects.push_back(rect);
    }
}

bool ParticleSystem_t::ParseTextureRect(const std::string& text, Rect& rect) const
{
    if (text.size() <= 2)
        return false;
    int commas = 0;
    // Counts commas that directly follow a digit, leaving out the first and last characters.
    // "0,0,32,32" has the required three, while "0 ,0,32,32" has two and is rejected.
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1])))
            ++commas;
    if (commas != 3)
        return false;
    rect = Rect();
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &rect.mX, &rect.mY, &rect.mWidth, &rect.mHeight);
    const Image* image = mInfo.image;
    // Without a picture every rectangle is rejected. The sums are 64-bit so that a large offset
    // plus size cannot overflow int, and touching the edge is allowed: x 32 with width 32 fits a
    // picture 64 wide.
    return image && rect.mX >= 0 && rect.mY >= 0 && int64_t(rect.mX) + rect.mWidth <= image->GetWidth() &&
           int64_t(rect.mY) + rect.mHeight <= image->GetHeight();
}

} // namespace Mivo
