/*
 * Turns the sections of a data file into secret map records and answers lookups by index, name or
 * recipe. Loading from a parsed file clears the list and rebuilds it in section order, with one
 * record per section and its parts split out of a single string. Lookups hand out addresses inside
 * the vector, so a later load or clear invalidates what callers still hold.
 */
#include "game/meta/SecretMapCatalogue.h"

#include "framework/common/Strings.h"
#include "game/meta/MetaInternal.h"
#include "game/shell/IniFile.h"

#include <algorithm>

namespace Mivo {
namespace {

// "image,x,y" or "image,x,y,glowX,glowY"; x and y are read as `StringToInt` reads them (a
// value it refuses is 0), the glow position as atoi does, 0 where a piece is missing.
SecretPart ReadPart(const std::string& text)
{
    // "cup,10,20" gives x 10 and y 20 and leaves the glow position at 0; "cup,10,20,5" sets glowX
    // to 5 and glowY to 0.
    std::vector<std::string> pieces = meta::SplitPieces(text, ',');
    SecretPart part;
    part.image = pieces.empty() ? std::string() : pieces[0];
    part.glowImage = part.image + "glow";
    int value = 0;
    // `value` is read only after a successful conversion, so a refused y can't pick up the number
    // left by x.
    part.x = pieces.size() > 1 && StringToInt(pieces[1], &value) ? float(value) : 0.0f;
    part.y = pieces.size() > 2 && StringToInt(pieces[2], &value) ? float(value) : 0.0f;
    if (pieces.size() > 3) {
        part.glowX = float(meta::PieceToInt(pieces, 3));
        part.glowY = float(meta::PieceToInt(pieces, 4));
    }
    return part;
}

SecretMapInfo ReadMap(const std::string& name, const IniSection& section)
{
    SecretMapInfo info;
    info.name = name;
    section.GetString("Frame", "", info.frame);
    section.GetString("Map", "", info.map);
    section.GetString("PostCard", "", info.postCard);
    section.GetString("Recipe", "", info.recipe);
    info.puzzle = section.GetInt("Puzzle", 0);
    info.x = float(section.GetInt("X", 0));
    info.y = float(section.GetInt("Y", 0));
    std::string items;
    section.GetString("Items", "", items);
    for (const std::string& part : meta::SplitPieces(items, ';'))
        info.parts.push_back(ReadPart(part));
    return info;
}

} // namespace

SecretMapCatalogue& SecretMapCatalogue::Instance()
{
    static SecretMapCatalogue catalogue;
    return catalogue;
}

int SecretMapCatalogue::Load(const std::string& path)
{
    meta::LoadDataFile(*this, path, "Secret maps");
    return Count();
}

int SecretMapCatalogue::Load(IniFile& ini)
{
    Clear();
    for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it))
        mMaps.push_back(ReadMap(IniFile::SectionName(it), IniFile::SectionOf(it)));
    return Count();
}

const SecretMapInfo& SecretMapCatalogue::Get(int index) const
{
    // Static, so the reference returned for an empty catalogue stays valid after the call.
    static const SecretMapInfo kNoMap;
    if (mMaps.empty())
        return kNoMap;
    // With 5 maps, index 7 gives map 2. Index -1 becomes 4294967295, whose remainder is 0, so it
    // gives the first map and not the last.
    return mMaps[uint32_t(index) % uint32_t(mMaps.size())];
}

const SecretMapInfo* SecretMapCatalogue::FindByName(const std::string& name) const
{
    auto found = std::find_if(mMaps.begin(), mMaps.end(), [&](const SecretMapInfo& m) { return m.name == name; });
    return found == mMaps.end() ? nullptr : &*found;
}

const SecretMapInfo* SecretMapCatalogue::FindByRecipe(const std::string& recipe) const
{
    auto found =
        std::find_if(mMaps.begin(), mMaps.end(), [&](const SecretMapInfo& m) { return m.recipe == recipe; });
    return found == mMaps.end() ? nullptr : &*found;
}

} // namespace Mivo
