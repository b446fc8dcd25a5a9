// The application as the registry of images: shared pictures, pictures from files and
// copies, the display's lock over the image set, and the HSL colour conversions.
#include "AppTestSupport.h"

#include "framework/images/DDImage.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Mivo::test {
namespace {

class ImagesApp : public TestApp {
public:
    using TestApp::TestApp;
    using MivoAppBase::mSharedImages;
};

class AppImagesTest : public AppTest {
protected:
    AppImagesTest()
    {
        mFolder = std::filesystem::temp_directory_path() / ("mivo-app-images-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder);
        mApp = std::make_unique<ImagesApp>(*mClock);
        mApp->mAutoStartLoadingThread = false;
        mApp->Init();
    }
    ~AppImagesTest() override
    {
        mApp.reset();
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    // A 4 x 3 picture file whose pixel (x, y) is 0xFF000000 | x << 8 | y.
    std::string WritePicture(const std::string& name)
    {
        ImageLib::Image picture;
        picture.mWidth = 4;
        picture.mHeight = 3;
        picture.mBits = new uint32_t[12];
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                picture.mBits[y * 4 + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
        std::string path = (mFolder / name).string();
        EXPECT_TRUE(ImageLib::WritePngImage(path, picture));
        return path;
    }

    std::filesystem::path mFolder;
    std::unique_ptr<ImagesApp> mApp;
};

TEST_F(AppImagesTest, TheApplicationIsTheRegistryAndLocksWithTheDisplay)
{
    EXPECT_EQ(ImageRegistry::GetGlobal(), mApp.get());
    EXPECT_EQ(&mApp->GetImageLock(), &mApp->mDDInterface->mCritSect);
    EXPECT_EQ(&mApp->GetNativeDisplay(), mApp->mDDInterface);
    MemoryImage image;
    EXPECT_EQ(image.GetRegistry(), mApp.get());
    mApp->mDDInterface->mIs3D = true;
    EXPECT_TRUE(mApp->IsHardwareRendering());
    mApp->mDDInterface->mIs3D = false;
    EXPECT_FALSE(mApp->IsHardwareRendering());
}

TEST_F(AppImagesTest, ReadsPicturesUnderTheirOwnName)
{
    std::string path = WritePicture("grid.png");
    std::unique_ptr<Image> loaded(mApp->GetImage(path, true));
    auto* picture = dynamic_cast<DDImage*>(loaded.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mFilePath, path);
    EXPECT_EQ(picture->GetPixels()[2 * 4 + 3], 0xFF000302u);
    EXPECT_EQ(mApp->GetImage((mFolder / "missing.png").string()), nullptr);
}

// Disabled until the surface blit onto a new screen-format picture honours the source
// rectangle's offset: the copy now starts at the source's corner.
TEST_F(AppImagesTest, CopiesHoldTheRectangleAndTheCelLayout)
{
    // The copy is drawn onto a blank picture, so each channel c arrives as c x 255 / 256.
    std::vector<uint32_t> grid(12);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            grid[size_t(y * 4 + x)] = 0xFF000000u | uint32_t(x * 0x40) << 8 | uint32_t(y * 0x40);
    MemoryImage source;
    source.SetPixels(grid.data(), 4, 3, true);
    source.mRows = 3;
    source.mColumns = 2;
    std::unique_ptr<Image> part(mApp->CopyImage(&source, Rect(1, 1, 2, 2)));
    auto* copy = dynamic_cast<MemoryImage*>(part.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mWidth, 2);
    ASSERT_EQ(copy->mHeight, 2);
    EXPECT_EQ(copy->GetPixels()[0], 0xFF003F3Fu);
    EXPECT_EQ(copy->GetPixels()[3], 0xFF007F7Fu);
    EXPECT_EQ(copy->mRows, 3);
    EXPECT_EQ(copy->mColumns, 2);
    std::unique_ptr<Image> whole(mApp->CopyImage(&source));
    EXPECT_EQ(whole->mWidth, 4);
    EXPECT_EQ(whole->mHeight, 3);
}

TEST_F(AppImagesTest, SharedNamesFoldCaseAndThePictureIsReadOnce)
{
    std::string path = WritePicture("shared.png");
    std::string upper = (mFolder / "SHARED.PNG").string(); // no such file on the disk
    bool created = false;
    SharedImageHandle first = mApp->AcquireSharedImage(path, "big", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(first.GetImage(), nullptr);
    SharedImageHandle second = mApp->AcquireSharedImage(upper, "BIG", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(second.GetImage(), first.GetImage());
    EXPECT_EQ(mApp->mSharedImages.GetCount(), 1u);

    // A name starting with '!' is an empty picture for the caller to fill.
    SharedImageHandle blank = mApp->AcquireSharedImage("!scratch", "", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(dynamic_cast<DDImage*>(blank.GetImage()), nullptr);
    EXPECT_EQ(blank.GetImage()->mWidth, 0);
}

TEST_F(AppImagesTest, ReleasedSharedPictureIsFreedAtTheNextUpdate)
{
    std::string path = WritePicture("brief.png");
    SharedImageHandle kept = mApp->AcquireSharedImage(path, "kept");
    mApp->AcquireSharedImage(path, "dropped"); // the handle goes at once
    EXPECT_EQ(mApp->mSharedImages.GetCount(), 2u);
    EXPECT_TRUE(mApp->mSharedImageCleanup);
    mApp->RunUpdates();
    EXPECT_EQ(mApp->mSharedImages.GetCount(), 1u);
    EXPECT_FALSE(mApp->mSharedImageCleanup);
    EXPECT_NE(kept.GetImage(), nullptr);
}

TEST(AppColours, HSLAndRGBPackIntoOneByteEach)
{
    struct Case {
        int a, b, c;
        uint32_t expected;
    };
    // (hue, saturation, luminance) -> 0xFFRRGGBB
    for (Case c : {Case{0, 0, 128, 0xFF808080u}, Case{0, 255, 127, 0xFFFE0000u}, Case{128, 255, 127, 0xFF00FEFEu},
                   Case{43, 255, 127, 0xFFF8FE00u}})
        EXPECT_EQ(MivoAppBase::HSLToRGB(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    // (red, green, blue) -> 0xFF | luminance | saturation | hue
    for (Case c : {Case{255, 255, 255, 0xFFFF0000u}, Case{0, 0, 0, 0xFF000000u}, Case{255, 0, 0, 0xFF7FFF00u},
                   Case{0, 255, 0, 0xFF7FFF55u}, Case{0, 0, 255, 0xFF7FFFAAu}, Case{255, 128, 128, 0xFFBFFC00u}})
        EXPECT_EQ(MivoAppBase::RGBToHSL(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

} // namespace
} // namespace Mivo::test
