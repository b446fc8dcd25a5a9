// The committed particle and scene files of content/particles: the pictures they name exist,
// the scenes their owners expect to end do end, the graphs their owners key are there, and the
// two particle systems have colours and an end.

#include "game/effects/EffectScene_t.h"
#include "game/effects/ParticleSystem_t.h"

#include "game/shell/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = MIVO_CONTENT_DIR;

// The scenes their owners keep until they delete them; every other scene must end.
const std::set<std::string> kLasting = {"x2.ini", "behindreward.ini"};
// ParticleSystem_t reads these two instead of EffectScene_t, so the scene test skips them and the
// last test checks them. A new particle system file has to be listed here.
const std::set<std::string> kParticleSystems = {"puzzle.ini", "mapready.ini"};
// The graphs that owners give the first item of a scene.
const std::map<std::string, std::vector<std::string>> kOwnerKeys = {
    {"doneitem.ini", {"COLOR"}},          {"itemdonebonus.ini", {"COLOR"}}, {"behindreward.ini", {"COLOR"}},
    {"completeline.ini", {"WIDTH", "HEIGHT"}}, {"addinroom.ini", {"WIDTH", "HEIGHT"}},
};

// Scans the manifest as plain text, not as XML: an image counts when id is its first attribute and
// consists of capitals, digits and underscores. If the manifest cannot be opened the set comes
// back empty, which the caller asserts against.
std::set<std::string> ManifestImageIds()
{
    std::ifstream in(kContent / "properties/resources.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::set<std::string> ids;
    // The re delimiter is needed because the pattern itself holds a bracket followed by a quote,
    // which would end a plain raw string.
    const std::regex image(R"re(<Image id="([A-Z0-9_]+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), image); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    return ids;
}

// Extensions are appended, not swapped: "a" is tried as "a", "a.png" and "a.jpg". The empty one
// comes first, for names that already carry their extension.
bool PictureFileExists(const fs::path& path)
{
    for (const char* extension : {"", ".png", ".jpg"})
        if (fs::is_regular_file(kContent / (path.string() + extension)))
            return true;
    return false;
}

// Directory order is unspecified, so the list is sorted to keep failures in the same order on
// every machine. Subfolders are not searched.
std::vector<fs::path> ParticleFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kContent / "particles"))
        if (entry.path().extension() == ".ini")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failure the
// caller goes on with whatever was loaded.
IniFile Read(const fs::path& path)
{
    IniFile file;
    EXPECT_TRUE(file.Load(path.string())) << path;
    EXPECT_GT(file.SectionCount(), 0u) << path;
    return file;
}

// The first section whose name holds "Item", by the reader's order.
IniSection* FirstItem(IniFile& file)
{
    // The result points into the file passed in, which must outlive it.
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it))
        if (IniFile::SectionName(it).find("Item") != std::string::npos)
            return &IniFile::SectionOf(it);
    return nullptr;
}

TEST(ParticleContent, EveryPictureNamedIsAManifestIdOrAFile)
{
    const std::set<std::string> ids = ManifestImageIds();
    ASSERT_FALSE(ids.empty());
    const auto files = ParticleFiles();
    // Adding or removing a particle file means changing this count.
    EXPECT_EQ(files.size(), 19u);
    for (const fs::path& path : files) {
        IniFile file = Read(path);
        for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
            const IniSection& section = IniFile::SectionOf(it);
            std::string name;
            // These two keys may hold a manifest id or a path from the content folder, whereas
            // ImageFile below is looked up under images.
            for (const char* key : {"Image", "ShapeName"}) {
                section.GetString(key, "", name);
                if (!name.empty()) {
                    EXPECT_TRUE(ids.count(name) || PictureFileExists(name)) << path.filename() << ": " << name;
                }
            }
            section.GetString("ImageFile", "", name);
            if (!name.empty()) {
                EXPECT_TRUE(PictureFileExists(fs::path("images") / name)) << path.filename() << ": " << name;
            }
        }
    }
}

TEST(ParticleContent, ScenesEndUnlessTheirOwnerEndsThem)
{
    for (const fs::path& path : ParticleFiles()) {
        const std::string name = path.filename().string();
        if (kParticleSystems.count(name))
            continue;
        IniFile file = Read(path);
        bool neverEnding = false;
        for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it))
            neverEnding = neverEnding || IniFile::SectionOf(it).GetInt("NeverEnding", 0) == 1;
        // Checks both directions: a scene in kLasting needs an item with NeverEnding=1, and a
        // scene outside it must have none.
        EXPECT_EQ(neverEnding, kLasting.count(name) == 1) << name;
        EffectScene_t scene;
        scene.Load(file);
        ASSERT_FALSE(scene.mItems.empty()) << name;
        scene.SetPosition(400, 300);
        int ticks = 0;
        // The limit keeps a scene that does not end from hanging the test.
        while (!scene.Update() && ticks < 1000) {
            scene.UpdateSmooth(1);
            ++ticks;
        }
        EXPECT_EQ(scene.IsDone(), !neverEnding) << name << " after " << ticks << " ticks";
    }
}

TEST(ParticleContent, FirstItemsHaveTheGraphsTheirOwnersKey)
{
    for (const auto& [name, keys] : kOwnerKeys) {
        IniFile file = Read(kContent / "particles" / name);
        const IniSection* item = FirstItem(file);
        ASSERT_NE(item, nullptr) << name;
        for (const std::string& key : keys)
            EXPECT_TRUE(item->HasKey(key)) << name << ": " << key;
    }
}

TEST(ParticleContent, ParticleSystemsHaveColoursAndAnEnd)
{
    for (const std::string& name : kParticleSystems) {
        ParticleSystem_t system((kContent / "particles" / name).string(), 50);
        const ParticleSystemInfo& info = system.mInfo;
        EXPECT_FALSE(info.startColors.empty()) << name;
        EXPECT_FALSE(info.endColors.empty()) << name;
        EXPECT_GT(info.lifetime, 0) << name;
        EXPECT_LT(info.lifetime, 5) << name;
        EXPECT_GT(info.emission, 0) << name;
        // A system is idle before it is fired, so without this call the last check would prove
        // nothing.
        system.FireAt(100, 100);
        // 600 frames of 0.01 s are 6 s, which leaves room for the 5 s limit on the lifetime
        // checked above.
        for (int frame = 0; frame < 600 && !system.IsIdle(); ++frame)
            system.UpdateSmooth(1);
        EXPECT_TRUE(system.IsIdle()) << name;
    }
}

} // namespace
} // namespace Mivo
