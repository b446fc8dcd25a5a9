#pragma once
// The secret maps, read from "data/secretmaps.txt": pictures hidden piece by piece under the
// chips of finished boards. A complete map yields a recipe and a postcard, whose picture the
// picture puzzle cuts into the tiles of a puzzle set.
//
// One section per map, taken in the order of the section names compared without regard to
// case. Keys: "Frame", "Map", "PostCard" (pictures), "Recipe" (a recipe name), "Puzzle" (a
// puzzle-set index), "X", "Y" (the map's place in the secret dialog) and "Items", the parts:
// "image,x,y;image,x,y,glowX,glowY;...".
//
// One process-wide catalogue, filled once on the loading thread and read-only afterwards.

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class IniFile;

struct SecretPart {
    std::string image;
    std::string glowImage; // image + "glow"
    float x = 0;           // centre, relative to the map's position
    float y = 0;
    float glowX = 0;       // where the secret dialog puts the last found part's glow
    float glowY = 0;
};

struct SecretMapInfo {
    std::string name;
    std::string frame;
    std::vector<SecretPart> parts;
    std::string map;
    std::string postCard;
    int32_t puzzle = 0;
    float x = 0;
    float y = 0;
    std::string recipe;
};

class SecretMapCatalogue {
public:
    static SecretMapCatalogue& Instance();

    // Replaces the catalogue with the file's maps; the number read (0 when unreadable).
    int Load(const std::string& path);
    int Load(IniFile& ini);
    void Clear() { mMaps.clear(); }

    int Count() const { return int(mMaps.size()); }
    // The map at `index` modulo the count, the index taken as unsigned. An empty catalogue
    // gives a map without parts.
    const SecretMapInfo& Get(int index) const;
    // The first map of that name / yielding that recipe (bytes compared), or null.
    const SecretMapInfo* FindByName(const std::string& name) const;
    const SecretMapInfo* FindByRecipe(const std::string& recipe) const;

private:
    std::vector<SecretMapInfo> mMaps;
};

} // namespace Mivo
