#pragma once
// The recipes, read from "data/recipies.txt": one section per recipe, named as the secret
// maps and the profile's Recipes list name it, whose "File" key names the recipe's text. A
// text is 8-bit, one line per line feed (carriage returns dropped), and is read on the first
// request; the map's postcard board and the picture puzzle draw it as a page.
//
// One process-wide catalogue, filled once on the loading thread; texts are loaded later on
// the main thread. Files go through the application object (pack or disk, seen by demos).

#include <map>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class Graphics;
class IniFile;

struct Recipe {
    std::string name;
    std::string file;
    std::vector<std::wstring> lines; // empty until requested

    // Reads the text when there is none yet and the file exists; a missing file leaves the
    // lines empty and is tried again next time. Each byte becomes one wide character.
    void LoadText();
    // Draws the text as a page `width` pixels wide in black with `font` (the game passes its
    // default font): line 0 centred with its baseline at 40, the others from x = 30, the
    // first baseline at 70, one font height apart. Nothing without lines or a font. The
    // context's state is restored afterwards.
    void DrawPage(Graphics& g, int width, Font* font) const;
};

class RecipeCatalog {
public:
    static RecipeCatalog& Instance();

    // Replaces the catalogue with the file's recipes (a later section of the same name
    // wins); false when the file cannot be read.
    bool Load(const std::string& path);
    void Load(IniFile& ini);
    void Clear() { mRecipes.clear(); }

    int Count() const { return int(mRecipes.size()); }
    // The recipe of that name (bytes compared) with its text loaded as far as possible, or
    // null.
    Recipe* Get(const std::string& name);

private:
    std::map<std::string, Recipe> mRecipes;
};

} // namespace Mivo
