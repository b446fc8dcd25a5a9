// The manifest and the data files as the game reads them: from main.pak through the file
// layer.

#include "framework/graphics/Font.h"
#include "framework/images/MemoryImage.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "game/shell/IniFile.h"
#include "tests/tools/contentgen/ContentSupport.h"
#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/ContentTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Mivo::test {
namespace {

// Each section loads alone: every id of the section is then there, and no id of another.
TEST(ContentResources, EachSectionLoadsItsOwnResources)
{
    MountMainPak();
    const auto ids = RequiredResources();
    ASSERT_EQ(ids.size(), 121u);
    for (const char* section : {"Init", "TitleScreen", "Bonuses", "Game"}) {
        ResourceHost host;
        ResourceManager manager(nullptr, &host);
        ASSERT_TRUE(manager.LoadManifest("properties\\resources.xml")) << manager.GetFailureText();
        ASSERT_TRUE(manager.LoadGroup(section)) << section << ": " << manager.GetFailureText();
        int expected = 0;
        for (size_t n = 0; n < ids.size(); ++n) {
            const bool inSection = ids[n].second == section;
            expected += inSection;
            bool found = true;
            try {
                if (n < 6)
                    found = manager.RequireFont(ids[n].first) != nullptr;
                else
                    found = manager.RequireImage(ids[n].first).GetImage() != nullptr;
            } catch (const ResourceManagerException&) {
                found = false;
            }
            EXPECT_EQ(found, inSection) << ids[n].first << " in " << section;
        }
        EXPECT_EQ(manager.CountGroupResources(section), expected) << section;
    }
}

// What the shell relies on in the pictures' shapes.
TEST(ContentResources, PicturesHaveTheShapesTheScreensNeed)
{
    MountMainPak();
    ResourceHost host;
    ResourceManager manager(nullptr, &host);
    ASSERT_TRUE(manager.LoadManifest("properties\\resources.xml"));
    ASSERT_TRUE(manager.LoadGroup("Game"));
    Image* checkbox = manager.RequireImage("IMAGE_CHECKBOX").GetImage();
    EXPECT_EQ(checkbox->GetWidth() % 2, 0);
    Image* icons = manager.RequireImage("IMAGE_ICON_ITEMS").GetImage();
    EXPECT_GE(icons->mColumns, 3);
    EXPECT_NEAR(manager.RequireImage("IMAGE_TIP_ARROW").GetImage()->GetHeight(), 23, 2);

    struct Size {
        const char* path;
        int width, height;
    };
    // The comics scale the bubble as if it were 90 x 47 onto a text's box, centred: any margin
    // around that box must be even so that the box stays in the middle.
    std::unique_ptr<MemoryImage> bubble = host.GetImage("images/comix/circle");
    ASSERT_NE(bubble, nullptr);
    EXPECT_GE(bubble->GetWidth(), 90);
    EXPECT_GE(bubble->GetHeight(), 47);
    EXPECT_EQ((bubble->GetWidth() - 90) % 2, 0);
    EXPECT_EQ((bubble->GetHeight() - 47) % 2, 0);

    for (const Size& s : {Size{"images/gameover", 1024, 768},
                          Size{"logos/zendaro", 1024, 768}, Size{"logos/mivo", 1024, 768},
                          Size{"images/comix/girl", 0, 768}, Size{"images/comix3/aunt", 0, 768}}) {
        std::unique_ptr<MemoryImage> picture = host.GetImage(s.path);
        ASSERT_NE(picture, nullptr) << s.path;
        if (s.width != 0) {
            EXPECT_EQ(picture->GetWidth(), s.width) << s.path;
        }
        EXPECT_EQ(picture->GetHeight(), s.height) << s.path;
    }
}

// Every file IniFile reads, whatever its extension, gives it at least one section.
TEST(ContentResources, EveryDataFileReadsThroughThePack)
{
    MountMainPak();
    ContentCheck::ContentTree tree(MIVO_CONTENT_DIR);
    int files = 0;
    for (const std::string& name : tree.ListFiles()) {
        if (!ContentCheck::IsIniFileName(name) || name.rfind("licences/", 0) == 0)
            continue;
        IniFile file;
        ASSERT_TRUE(file.Load(name)) << name;
        EXPECT_GT(file.SectionCount(), 0u) << name;
        ++files;
    }
    EXPECT_GE(files, 29);
}

} // namespace
} // namespace Mivo::test
