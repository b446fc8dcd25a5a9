/*
 * Keeps image sheets and parsed ".anim" files by name and fills the store on demand. The loaders
 * look in the cache first; on a miss they read the file or section and pass the new sheet to
 * `Admit`, while `Revisit` handles sheets found again. Pictures take a second path: a sheet
 * registers its paths with the resource manager and then fetches the picture from it. A sheet may
 * therefore exist for some time without a picture.
 */
#include "game/effects/ImageSheetCache.h"

#include "framework/resources/ResourceManager.h"
#include "game/effects/ImageSheet.h"
#include "game/shell/IniFile.h"

#include <cassert>

namespace Mivo {
namespace {

// A cached sheet without a picture registers it again (whatever the caller asked), then
// loads it when asked to.
ImageSheet* Revisit(ImageSheetCache& cache, ImageSheet* sheet, bool loadImage)
{
    // A sheet may have been cached with registration declined, so it is registered here before any
    // load is tried.
    if (!sheet->mImage)
        cache.RegisterImage(*sheet);
    if (loadImage)
        cache.LoadImage(*sheet);
    return sheet;
}

// Caches a freshly read sheet and registers (and loads) its picture as asked.
ImageSheet* Admit(ImageSheetCache& cache, const std::string& key, std::unique_ptr<ImageSheet> sheet,
                  bool loadImage, bool registerImage)
{
    // Ownership moves into the cache here, leaving `sheet` null; the steps below must use the
    // returned pointer.
    ImageSheet* cached = cache.Insert(key, std::move(sheet));
    // Registration precedes loading, since the manager is asked for the picture by the path
    // registered here.
    if (registerImage)
        cache.RegisterImage(*cached);
    if (loadImage)
        cache.LoadImage(*cached);
    return cached;
}

} // namespace

ImageSheetCache& ImageSheetCache::Get()
{
    // Built on the first call, so no start-up order between source files matters.
    static ImageSheetCache cache;
    return cache;
}

ImageSheet* ImageSheetCache::Find(const std::string& key) const
{
    auto it = mSheets.find(key);
    return it == mSheets.end() ? nullptr : it->second.get();
}

ImageSheet* ImageSheetCache::Insert(const std::string& key, std::unique_ptr<ImageSheet> sheet)
{
    // The name must be set before the move below empties the pointer.
    sheet->mName = key;
    // `emplace` never replaces: where asserts are compiled out, a duplicate key returns the sheet
    // cached first and the new one is destroyed.
    auto [it, added] = mSheets.emplace(key, std::move(sheet));
    assert(added); // replacing would leave the sprites that share the old sheet dangling
    return it->second.get();
}

void ImageSheetCache::RegisterImage(const ImageSheet& sheet) const
{
    if (mResources)
        mResources->RegisterImage(sheet.mImageFile, sheet.mAlphaFile, sheet.mAttributes);
}

void ImageSheetCache::LoadImage(ImageSheet& sheet) const
{
    // An existing picture is kept, so repeated calls are cheap; if the manager returns null, the
    // next call asks again.
    if (mResources && !sheet.mImage)
        sheet.mImage = mResources->FindImage(sheet.mImageFile);
}

void ImageSheetCache::LoadMissingImages()
{
    for (auto& [key, sheet] : mSheets)
        LoadImage(*sheet);
}

const AnimFileSections* ImageSheetCache::FindAnimFile(const std::string& fileName) const
{
    auto it = mAnimFiles.find(fileName);
    return it == mAnimFiles.end() ? nullptr : it->second.get();
}

const AnimFileSections* ImageSheetCache::InsertAnimFile(const std::string& fileName,
                                                        std::unique_ptr<AnimFileSections> sections)
{
    auto [it, added] = mAnimFiles.emplace(fileName, std::move(sections));
    assert(added);
    return it->second.get();
}

void ImageSheetCache::DeleteAll()
{
    // Sprites still holding a sheet pointer must be gone by now. The pictures are not deleted with
    // the sheets, and the resource manager stays set.
    mSheets.clear();
    mAnimFiles.clear();
}

const AnimFileSections* LoadAnimFile(const std::string& fileName)
{
    ImageSheetCache& cache = ImageSheetCache::Get();
    if (const AnimFileSections* cached = cache.FindAnimFile(fileName))
        return cached;
    IniFile file;
    if (!file.Load(fileName, true))
        return nullptr;
    // Both sections are stored in the cached object because `file` ends with this function.
    auto sections = std::make_unique<AnimFileSections>();
    sections->main = file.GetSection("Main");
    std::string sheetName;
    // "Main" is read first because its "Sprite" entry names the section that describes the sheet.
    sections->main.GetString("Sprite", "", sheetName);
    sections->sheet = file.GetSection(sheetName);
    return cache.InsertAnimFile(fileName, std::move(sections));
}

ImageSheet* LoadImageSheet(const std::string& fileName, bool loadImage, bool registerImage)
{
    ImageSheetCache& cache = ImageSheetCache::Get();
    // On a hit `registerImage` has no say: `Revisit` goes by whether the picture is there.
    if (ImageSheet* sheet = cache.Find(fileName))
        return Revisit(cache, sheet, loadImage);
    auto sheet = std::make_unique<ImageSheet>();
    if (!sheet->LoadFile(fileName))
        return nullptr;
    return Admit(cache, fileName, std::move(sheet), loadImage, registerImage);
}

ImageSheet* GetImageSheetFromSection(const std::string& key, const IniSection& section, bool loadImage,
                                     bool registerImage)
{
    ImageSheetCache& cache = ImageSheetCache::Get();
    // The key alone decides: when it is already cached, `section` is not parsed, so the first
    // description under a key wins until `DeleteAll`.
    if (ImageSheet* sheet = cache.Find(key))
        return Revisit(cache, sheet, loadImage);
    auto sheet = std::make_unique<ImageSheet>();
    sheet->Parse(section);
    return Admit(cache, key, std::move(sheet), loadImage, registerImage);
}

void LoadSpriteFile(const std::string& fileName, bool loadImages, bool registerImages)
{
    IniFile file;
    if (!file.Load(fileName, true))
        return;
    ImageSheetCache& cache = ImageSheetCache::Get();
    // A file "a.ini" holding one section "Coin" is cached as "a.ini"; with a second section "Gem"
    // the keys are "Coin" and "Gem".
    const bool single = file.SectionCount() == 1;
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        const std::string& key = single ? fileName : IniFile::SectionName(it);
        // Skipped sheets are not revisited either: one without a picture is neither registered nor
        // loaded here. The test also keeps `Insert` from meeting a duplicate key.
        if (cache.Find(key))
            continue;
        auto sheet = std::make_unique<ImageSheet>();
        sheet->Parse(IniFile::SectionOf(it));
        // A sprite file loads only what it registered itself.
        Admit(cache, key, std::move(sheet), loadImages && registerImages, registerImages);
    }
}

void LoadSpriteMap(const std::string& fileName, std::map<std::string, ImageSheet*>& map)
{
    LoadSpriteFile(fileName, false, false);
    // The first call only fills the cache, so the file is read again for its section names.
    IniFile file;
    if (!file.Load(fileName, true))
        return;
    const ImageSheetCache& cache = ImageSheetCache::Get();
    // Entries of the same name are overwritten and others in `map` stay. A sheet may come from an
    // earlier file, as cached names are skipped. The map only borrows the sheets, so its pointers
    // end with `DeleteAll`.
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it))
        map[IniFile::SectionName(it)] = cache.Find(IniFile::SectionName(it));
}

} // namespace Mivo
