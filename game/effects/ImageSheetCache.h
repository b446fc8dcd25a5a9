#pragma once
// The process-wide cache of image sheets and the loaders that fill it.
//
// Every sheet read once stays for the rest of the run under its key (a sheet file's name, an
// ".anim" file's name, or a section name of a sprite list), compared exactly, and is shared
// by every sprite that names it. Every ".anim" file read once is kept parsed as well, so the
// dozens of effects a cascade makes do not read the same file again. The pictures of the
// sheets live in an image cache (a `ResourceManager` of their own, the game's
// `GameResourceManager`), to which sheets register their picture by path and from which
// they load it on first need. The application sets that
// manager once (`SetResourceManager`) before sheets are asked for; without one, sheets are
// read but get no pictures.
//
// Ownership: the cache owns its sheets and parsed files; pointers it hands out stay valid
// until `DeleteAll`, which the application calls at exit (and tests between rewrites of a
// file of the same name). The resource manager is borrowed.
// Threads: the main thread and, while the game loads, the loading thread that creates the
// screens; the cache has no lock, so only one of them fills it at a time.

#include "game/shell/IniFile.h"

#include <map>
#include <memory>
#include <string>

namespace Mivo {

class ImageSheet;
class ResourceManager;
struct AnimFileSections;

class ImageSheetCache {
public:
    using SheetMap = std::map<std::string, std::unique_ptr<ImageSheet>>;
    using AnimFileMap = std::map<std::string, std::unique_ptr<AnimFileSections>>;

    // The one cache of the process.
    static ImageSheetCache& Get();

    // The image cache that sheets register with and load from; null to have none.
    void SetResourceManager(ResourceManager* manager) { mResources = manager; }
    ResourceManager* GetResourceManager() const { return mResources; }

    // The sheet cached under `key`, or null.
    ImageSheet* Find(const std::string& key) const;
    // Caches `sheet` under `key` (not cached yet) and names it so; the cache takes it over.
    ImageSheet* Insert(const std::string& key, std::unique_ptr<ImageSheet> sheet);
    // Registers the sheet's picture (image file, alpha file, attributes) with the image cache.
    void RegisterImage(const ImageSheet& sheet) const;
    // Gives the sheet its picture from the image cache when it has none yet.
    void LoadImage(ImageSheet& sheet) const;
    // Gives every cached sheet without a picture its picture (the loading thread's pass).
    void LoadMissingImages();
    // The parsed ".anim" file cached under `fileName`, or null.
    const AnimFileSections* FindAnimFile(const std::string& fileName) const;
    // Caches `sections` under `fileName` (not cached yet); the cache takes them over.
    const AnimFileSections* InsertAnimFile(const std::string& fileName, std::unique_ptr<AnimFileSections> sections);
    // Deletes every cached sheet and parsed ".anim" file.
    void DeleteAll();

    const SheetMap& GetSheets() const { return mSheets; }

private:
    SheetMap mSheets;
    AnimFileMap mAnimFiles;
    ResourceManager* mResources = nullptr;
};

// What an animated sprite reads from an ".anim" file: its "Main" section and the section
// that "Sprite" names (empty when the file has none).
struct AnimFileSections {
    IniSection main;
    IniSection sheet;
};

// The cached sections of an ".anim" file, read through the pack-file layer on the first
// request. Null when the file cannot be read (nothing is cached, so a later request reads it
// again).
const AnimFileSections* LoadAnimFile(const std::string& fileName);

// The cached sheet of a sheet file, read on the first request. Null when the file cannot be
// read (nothing is cached, so a later request reads it again). A cached sheet still without
// a picture registers it again; with `loadImage` its picture is loaded when missing.
ImageSheet* LoadImageSheet(const std::string& fileName, bool loadImage, bool registerImage);
// The same for a sheet described by `section`, cached under `key`; never null.
ImageSheet* GetImageSheetFromSection(const std::string& key, const IniSection& section, bool loadImage,
                                     bool registerImage);
// Caches every section of a sprite file under its section name (or under the file name when
// the file holds one section); keys already cached are skipped. A missing file is ignored.
// With `registerImages` each new sheet registers its picture, and with `loadImages` too it
// loads it.
void LoadSpriteFile(const std::string& fileName, bool loadImages, bool registerImages);
// `LoadSpriteFile` without pictures, then map[section name] = the sheet cached under that
// name, null for none (a one-section file is cached under the file name).
void LoadSpriteMap(const std::string& fileName, std::map<std::string, ImageSheet*>& map);

} // namespace Mivo
