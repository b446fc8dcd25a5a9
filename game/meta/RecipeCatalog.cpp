/*
 * Reads the recipe names and text files from an ini file and keeps them by name. Loading only
 * notes where each text lies; the first lookup through the catalogue reads the text into the
 * recipe, from which the page is later drawn.
 */
#include "game/meta/RecipeCatalog.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Buffer.h"
#include "framework/common/Strings.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/meta/MetaInternal.h"
#include "game/shell/IniFile.h"

namespace Mivo {

void Recipe::LoadText()
{
    // Loaded lines are kept, so repeated lookups cost no file access. An empty text leaves no
    // lines and is read again.
    if (!lines.empty() || !gMivoAppBase || !gMivoAppBase->FileExists(file))
        return;
    Buffer buffer;
    if (!gMivoAppBase->ReadBufferFromFile(file, &buffer))
        return;
    while (!buffer.AtEnd())
        lines.push_back(StringToWString(buffer.ReadLine()));
}

void Recipe::DrawPage(Graphics& g, int width, Font* font) const
{
    if (lines.empty() || !font)
        return;
    g.PushState();
    g.SetFont(font);
    g.SetColor(Color(0, 0, 0, 255));
    g.DrawString(lines[0], (width - font->StringWidth(lines[0])) / 2, 40);
    for (size_t i = 1; i < lines.size(); ++i)
        g.DrawString(lines[i], 30, 70 + int(i - 1) * font->GetHeight());
    g.PopState();
}

RecipeCatalog& RecipeCatalog::Instance()
{
    static RecipeCatalog catalog;
    return catalog;
}

bool RecipeCatalog::Load(const std::string& path)
{
    return meta::LoadDataFile(*this, path, "Recipes");
}

void RecipeCatalog::Load(IniFile& ini)
{
    Clear();
    for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it)) {
        Recipe recipe;
        recipe.name = IniFile::SectionName(it);
        IniFile::SectionOf(it).GetString("File", "", recipe.file);
        mRecipes[recipe.name] = std::move(recipe);
    }
}

Recipe* RecipeCatalog::Get(const std::string& name)
{
    auto found = mRecipes.find(name);
    if (found == mRecipes.end())
        return nullptr;
    found->second.LoadText();
    return &found->second;
}

} // namespace Mivo
