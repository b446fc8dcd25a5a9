// Effect scenes: reading a scene file (items, lines, pictures), placing it, its clocks and
// its end, and items that travel along lines.

#include "game/effects/EffectScene_t.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/PolyLine_t.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/ImageLib.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace Mivo {
namespace {

// Resource pictures by name for the scenes, counting the lookups of each name.
class ResourcePictures {
public:
    // The lookup is a plain function without an object, so it finds its pictures through the
    // static pointer. Only one instance may exist at a time, since the destructor clears both the
    // pointer and the registration.
    ResourcePictures()
    {
        sCurrent = this;
        SetResourcePictureLookup(&Lookup);
    }
    ~ResourcePictures()
    {
        // The hook is taken out before the pointer is cleared, so no lookup can run with a null
        // instance.
        SetResourcePictureLookup(nullptr);
        sCurrent = nullptr;
    }

    std::map<std::string, Image*> mPictures;
    std::map<std::string, int> mLookups;

private:
    static bool Lookup(const std::string& name, Image*& image)
    {
        // Misses are counted as well, which lets a test see whether an unknown name is asked for
        // again.
        ++sCurrent->mLookups[name];
        auto it = sCurrent->mPictures.find(name);
        if (it == sCurrent->mPictures.end())
            return false;
        image = it->second;
        return true;
    }

    // The instance that the registered lookup serves, or null between tests.
    static inline ResourcePictures* sCurrent = nullptr;
};

class EffectSceneTest : public ::testing::Test {
protected:
    EffectSceneTest()
    {
        mResources.mPictures["IMAGE_GLOW"] = &mGlow;
        mResources.mPictures["IMAGE_STAR"] = &mStar;
    }

    // A scene read from the lines of a scene file.
    void Load(EffectScene_t& scene, const std::vector<std::string>& lines)
    {
        IniFile file = test::ParseIni(lines);
        scene.Load(file);
    }

