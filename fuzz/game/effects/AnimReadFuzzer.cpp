// Reads the input as an ".anim" file and as a sprite list, then plays and draws what it
// describes: an animated sprite and a tiled one over the sheet the file names, every
// section as a sheet, ticks, frames and both draw slots onto a small picture.

#include "game/effects/AnimSprite.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/TiledAnimSprite.h"
#include "game/shell/IniFile.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"

#include <cstdint>
#include <memory>

namespace {

using namespace Mivo;

MemoryImage& Picture()
{
    static MemoryImage picture;
    if (picture.GetWidth() == 0)
        picture.CreateBlank(48, 32);
    return picture;
}

// The drawing context turns a scaled picture's size into ints without a range check, so
// scale keys far beyond any picture's (a billion) are not drawn transformed here; that belongs
// to the drawing context's own checks.
bool ModestScales(const AnimSprite& sprite)
{
    for (float scale : sprite.mScales)
        if (!(scale > -1000 && scale < 1000))
            return false;
    return true;
}

void Play(AnimSprite& sprite, Graphics& g)
{
    if (sprite.GetSheet())
        sprite.GetSheet()->mImage = &Picture();
    sprite.SetPos(10.0f, 12.0f);
    sprite.Restart();
    for (int tick = 0; tick < 40; ++tick) {
        sprite.Update();
        sprite.UpdateSmooth(1.5f);
        if (tick % 8 == 0) {
            sprite.Draw(g);
            if (ModestScales(sprite))
                sprite.DrawOver(g);
        }
    }
}

// A tiled draw costs one blit per tile: areas and cells that need more are left undrawn.
bool FewTiles(const TiledAnimSprite& sprite)
{
    if (sprite.mCellWidth <= 0 || sprite.mCellHeight <= 0)
        return true; // draws nothing
    const int64_t columns = (int64_t(sprite.mWidth) + sprite.mOriginX) / sprite.mCellWidth + 2;
    const int64_t rows = (int64_t(sprite.mHeight) + sprite.mOriginY) / sprite.mCellHeight + 2;
    return columns * rows < 4096;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile file;
    file.Parse(reinterpret_cast<const char*>(data), size);
    ImageSheetCache::Get().DeleteAll();

    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        ImageSheet sheet;
        sheet.Parse(IniFile::SectionOf(it));
    }

    static MemoryImage screen;
    if (screen.GetWidth() == 0)
        screen.CreateBlank(64, 64);
    Graphics g(&screen);
    IniSection& main = file.GetSection("Main");
    std::string sheetName;
    main.GetString("Sprite", "", sheetName);
    IniSection& sheetSection = file.GetSection(sheetName);

    AnimSprite sprite;
    sprite.ParseAnim(main, sheetSection, "fuzz.anim");
    Play(sprite, g);

    TiledAnimSprite tiled;
    tiled.ParseAnim(main, sheetSection, "fuzz.anim");
    if (FewTiles(tiled))
        Play(tiled, g);
    ImageSheetCache::Get().DeleteAll();
    return 0;
}
