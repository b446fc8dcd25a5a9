// The generated resource ids: names both ways, and extraction of a group's loaded objects.
#include "game/shell/ResourceId.h"

#include "framework/images/Image.h"
#include "framework/images/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Names must match exactly: the wrong case, a trailing space, an empty name or a bare prefix all
// give RESOURCE_ID_MAX instead of an id.
TEST(ResourceIdTest, NamesAndIdsMapBothWays)
{
    EXPECT_EQ(GetResourceIdByName("IMAGE_GO"), 112);
    EXPECT_EQ(GetResourceIdByName("FONT_DEFAULT"), 0);
    EXPECT_EQ(GetResourceIdByName("IMAGE_CHECKBOX"), 31);
    for (const char* unknown : {"image_go", "", "IMAGE_GO ", "FONT_"})
        EXPECT_EQ(GetResourceIdByName(unknown), RESOURCE_ID_MAX) << unknown;
    // Valid ids run from 0 to 120, so the value for "not found" is also the number of ids and the
    // first one past the end.
    EXPECT_EQ(RESOURCE_ID_MAX, 121);

    EXPECT_EQ(GetResourceName(0), "FONT_DEFAULT");
    EXPECT_EQ(GetResourceName(120), "IMAGE_REWARD_HINT_WINDOW");
    EXPECT_EQ(GetResourceName(121), "");
    EXPECT_EQ(GetResourceName(-1), "");
    // Going from id to name and back for all ids also shows that no two of them share a name.
    for (int id = 0; id < RESOURCE_ID_MAX; ++id)
        EXPECT_EQ(GetResourceIdByName(GetResourceName(id)), id) << id;
}

TEST(ResourceIdTest, ObjectsOutsideTheIdsAndOfGroupsNotExtractedAreNull)
{
    // The ids just outside both ends and one far beyond. The lookup still returns a result that
    // can be read, with both pointers null.
    for (int id : {-1, 121, 1000}) {
        EXPECT_EQ(GetResourceById(id).font, nullptr);
        EXPECT_EQ(GetResourceById(id).image, nullptr);
    }
    // The pointers are global, so this holds only as long as no earlier test in the same process
    // leaves one of them set.
    for (int id = IMAGE_CHECKBOX; id <= IMAGE_REWARD_HINT_WINDOW; ++id)
        EXPECT_EQ(GetResourceById(id).image, nullptr) << GetResourceName(id);
}

// A manifest of system fonts and small pictures in a scratch folder; the pointers the
// tests fill are cleared again, as their objects go with the manager.
class ResourceExtractTest : public Testing::ScratchFolderTest {
protected:
    void TearDown() override
    {
        // The lists hold the addresses of the global pointers, so that the globals themselves are
        // set to null and not copies of them. A test that extracts further resources must add its
        // pointers here, or later tests would see pointers to destroyed objects.
        for (Font** font : {&Res::FONT_DEFAULT, &Res::FONT_DEFAULT_SMALL, &Res::FONT_DEFAULT_BIG, &Res::FONT_NUMBERS,
                            &Res::FONT_SCORES, &Res::FONT_SCORES_DONE})
            *font = nullptr;
        for (Image** image : {&Res::IMAGE_CUSTOM_POINTER, &Res::IMAGE_CUSTOM_HAND, &Res::IMAGE_CUSTOM_DRAGGING,
                              &Res::IMAGE_CUSTOM_TEXT, &Res::IMAGE_TITLE_BACK, &Res::IMAGE_TITLE_PROGRESS})
            *image = nullptr;
        ScratchFolderTest::TearDown();
    }