    // The pictures are declared before the resource table and so outlive it. Their sizes differ,
    // so a source rectangle tells which one was used.
    test::PlainImage mGlow{64, 32};
    test::PlainImage mStar{16, 16};
    ResourcePictures mResources;
};

// Sections are taken in the order of their names compared as text, not as they stand in the file:
// Line1, Line10, Line2, LineOdd, and ItemA before ItemB. A LineIndex counts in that order, so 2
// means Line2 here.
TEST_F(EffectSceneTest, ItemsAndLinesFollowTheSectionOrderOfTheFile)
{
    EffectScene_t scene;
    Load(scene, {"[Main]", "X=10", "Y=20", "Time=1.5",                                   //
                 "[Line2]", "Type=3", "Points=1;1;2,2,4,4,",                              //
                 "[Line1]", "Type=3", "Points=1;1;1,1,3,3,",                              //
                 "[Line10]", "Type=2", "Points=1,10,10,4,4",                              //
                 "[LineOdd]", "Type=7", "Points=1,2,3,4,5",                               //
                 "[ItemB]", "LineIndex=2", "TrMoveItems=1", "NUMBER=0,3",                 //
                 "[ItemA]", "LineIndex=5", "NeverEnding=1",                               //
                 "[itemC]", "LineIndex=0"});                                              // "Item" is case-sensitive
    ASSERT_EQ(scene.mLines.size(), 3u); // the unknown type is skipped
    std::string text;
    scene.mLines[0]->Format(text);
    EXPECT_EQ(text, "1.000000;1;1,1,3,3,"); // Line1
    EXPECT_EQ(scene.mLines[1]->GetType(), 2); // Line10
    // The same string is used again: Format replaces its content.
    scene.mLines[2]->Format(text);
    EXPECT_EQ(text, "1.000000;1;2,2,4,4,"); // Line2

    ASSERT_EQ(scene.mItems.size(), 2u);
    EffectItem_t& a = *scene.GetItem(0);
    EffectItem_t& b = *scene.GetItem(1);
    EXPECT_TRUE(a.mNeverEnding);
    EXPECT_EQ(a.mLine, nullptr); // LineIndex 5 of three lines: none
    EXPECT_EQ(b.mLine, scene.mLines[2].get());
    EXPECT_TRUE(b.mMoveParticles);
    // An index past the end gives null instead of reading outside the list.
    EXPECT_EQ(scene.GetItem(2), nullptr);
    // The time and the position of [Main] are handed on to the items, whose own sections do not
    // carry them.
    for (EffectItem_t* item : {&a, &b}) {
        EXPECT_FLOAT_EQ(item->mCycleLength, 1.5f);
        EXPECT_FLOAT_EQ(item->mTimeStep, 0.01f);
        EXPECT_EQ(item->mX, 10);
        EXPECT_EQ(item->mY, 20);
    }
    // The items point to lines the scene owns, so clearing the lines must also reset those
    // pointers, or they would dangle.
    scene.ClearLines();
    EXPECT_TRUE(scene.mLines.empty());
    EXPECT_EQ(b.mLine, nullptr);
}

TEST_F(EffectSceneTest, PicturesAreResolvedOnceAndTextureRectsTakeTheirSize)
{
    EffectScene_t scene;
    Load(scene, {"[Main]", "Image=IMAGE_STAR",                                      //
                 "[Item1]", "Image=IMAGE_GLOW", "ShapeName=IMAGE_STAR",             //
                 "[Item2]", "Image=IMAGE_GLOW", "TextRect=8,8,0,0",                 //
                 "[Item3]", "Image=IMAGE_GLOW", "TextRect=1,2,3,4", "ShapeName=",   //
                 "[Item4]", "Image=no such picture"});
    // Three items share the picture, but the scene keeps what it found under the name and asks
    // once.
    EXPECT_EQ(mResources.mLookups["IMAGE_GLOW"], 1);
    EXPECT_EQ(mResources.mLookups["IMAGE_STAR"], 2); // once as an image, once as a shape
    EXPECT_EQ(mResources.mLookups["no such picture"], 1);
    ASSERT_EQ(scene.mItems.size(), 4u);
    EXPECT_EQ(scene.GetItem(0)->mImage, &mGlow);
    // No TextRect was given, so the whole picture is used. For the next item the position 8, 8 is
    // kept and only the zero width and height are replaced.
    EXPECT_EQ(scene.GetItem(0)->mTextureRect, Rect(0, 0, 64, 32));
    EXPECT_EQ(scene.GetItem(0)->mShapeImage, &mStar);
    EXPECT_EQ(scene.GetItem(1)->mTextureRect, Rect(8, 8, 64, 32));
    EXPECT_EQ(scene.GetItem(2)->mTextureRect, Rect(1, 2, 3, 4));
    EXPECT_EQ(scene.GetItem(2)->mShapeImage, nullptr);
    EXPECT_EQ(scene.GetItem(3)->mImage, nullptr);
    // A resource picture belongs to the table, so the scene must not delete it.
    EXPECT_FALSE(scene.mImages.at("IMAGE_GLOW").owned);

    // Loading again keeps the pictures: nothing is looked up twice.
    Load(scene, {"[Item]", "Image=IMAGE_GLOW"});
    // The items are replaced by those of the new file, while the pictures stay under their names.
    EXPECT_EQ(mResources.mLookups["IMAGE_GLOW"], 1);
    EXPECT_EQ(scene.GetItem(0)->mImage, &mGlow);
}

// A scene is done when all its items are. The three scenes cover no items at all, items that start
// again without end, and one item that outlasts its cycle.
TEST_F(EffectSceneTest, AScenesEndFollowsItsItems)
{
    EffectScene_t empty;
    EXPECT_FALSE(empty.IsDone());
    empty.Update();
    EXPECT_TRUE(empty.IsDone()); // no items: done after the first tick

    EffectScene_t forever;
    // A cycle is two ticks here, so 500 ticks pass through many restarts.
    Load(forever, {"[Main]", "Time=0.02", "[Item1]", "NeverEnding=1", "[Item2]", "NeverEnding=1"});
    forever.SetPosition(0, 0);
    for (int tick = 0; tick < 500; ++tick)
        forever.Update();
    EXPECT_FALSE(forever.IsDone());

    EffectScene_t brief;
    Load(brief, {"[Main]", "Time=0.02", "[ItemA]", "NUMBER=0,2", "EMISSION_RANGE=0,1", "LIFE=0,0.1", "[ItemB]"});
    brief.SetPosition(0, 0);
    int ticks = 0;
    // Only ticks that return false are counted. The cycle is over after about three and the
    // particles live about ten more, which gives the bounds of 10 and 20 below.
    while (!brief.Update() && ticks < 1000)
        ++ticks;
    EXPECT_TRUE(brief.IsDone());
    EXPECT_GT(ticks, 10); // ItemA's particles outlive its cycle
    EXPECT_LT(ticks, 20);
}

TEST_F(EffectSceneTest, PlacingAndMovingTheScene)
{
    EffectScene_t scene;
    Load(scene, {"[Item1]", "NUMBER=0,4", "EMISSION_RANGE=0,1", "LIFE=0,9", "Shape=2", "WIDTH=0,10", "HEIGHT=0,10"});
    scene.SetPosition(100, 50);
    scene.Update();
    EffectItem_t& item = *scene.GetItem(0);
    ASSERT_EQ(item.mParticles.size(), 4u);
    // Shape 2 puts its first particle on the top side, 5 above the emitter at y = 50.
    EXPECT_EQ(item.mParticles[0].y, 45);
    // The emitter moves by (10, 10) and the particles with it; with false, below, it moves alone.
    scene.MoveTo(110, 60, true);
    EXPECT_EQ(item.mParticles[0].y, 55);
    scene.MoveTo(0, 0, false);
    EXPECT_EQ(item.mParticles[0].y, 55);
    EXPECT_EQ(item.mX, 0);
    scene.SetPosition(5, 5); // a restart: no particles, a fresh cycle
    EXPECT_TRUE(item.mParticles.empty());
    EXPECT_EQ(item.mCycleTime, 0);
    // The counter that picks the next side starts over too, so the first particle after a restart
    // is on the top side again.
    EXPECT_EQ(item.mOutlineCounter, 0);
}

// Two items share one line but ask for different speeds. A line has a single current point, so the
// item that places it first in a step decides for both.
TEST_F(EffectSceneTest, ItemsTravelAlongTheirLineAtTheirTrajectorySpeed)
{
    EffectScene_t scene;
    Load(scene, {"[Main]", "Time=1",                                                           //
                 "[Item1]", "LineIndex=0", "TrMoveItems=1", "TRAJECTORY_SPEED=0,2",            //
                 "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,9",                               //
                 "[Item2]", "LineIndex=0", "TRAJECTORY_SPEED=0,1",                             //
                 "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,9",                               //
                 "[Line]", "Type=3", "Points=1;1;0,0,100,0,100,100,0,100,"});
    // This restarts both items at the origin, where their first particles then appear.
    scene.SetPosition(0, 0);
    EffectItem_t& fast = *scene.GetItem(0);
    EffectItem_t& slow = *scene.GetItem(1);
    scene.UpdateSmooth(1); // r = 0: both at the start
    EXPECT_EQ(Point(int(fast.mX), int(fast.mY)), Point(0, 0));
    for (int tick = 0; tick < 20; ++tick) // 20 ticks of a 100-tick cycle: r = 0.2
        scene.Update();
    ASSERT_EQ(fast.mParticles.size(), 1u);
    // No frame time passes, so the particles cannot move on their own. Any change in their
    // position comes from the line.
    scene.UpdateSmooth(0);
    // The first item to find the fraction changed places the line at its own speed (2: 160
    // along the square); the other follows the line's current point.
    EXPECT_NEAR(fast.CycleFraction(), 0.2f, 1e-5);
    EXPECT_EQ(scene.mLines[0]->mSpeed, 2);
    // 0.2 x 2 x 400 = 160: the first side and 60 down the second, so (100, 60). At its own speed
    // of 1 the slow item would be at (80, 0).
    EXPECT_EQ(int(fast.mX), 100);
    EXPECT_NEAR(fast.mY, 60, 1);
    EXPECT_EQ(Point(int(slow.mX), int(slow.mY)), Point(int(fast.mX), int(fast.mY)));
    EXPECT_EQ(fast.mParticles[0].x, 100); // the moving item's particle came along
    EXPECT_EQ(slow.mParticles[0].x, 0);   // the other's stayed behind
}

// The file names Item2 first, so the test tells the order of the names from the order in the file.
TEST_F(EffectSceneTest, DrawsItemsInSectionOrder)
{
    EffectScene_t scene;
    Load(scene, {"[Item2]", "Image=IMAGE_STAR", "Intense=0", "COLOR=0,0xFF00FF00", "ALPHA=0,255", "SIZE=0,1",
                 "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,9",                                                //
                 "[Item1]", "Image=IMAGE_GLOW", "Intense=0", "COLOR=0,0xFFFF0000", "ALPHA=0,255", "SIZE=0,1",
                 "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,9"});
    scene.SetPosition(30, 30);
    // A tick is needed before drawing, as there are no particles until the first Update.
    scene.Update();
    test::RecordingImage canvas(128, 128);
    Graphics g(&canvas);
    scene.Draw(g);
    // Intense is off, so one particle per item makes one call each.
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].src, Rect(0, 0, 64, 32)); // Item1 first, then Item2 on top
    EXPECT_EQ(canvas.calls[0].color, Color(255, 0, 0, 255));
    EXPECT_EQ(canvas.calls[1].src, Rect(0, 0, 16, 16));
}

