// The committed animation files of the named effects: each has its sheet and picture, and the
// keys its effect relies on (an end, enough frames, scale keys, a held last frame).

#include "game/effects/AnimSprite.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/TrajectorySet.h"

#include "game/shell/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = MIVO_CONTENT_DIR;

struct AnimRule {
    const char* name;
    bool ends;        // "NeverEnding" 0: the effect waits for the sprite to finish
    size_t minFrames; // 0: no frames wanted (a sheet only)
    bool scales;      // the effect rewrites the first scale key
    bool holdsLast;
    size_t cells;     // 0: any
    bool sheetFile = false; // the file is itself a sheet, read by the sheet cache
};

const AnimRule kRules[] = {
    {"probka", false, 1, false, false, 0},    {"coin", false, 1, false, false, 0},
    {"knife", false, 1, false, false, 0},     {"ratingstar", false, 1, false, false, 0},
    {"score6", true, 1, false, false, 0},     {"pepper", true, 1, false, false, 0},
    {"chaindust", true, 7, true, false, 0},   {"BlinkColl", true, 7, true, false, 0},
    {"scaleitem", true, 1, true, true, 0},    {"item", false, 0, false, false, 1, true},
    {"dust", true, 8, true, false, 8},        {"starappear", false, 0, false, false, 0},
    {"reward", false, 0, false, false, 0},
};

TEST(AnimContent, EveryEffectAnimationHasTheKeysItsEffectNeeds)
{
    for (const AnimRule& rule : kRules) {
        const std::string name = std::string("data/") + rule.name + ".anim";
        IniFile file;
        ASSERT_TRUE(file.Load((kContent / name).string())) << name;
        IniSection& main = file.GetSection("Main");
        std::string sheetName;
        main.GetString("Sprite", "", sheetName);
        ASSERT_NE(sheetName.empty(), !rule.sheetFile) << name;
        AnimSprite sprite;
        if (rule.sheetFile || sheetName == "data/item.anim") {
            // A sheet file: its [Main] holds the sheet, cached under its name as the game reads it.
            const std::string sheetFile = rule.sheetFile ? name : sheetName;
            if (ImageSheetCache::Get().Find(sheetFile) == nullptr) {
                auto sheet = std::make_unique<ImageSheet>();
                ASSERT_TRUE(sheet->LoadFile((kContent / sheetFile).string())) << sheetFile;
                ImageSheetCache::Get().Insert(sheetFile, std::move(sheet));
            }
        }
        if (rule.sheetFile)
            sprite.SetSheet(ImageSheetCache::Get().Find(name));
        else
            sprite.ParseAnim(main, file.GetSection(sheetName), name);
        ASSERT_NE(sprite.GetSheet(), nullptr) << name;
        const ImageSheet& sheet = *sprite.GetSheet();
        bool picture = false;
        for (const char* extension : {".png", ".jpg"})
            picture = picture || fs::is_regular_file(kContent / (sheet.mImageFile + extension));
        EXPECT_TRUE(picture) << name << " " << sheet.mImageFile;
        EXPECT_EQ(!sprite.mNeverEnding, rule.ends) << name;
        if (rule.minFrames == 0) {
            EXPECT_FALSE(main.HasKey("Frames")) << name;
        }
        EXPECT_GE(sprite.GetFrameCount(), rule.minFrames) << name;
        if (rule.scales) {
            EXPECT_FALSE(sprite.mScales.empty()) << name;
        }
        EXPECT_EQ(sprite.mStayOnLast, rule.holdsLast) << name;
        if (rule.cells) {
            EXPECT_EQ(sheet.mCells.size(), rule.cells) << name;
        }
    }
    ImageSheetCache::Get().DeleteAll();
}

TEST(AnimContent, TheTrajectoryFileHasEveryNamedFlight)
{
    std::ifstream in(kContent / "data/Trajectories.dat", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    TrajectorySet set;
    ASSERT_TRUE(set.Parse(reinterpret_cast<const uint8_t*>(data.data()), data.size(), true));
    EXPECT_EQ(set.GetPathCount(), 25u);
    std::vector<std::string> names;
    for (int restaurant = 1; restaurant <= 3; ++restaurant)
        for (int rank = 0; rank < 5; ++rank)
            names.push_back("Rank_" + std::to_string(restaurant) + "_" + std::to_string(rank));
    for (int reward = 0; reward < 10; ++reward)
        names.push_back("Reward" + std::to_string(reward));
    for (const std::string& name : names) {
        const TrajectoryPath* path = set.FindPath(name);
        ASSERT_NE(path, nullptr) << name;
        ASSERT_GE(path->mPoints.size(), 2u) << name;
        EXPECT_GT(path->mTotalLength, 0.0f) << name;
    }
}

} // namespace
} // namespace Mivo