    // Loads a manifest with one group of the given fonts and pictures.
    void LoadGroup(const std::string& group, const std::vector<std::string>& fonts,
                   const std::vector<std::string>& images)
    {
        // The manifest is built from the names passed in, so a test can leave one out and see how
        // extraction deals with the gap.
        std::string xml = "<ResourceManifest><Resources id=\"" + group + "\">";
        for (const std::string& id : fonts)
            xml += "<Font id=\"" + id + "\" path=\"!sys:Sans\" size=\"10\"/>";
        for (const std::string& id : images) {
            // The picture must be on disk before LoadGroup below reads it. The fonts need no file,
            // as they come from the system.
            WritePicture(id + ".png");
            xml += "<Image id=\"" + id + "\" path=\"" + id + ".png\"/>";
        }
        WriteFile("resources.xml", xml + "</Resources></ResourceManifest>");
        // A failing ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(mManager.LoadManifest("resources.xml")) << mManager.GetFailureText();
        ASSERT_TRUE(mManager.LoadGroup(group)) << mManager.GetFailureText();
    }
    static void WritePicture(const std::string& path)
    {
        ImageLib::Image picture;
        picture.mWidth = 2;
        picture.mHeight = 2;
        // The array must hold width times height pixels, here 2 * 2 = 4.
        picture.mBits = new uint32_t[4]{0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
        ASSERT_TRUE(ImageLib::WritePngImage(path, picture));
    }

    // As a member it outlives TearDown, so the global pointers are cleared while the objects they
    // point to still exist.
    ResourceManager mManager{nullptr};
};

TEST_F(ResourceExtractTest, AMissingResourceStopsTheGroupInNameOrder)
{
    // IMAGE_CUSTOM_HAND is left out on purpose, while the other images, which sort on both sides
    // of it, are present.
    LoadGroup("Init", {"FONT_DEFAULT", "FONT_DEFAULT_SMALL", "FONT_DEFAULT_BIG", "FONT_NUMBERS", "FONT_SCORES",
                       "FONT_SCORES_DONE"},
              {"IMAGE_CUSTOM_POINTER", "IMAGE_CUSTOM_DRAGGING", "IMAGE_CUSTOM_TEXT"});

    EXPECT_FALSE(ExtractInitResources(&mManager));
    // Names in byte order: the fonts, then DRAGGING, then HAND, which is missing.
    for (int id = FONT_DEFAULT; id <= FONT_SCORES_DONE; ++id) {
        EXPECT_NE(GetResourceById(id).font, nullptr) << GetResourceName(id);
        // The lookup by id gives the very object the manager holds, not a copy.
        EXPECT_EQ(GetResourceById(id).font, mManager.GetFont(GetResourceName(id)));
    }
    EXPECT_EQ(Res::FONT_NUMBERS, mManager.GetFont("FONT_NUMBERS"));
    EXPECT_NE(Res::IMAGE_CUSTOM_DRAGGING, nullptr);
    EXPECT_EQ(Res::IMAGE_CUSTOM_DRAGGING, mManager.FindImage("IMAGE_CUSTOM_DRAGGING"));
    // POINTER and TEXT were loaded, but they sort after HAND. Extraction stops at the first
    // missing name, so their pointers stay null, while those filled before the stop are kept.
    EXPECT_EQ(Res::IMAGE_CUSTOM_POINTER, nullptr);
    EXPECT_EQ(Res::IMAGE_CUSTOM_TEXT, nullptr);
    // The failure text names the missing resource, so the cause can be found from the message
    // alone.
    EXPECT_NE(mManager.GetFailureText().find("IMAGE_CUSTOM_HAND"), std::string::npos) << mManager.GetFailureText();
}

TEST_F(ResourceExtractTest, ACompleteGroupFillsEveryPointer)
{
    LoadGroup("TitleScreen", {}, {"IMAGE_TITLE_BACK", "IMAGE_TITLE_PROGRESS"});

    EXPECT_TRUE(ExtractTitleScreenResources(&mManager));
    EXPECT_EQ(Res::IMAGE_TITLE_BACK, mManager.FindImage("IMAGE_TITLE_BACK"));
    // Looks the picture up by id this time, to show that the id table and the named pointers lead
    // to the same object.
    EXPECT_EQ(GetResourceById(IMAGE_TITLE_PROGRESS).image, mManager.FindImage("IMAGE_TITLE_PROGRESS"));
    // Stops the test if the pointer is null, since the next line reads through it. The width of 2
    // is that of the picture WritePicture made.
    ASSERT_NE(Res::IMAGE_TITLE_PROGRESS, nullptr);
    EXPECT_EQ(Res::IMAGE_TITLE_PROGRESS->GetWidth(), 2);
}

} // namespace
} // namespace Mivo