class EffectSceneFileTest : public Testing::ScratchFolderTest {};

TEST_F(EffectSceneFileTest, PictureFilesAreOwnedAndAnUnreadableSceneChangesNothing)
{
    // Declared outside the inner scope, so it is still there when the scene deletes its picture.
    test::PictureFileApp app;
    ImageLib::Image picture;
    picture.mWidth = 4;
    picture.mHeight = 2;
    picture.mBits = new uint32_t[8]();
    ASSERT_TRUE(ImageLib::WritePngImage("spark.png", picture));
    WriteFile("particles/spark.ini", "[Main]\r\nTime=3\r\n[Item]\r\nImage=spark.png\r\n");
    {
        EffectScene_t scene;
        scene.Load("particles/spark.ini");
        ASSERT_EQ(scene.mItems.size(), 1u);
        ASSERT_NE(scene.GetItem(0)->mImage, nullptr);
        // The size comes from the file just written, 4 by 2.
        EXPECT_EQ(scene.GetItem(0)->mTextureRect, Rect(0, 0, 4, 2));
        // A picture read from a file has no other owner, so the scene marks it as its own and
        // deletes it.
        EXPECT_TRUE(scene.mImages.at("spark.png").owned);
        // A failed read must leave the scene as it was: the item from the first file and its time
        // of 3 s are both still there.
        scene.Load("particles/missing.ini");
        EXPECT_EQ(scene.mItems.size(), 1u);
        EXPECT_FLOAT_EQ(scene.mTime, 3);
    } // the scene deletes the picture it read, before the application goes
}

} // namespace
} // namespace Mivo
