/*
 * Checks how ResourceManager turns an XML manifest into image, sound and font records, loads them
 * by group or on first request, and reports failures. Tests write pictures and a manifest into the
 * scratch folder, parse the manifest and then drive the manager, whose images come through
 * TestHost and whose sounds go to a fake that logs calls. Parsing creates records without loading
 * them, so it succeeds even for files that do not exist. An error stays in the manager until the
 * next group load begins, so the order of calls within a test matters.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"
#include "framework/resources/PakInterface.h"
#include "framework/resources/ResourceHost.h"
#include "framework/sound/SoundManager.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace Mivo {
namespace {

// Sounds load into the lowest free of `mFree` ids; every call is logged.
class FakeSoundManager : public SoundManager {
public:
    int FindUnusedSoundId() override
    {
        for (int id = 0; id < mFree; ++id)
            if (!mLoaded.count(id))
                return id;
        return -1;
    }
    bool LoadSound(unsigned id, const std::string& fileName) override
    {
        mLog += "load " + std::to_string(id) + " " + fileName + ";";
        if (fileName.find("missing") != std::string::npos)
            return false;
        mLoaded.insert(static_cast<int>(id));
        return true;
    }
    void ReleaseSound(unsigned id) override
    {
        mLog += "release " + std::to_string(id) + ";";
        mLoaded.erase(static_cast<int>(id));
    }
    bool SetDefaultVolume(unsigned id, double volume) override
    {
        mLog += "volume " + std::to_string(id) + " " + std::to_string(volume) + ";";
        return true;
    }
    bool SetDefaultPan(unsigned id, int pan) override
    {
        mLog += "pan " + std::to_string(id) + " " + std::to_string(pan) + ";";
        return true;
    }

    int mFree = 256;
    std::set<int> mLoaded;
    std::string mLog;
};

// Hands out pictures through the real base class while counting the requests, so a test can tell a
// resource that was already loaded from one fetched again. It reports software drawing unless
// mHardware is set, and that decides which nobits attribute of a manifest takes effect.
class TestHost : public ResourceHost {
public:
    SharedImageHandle AcquireSharedImage(const std::string& path, const std::string& variant, uint32_t alphaColor,
                                         bool* created) override
    {
        ++mAcquired;
        return ResourceHost::AcquireSharedImage(path, variant, alphaColor, created);
    }
    bool IsHardwareRendering() const override { return mHardware; }
    SoundManager* GetSoundManager() override { return &mSounds; }

    int mAcquired = 0;
    bool mHardware = false;
    FakeSoundManager mSounds;
};

// Opens the manager's records to the tests.
class TestResourceManager : public ResourceManager {
public:
    explicit TestResourceManager(ResourceHost* host) : ResourceManager(nullptr, host) {}

    ImageRes* Image(const std::string& id) { return static_cast<ImageRes*>(mImageMap.at(id).get()); }
    SoundRes* Sound(const std::string& id) { return static_cast<SoundRes*>(mSoundMap.at(id).get()); }
};

class ResourceManagerTest : public Testing::ScratchFolderTest {
protected:
    // A picture file whose pixel (x, y) is `colour(x, y)`.
    template <typename Colour>
    static void WritePicture(const std::string& path, int width, int height, Colour colour)
    {
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        ImageLib::Image picture;
        picture.mWidth = width;
        picture.mHeight = height;
        picture.mBits = new uint32_t[size_t(width) * height];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.mBits[y * width + x] = colour(x, y);
        ASSERT_TRUE(ImageLib::WritePngImage(path, picture));
    }

    // Packs the position into the low colour byte under full alpha: pixel (5, 1) becomes 5 * 16 +
    // 1 = 81. Values stay distinct and inside that byte while x and y are below 16.
    static void WriteOpaque(const std::string& path, int width = 4, int height = 4)
    {
        WritePicture(path, width, height, [](int x, int y) { return 0xFF000000u | uint32_t(x * 16 + y); });
    }

    // Loads `sections` wrapped in the manifest's root; the error text, or "" on success.
    std::string Manifest(const std::string& sections)
    {
        // The file is written with a forward slash and opened with a backslash, so the manager has
        // to accept either separator.
        WriteFile("properties/resources.xml", "<ResourceManifest>\r\n" + sections + "\r\n</ResourceManifest>\r\n");
        return manager_.LoadManifest("properties\\resources.xml") ? "" : manager_.GetFailureText();
    }

    // Declared before manager_, which is built with its address: members are destroyed in reverse
    // order, so the host outlives the manager.
    TestHost host_;
    TestResourceManager manager_{&host_};
};

TEST_F(ResourceManagerTest, ManifestErrorsNameTheirLineAndFile)
{
    const std::string at = " in File 'm.xml'";
    struct Case {
        std::string xml;
        std::string error;
    } cases[] = {
        {"<Resources id=\"a\"/>", "Expecting ResourceManifest tag on Line 1" + at},
        {"<ResourceManifest>\n<Resources>\n</Resources></ResourceManifest>", "No id specified. on Line 2" + at},
        {"<ResourceManifest><Bogus/></ResourceManifest>", "Invalid Section 'Bogus' on Line 1" + at},
        {"<ResourceManifest>hello</ResourceManifest>", "Element Not Expected 'hello' on Line 1" + at},
        {"<ResourceManifest><Resources id=g>\n<Image path=a><x/></Image></Resources></ResourceManifest>",
         "Unexpected element found. on Line 2" + at},
        {"<ResourceManifest><Resources id=g><Image id=a/></Resources></ResourceManifest>",
         "No path specified. on Line 1" + at},
        {"<ResourceManifest><Resources id=g><Image path=a/>\n<Image path=b id=a/></Resources></ResourceManifest>",
         "Resource already defined. on Line 2" + at},
        {"<ResourceManifest><Resources id=g><Image path=a anim=bounce/></Resources></ResourceManifest>",
         "Invalid animation type. on Line 1" + at},
        {"<ResourceManifest><Resources id=g><Font path=\"!sys:Sans\" size=0/></Resources></ResourceManifest>",
         "SysFont needs point size on Line 1" + at},
        {"<ResourceManifest><Resources id=g><Sprite path=a/></Resources></ResourceManifest>",
         "Invalid Section 'Sprite' on Line 1" + at},
        {"<ResourceManifest><Resources id=g>text</Resources></ResourceManifest>",
         "Element Not Expected 'text' on Line 1" + at},
        {"<ResourceManifest>\n<Resources id=g>\n</Other></ResourceManifest>",
         "End 'Other' Doesn't Match Start 'Resources' on Line 3" + at},
        {"<ResourceManifest>\n<Resources id=g>\n<Image path=a/>\n", "Unexpected End of File on Line 4" + at},
        {"", "Expecting ResourceManifest tag on Line 1" + at},
    };
    for (const Case& c : cases) {
        WriteFile("m.xml", c.xml);
        // A manager keeps its first error, so every case gets a fresh one to show its own text.
        TestResourceManager manager(&host_);
        EXPECT_FALSE(manager.LoadManifest("m.xml")) << c.xml;
        EXPECT_EQ(manager.GetFailureText(), c.error) << c.xml;
    }
    TestResourceManager manager(&host_);
    EXPECT_FALSE(manager.LoadManifest("missing.xml"));
    EXPECT_EQ(manager.GetFailureText(), "Resource file not found: missing.xml");
}

// The manifest lives in the pack: with the pack there but damaged, "not found" alone would
// send the user looking for a file that is in its place.
TEST_F(ResourceManagerTest, AManifestInADamagedPackSaysThePackIsDamaged)
{
    // gPakInterface is shared by the whole process, so packs mounted earlier are dropped first,
    // and this test's state is dropped at the end.
    gPakInterface->UnmountAll();
    WritePack("main.pak", {{"properties\\resources.xml", "<ResourceManifest/>"}});
    std::string cut = ReadFile("main.pak");
    // Losing the last byte is enough for the mount to be refused, while main.pak still stands in
    // the folder. The manifest exists only inside it, so LoadManifest has no loose file to fall
    // back on.
    WriteFile("main.pak", cut.substr(0, cut.size() - 1));
    ASSERT_FALSE(gPakInterface->MountPackFile("main.pak"));
    TestResourceManager manager(&host_);
    EXPECT_FALSE(manager.LoadManifest("properties\\resources.xml"));
    EXPECT_EQ(manager.GetFailureText(), "Resource file damaged: main.pak (properties\\resources.xml cannot be read)");
    gPakInterface->UnmountAll();
}

TEST_F(ResourceManagerTest, DefaultsCarryAcrossSectionsOfOneGroup)
{
    // An id comes from the file name without folder and extension, behind the id prefix:
    // images/a.png becomes IMAGE_a. An explicit id gets the prefix as well. The section ids differ
    // only in case and count as one group, so defaults set in the first still apply in the second.
    // An empty default path still puts a slash in front, giving /c, while !program takes no path
    // prefix.
    ASSERT_EQ(Manifest("<Resources id=\"Game\"><SetDefaults path=\"gfx\\\" idprefix=\"IMAGE_\"/></Resources>"
                       "<Resources id=\"game\"><Image path=\"images/a.png\"/><Image path=\"b\" id=\"B\"/>"
                       "<Image path=\"!program\" id=\"P\"/><SetDefaults path=\"\"/><Image path=\"c\"/></Resources>"),
              "");
    EXPECT_EQ(manager_.Image("IMAGE_a")->mPath, "gfx/images/a.png");
    EXPECT_EQ(manager_.Image("IMAGE_B")->mPath, "gfx/b");
    EXPECT_EQ(manager_.Image("IMAGE_c")->mPath, "/c");
    EXPECT_TRUE(manager_.Image("IMAGE_P")->mFromProgram);
    EXPECT_EQ(manager_.Image("IMAGE_P")->mPath, "!program");
    // The section defines four images, but the group count leaves out the !program one, which is
    // not loaded from a file; the empty name counts every record.
    EXPECT_EQ(manager_.CountGroupResources("game"), 3);
    EXPECT_EQ(manager_.CountGroupResources("Game"), 0); // records keep the spelling of their section
    EXPECT_EQ(manager_.CountGroupResources(""), 4);
}

TEST_F(ResourceManagerTest, GroupsLoadOneResourceAtATime)
{
    WriteOpaque("gfx/a.png");
    WriteOpaque("gfx/b.png");
    WriteOpaque("gfx/c.png");
    ASSERT_EQ(Manifest("<Resources id=Two><Image path=gfx/a.png/><Image path=gfx/b.png/></Resources>"
                       "<Resources id=Three><Image path=gfx/a.png id=A3/><Image path=gfx/b.png id=B3/>"
                       "<Image path=gfx/c.png id=C3/><Image path=!program id=P/></Resources>"),
              "");
    manager_.BeginGroupLoad("Two");
    EXPECT_TRUE(manager_.LoadNextInGroup());
    EXPECT_TRUE(manager_.LoadNextInGroup());
    // LoadNextInGroup loads one resource per call and returns false both at the end and after an
    // error, so HasFailed must be asked to tell the two apart.
    EXPECT_FALSE(manager_.LoadNextInGroup());
    EXPECT_FALSE(manager_.HasFailed());

    // Loading B3 on its own leaves only A3 and C3 to do in group Three, since loaded records and
    // !program are skipped: two true results for four records. BeginGroupLoad also finds the group
    // by a name in another case.
    ASSERT_NE(manager_.FindImage("B3"), nullptr);
    manager_.BeginGroupLoad("three");
    EXPECT_TRUE(manager_.LoadNextInGroup());
    EXPECT_TRUE(manager_.LoadNextInGroup());
    EXPECT_FALSE(manager_.LoadNextInGroup());
    EXPECT_FALSE(manager_.HasFailed());
    // The record for P exists, but nothing supplied its picture, so requiring it throws and leaves
    // an error behind. LoadGroup below starts by clearing that error.
    EXPECT_THROW(manager_.RequireImage("P"), ResourceManagerException);

    int acquired = host_.mAcquired;
    EXPECT_TRUE(manager_.LoadGroup("Three"));
    EXPECT_EQ(host_.mAcquired, acquired); // everything was loaded already
    EXPECT_TRUE(manager_.LoadGroup("NoSuchGroup"));
}

TEST_F(ResourceManagerTest, AFailedLoadStopsTheGroupUntilTheNextBegin)
{
    WriteOpaque("b.png");
    ASSERT_EQ(Manifest("<Resources id=G><Image path=missing/><Image path=b.png/></Resources>"), "");
    manager_.BeginGroupLoad("G");
    EXPECT_FALSE(manager_.LoadNextInGroup());
    EXPECT_TRUE(manager_.HasFailed());
    EXPECT_EQ(manager_.GetFailureText(), "Failed to load image: missing");
    // b.png could be loaded, but the earlier error blocks further steps until BeginGroupLoad
    // clears it.
    EXPECT_FALSE(manager_.LoadNextInGroup());
    manager_.BeginGroupLoad("G");
    EXPECT_FALSE(manager_.HasFailed());
    EXPECT_FALSE(manager_.LoadGroup("G"));
}

TEST_F(ResourceManagerTest, LoadingThreadLoadsAGroupWhileCountingProgress)
{
    std::string images;
    for (int i = 0; i < 6; ++i) {
        WriteOpaque("p" + std::to_string(i) + ".png");
        images += "<Image path=p" + std::to_string(i) + ".png/>";
    }
    ASSERT_EQ(Manifest("<Resources id=Game>" + images + "<Sound path=s.ogg/></Resources>"), "");
    int total = manager_.CountGroupResources("Game");
    int done = 0;
    // The group is begun and loaded wholly on the second thread. The test thread reads done and
    // the manager only after join, which orders the accesses, so done can be a plain int. Six
    // images and one sound make 7 steps.
    std::thread loader([&] {
        manager_.BeginGroupLoad("Game");
        while (manager_.LoadNextInGroup())
            ++done;
    });
    loader.join();
    EXPECT_EQ(total, 7);
    EXPECT_EQ(done, total);
    EXPECT_FALSE(manager_.HasFailed());
    EXPECT_NE(manager_.RequireImage("p5").GetImage(), nullptr);
}

TEST_F(ResourceManagerTest, AlphaGridAppliesToEveryCel)
{
    // 6 x 4 picture in 2 rows of 3 cels, each 2 x 2; the grid's blue is 10 * (x + 2y) + 1.
    WriteOpaque("sheet.png", 6, 4);
    WritePicture("grid.png", 2, 2, [](int x, int y) { return 0xFF000000u | uint32_t(10 * (x + 2 * y) + 1); });
    WritePicture("whole.png", 6, 4, [](int, int) { return 0xFF000080u; });
    // All three images use sheet.png, and the variant keeps their shared pictures apart, so the
    // alpha given to one does not reach the others. An alpha grid must have the size of one cel, 2
    // x 2 here. The 6 x 4 whole.png is therefore refused as a grid, though it fits as an alpha
    // image for the full picture.
    ASSERT_EQ(Manifest("<Resources id=G><Image path=sheet.png alphagrid=grid.png rows=2 cols=3 nopal />"
                       "<Image path=sheet.png variant=2 id=bad alphagrid=whole.png rows=2 cols=3/>"
                       "<Image path=sheet.png variant=3 id=whole alphaimage=whole.png nopal /></Resources>"),
              "");
    auto* sheet = static_cast<MemoryImage*>(manager_.FindImage("sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->mRows, 2);
    EXPECT_EQ(sheet->mColumns, 3);
    const uint32_t* pixels = sheet->GetPixels();
    // Alpha is the grid's blue at the position within the cel. Pixel (5, 1) is at (1, 1) of its
    // cel, so its alpha is 10 * (1 + 2) + 1 = 31, while its own colour, 81, stays.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixels[y * 6 + x] >> 24, uint32_t(10 * (x % 2 + 2 * (y % 2)) + 1)) << x << "," << y;
    EXPECT_EQ(pixels[1 * 6 + 5] & 0xFFFFFF, uint32_t(5 * 16 + 1)); // colour kept

    EXPECT_EQ(manager_.FindImage("bad"), nullptr);
    EXPECT_EQ(manager_.GetFailureText(), "GridAlphaImage size mismatch between sheet.png and whole.png");

    manager_.BeginGroupLoad("G"); // clears the error
    auto* whole = static_cast<MemoryImage*>(manager_.FindImage("whole"));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetPixels()[7] >> 24, 0x80u);
}

TEST_F(ResourceManagerTest, AlphaImageMustMatchTheImage)
{
    WriteOpaque("a.png", 4, 4);
    WriteOpaque("small.png", 2, 2);
    // Parsing succeeds because the sizes are compared only when the image is loaded.
    ASSERT_EQ(Manifest("<Resources id=G><Image path=a.png alphaimage=small.png/></Resources>"), "");
    EXPECT_FALSE(manager_.LoadGroup("G"));
    EXPECT_EQ(manager_.GetFailureText(), "AlphaImage size mismatch between a.png and small.png");
}

TEST_F(ResourceManagerTest, ImageAttributes)
{
    WriteOpaque("a.png");
    // rows=0 is raised to 1, so there is a row of cels to draw from. nobits2d takes effect because
    // TestHost reports software drawing, while nobits3d on the second image has no effect then.
    // This is settled while parsing, before a picture is loaded.
    ASSERT_EQ(Manifest("<Resources id=G><Image path=a.png id=anim anim=PingPong rows=0 cols=4 framedelay=5 "
                       "a4r4g4b4 minsubdivide nobits2d alphacolor=0x80ff00/>"
                       "<Image path=a.png id=plain variant=x a8r8g8b8 nobits3d /></Resources>"),
              "");
    ResourceManager::ImageRes* anim = manager_.Image("anim");
    EXPECT_EQ(anim->mAnimation.mType, ANIM_PING_PONG);
    EXPECT_EQ(anim->mRows, 1);
    EXPECT_EQ(anim->mCols, 4);
    EXPECT_EQ(anim->mAnimation.mFrameDelay, 5);
    EXPECT_EQ(anim->mAlphaColor, 0x80FF00u);
    EXPECT_TRUE(anim->mPurgeBits); // software drawing
    EXPECT_FALSE(manager_.Image("plain")->mPurgeBits);

    ASSERT_TRUE(manager_.LoadGroup("G"));
    auto* image = static_cast<MemoryImage*>(manager_.RequireImage("anim").GetImage());
    ASSERT_NE(image->mAnimation, nullptr);
    EXPECT_EQ(image->mAnimation->mType, ANIM_PING_PONG);
    EXPECT_EQ(image->mTextureFlags, uint32_t(TEXTURE_A4R4G4B4 | TEXTURE_MIN_SUBDIVIDE));
    EXPECT_TRUE(image->mReleaseBits);
    auto* plain = static_cast<MemoryImage*>(manager_.RequireImage("plain").GetImage());
    EXPECT_NE(plain, image); // another variant is another picture
    EXPECT_EQ(plain->mTextureFlags, uint32_t(TEXTURE_A8R8G8B8));
    EXPECT_TRUE(plain->mPalettized);
}

TEST_F(ResourceManagerTest, RegisteredImagesLoadOnFirstRequest)
{
    WriteOpaque("sheets/x.png");
    // The third argument lists the attributes as words. Here nobits3d sets mPurgeBits even under
    // software drawing, unlike the same word in a manifest.
    EXPECT_TRUE(manager_.RegisterImage("sheets/x.png", "", "a8r8g8b8 nobits3d"));
    ResourceManager::ImageRes* record = manager_.Image("sheets/x.png");
    EXPECT_TRUE(record->mPurgeBits);
    EXPECT_TRUE(record->mA8R8G8B8);
    EXPECT_TRUE(record->mPalletize);
    // Registering a path again is reported as success and the new attributes are ignored, so nopal
    // does not turn off mPalletize.
    EXPECT_TRUE(manager_.RegisterImage("sheets/x.png", "", "nopal"));
    EXPECT_TRUE(manager_.Image("sheets/x.png")->mPalletize); // the first registration stays

    EXPECT_EQ(manager_.CountGroupResources(""), 1);
    EXPECT_EQ(manager_.CountGroupResources("x"), 0);
    EXPECT_FALSE(record->IsLoaded());
    ASSERT_NE(manager_.FindImage("sheets/x.png"), nullptr);
    EXPECT_TRUE(record->IsLoaded());
    // Only the picture is dropped. The record stays in the map, so the pointer taken above remains
    // usable and the next request loads the file again.
    manager_.DeleteImage("sheets/x.png");
    EXPECT_FALSE(record->IsLoaded());
    EXPECT_NE(manager_.FindImage("sheets/x.png"), nullptr);
    EXPECT_EQ(manager_.FindImage("unknown"), nullptr);
}

TEST_F(ResourceManagerTest, SoundsTakeFreeIdsAndTheirDefaults)
{
    ASSERT_EQ(Manifest("<Resources id=S><Sound path=a.ogg/><Sound path=b.ogg volume=0/>"
                       "<Sound path=c.ogg volume=0.5 pan=-300/></Resources>"
                       "<Resources id=Bad><Sound path=missing.ogg/></Resources>"),
              "");
    ASSERT_TRUE(manager_.LoadGroup("S"));
    // A default is passed on when its attribute is present, whatever the value: volume=0 still
    // makes a call, while a.ogg, with no attributes, makes none.
    EXPECT_EQ(host_.mSounds.mLog, "load 0 a.ogg;load 1 b.ogg;volume 1 0.000000;load 2 c.ogg;volume 2 0.500000;"
                                  "pan 2 -300;");
    EXPECT_EQ(manager_.RequireSound("c"), 2);
    EXPECT_FALSE(manager_.LoadGroup("Bad"));
    EXPECT_EQ(manager_.GetFailureText(), "Failed to load sound: missing.ogg");

    // The failed load of missing.ogg was tried under id 3 and logged as well; clearing the log
    // leaves just the releases to compare.
    host_.mSounds.mLog.clear();
    manager_.FreeGroup("S");
    EXPECT_EQ(host_.mSounds.mLog, "release 0;release 1;release 2;");
    EXPECT_THROW(manager_.RequireSound("a"), ResourceManagerException);

    host_.mSounds.mFree = 0;
    EXPECT_FALSE(manager_.LoadGroup("S"));
    EXPECT_EQ(manager_.GetFailureText(), "Out of free sound ids");
}

TEST_F(ResourceManagerTest, FontsBySystemFaceReferenceAndDescription)
{
    ASSERT_EQ(Manifest("<Resources id=Early><Font id=Copy path=\"!ref:Main\"/></Resources>"
                       "<Resources id=F><Font id=Main path=\"!sys:Sans\" size=12 bold shadow />"
                       "<Font id=Copy2 path=\"!ref:Main\"/></Resources>"
                       "<Resources id=Desc><Font id=D path=fonts/missing.txt/></Resources>"),
              "");
    // Parsing does not create the font, so it cannot be required yet. The inner catch checks the
    // text and rethrows, because EXPECT_THROW needs the exception to leave the block.
    EXPECT_THROW(
        {
            try {
                manager_.RequireFont("Main");
            } catch (const ResourceManagerException& e) {
                EXPECT_STREQ(e.what(), "Font resource not found: Main");
                throw;
            }
        },
        ResourceManagerException);

    // A reference needs its target loaded by the time it is loaded itself. Main is in the
    // manifest, but its group has not run yet. In group F, Main stands before Copy2, so the order
    // within a group matters as well.
    EXPECT_FALSE(manager_.LoadGroup("Early"));
    EXPECT_EQ(manager_.GetFailureText(), "Ref font not found: Main");

    ASSERT_TRUE(manager_.LoadGroup("F"));
    auto* main = dynamic_cast<SysFont*>(manager_.RequireFont("Main"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->mDrawShadow);
    Font* copy = manager_.RequireFont("Copy2");
    EXPECT_NE(copy, main);
    EXPECT_NE(dynamic_cast<SysFont*>(copy), nullptr);

    EXPECT_FALSE(manager_.LoadGroup("Desc"));
    EXPECT_EQ(manager_.GetFailureText(), "Failed to load font: fonts/missing.txt");
    EXPECT_EQ(manager_.GetFont("D"), nullptr);

    manager_.FreeGroup("F");
    EXPECT_EQ(manager_.GetFont("Main"), nullptr);
}

TEST_F(ResourceManagerTest, OnlyTheFirstErrorIsKeptUntilCleared)
{
    ASSERT_EQ(Manifest("<Resources id=G><Image path=a.png/></Resources>"), "");
    EXPECT_THROW(manager_.RequireImage("nothing"), ResourceManagerException);
    EXPECT_EQ(manager_.GetFailureText(), "Image resource not found: nothing");
    try {
        // The first error is still set, so this exception carries the image's text although a
        // sound was asked for.
        manager_.RequireSound("other");
    } catch (const ResourceManagerException& e) {
        EXPECT_STREQ(e.what(), "Image resource not found: nothing");
    }
    manager_.BeginGroupLoad("G");
    EXPECT_EQ(manager_.GetFailureText(), "");
}

} // namespace
} // namespace Mivo
