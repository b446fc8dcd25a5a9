// The restaurant view: which furniture of the profile it shows, how it draws, and what its
// buttons report.
#include "MetaTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/ShowRestDialog.h"
#include "game/meta/UserManager.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/shell/ShellTestSupport.h"

#include <set>

namespace Mivo::test {
namespace {

// Hands out one picture for every room picture and counts the releases.
class OnePictureStore : public RoomPictureStore {
public:
    bool HasImage(const std::string& path) override { return mKnown.count(path) > 0; }
    void RegisterImage(const std::string& path, const std::string&) override { mKnown.insert(path); }
    Image* FindImage(const std::string&) override { return &mPicture; }
    void DeleteImage(const std::string& path) override { mDeleted.push_back(path); }

    std::set<std::string> mKnown;
    std::vector<std::string> mDeleted;
    PlainImage mPicture{1024, 620};
};

class ShowRestDialogTest : public MetaTest {
protected:
    ShowRestDialogTest()
    {
        IniFile ini;
        ParseIni(ini, CrLf({"[Main]", "A=wall", "B=table", "[w0]", "Category=wall", "ImageRoom=w0.png",
                            "DrawInfo=0,0,0,0,1024,620", "[w0b]", "Category=wall", "ImageRoom=w0b.png",
                            "DrawInfo=0,0,5,5,1000,600", "[t0]", "Category=table", "ZOrder=3", "ImageRoom=t0.png",
                            "DrawInfo=100,400,0,0,200,150;300,420,0,0,200,150", "[t1]", "Category=table", "Rank=1",
                            "ImageRoom=t1.png", "DrawInfo=1,1,0,0,2,2"}));
        ShopCatalogue::Instance().Load(ini);
        ShopCatalogue::Instance().SetPictureStore(&mStore);
        UserManager::Instance().AddUser(std::make_unique<UserRecord>());
    }
    ~ShowRestDialogTest() override
    {
        ShopCatalogue::Instance().SetPictureStore(nullptr);
        ShopCatalogue::Instance().Clear();
        UserManager::Destroy();
    }

    // What the view draws on a whole screen.
    static std::vector<DrawCall> DrawnOnScreen(ShowRestDialog& view)
    {
        view.Resize(0, 0, 1024, 768);
        RecordingImage screen;
        Graphics g(&screen);
        view.Draw(&g);
        return screen.calls;
    }

    static void Own(const char* name, int placed)
    {
        UserManager::Instance().FindOrAddItem(name, LIST_FURNITURE)->placed = placed;
    }

    OnePictureStore mStore;
};

TEST_F(ShowRestDialogTest, ItShowsThePlacedFurnitureOfItsRestaurant)
{
    // t0 stands in front of the later wall; w0 is replaced by w0b; t1 belongs to restaurant
    // 1; "ghost" is no shop item; the unplaced wall is not shown.
    Own("t0", 1);
    Own("w0", 1);
    Own("ghost", 1);
    Own("t1", 1);
    Own("w0b", 1);
    ShowRestDialog view;
    EXPECT_EQ(view.mId, 18);
    EXPECT_FALSE(view.mIsModal);
    view.SetRestaurant(0);
    ASSERT_EQ(view.mRoom.Count(), 2);
    EXPECT_EQ(view.mRoom.At(0)->name, "w0b");
    EXPECT_EQ(view.mRoom.At(1)->name, "t0");
    EXPECT_EQ(mStore.mKnown, (std::set<std::string>{"images/shop/w0b.png", "images/shop/t0.png"}));

    std::vector<DrawCall> calls = DrawnOnScreen(view);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "Fill");
    EXPECT_EQ(calls[0].dest, Rect(0, 0, 1024, 768));
    EXPECT_EQ(calls[0].color, Color(0, 0, 0, 255));
    EXPECT_EQ(calls[1].Shape(), "BlitAt 0,0 src 5,5,1000,600");
    EXPECT_EQ(calls[3].Shape(), "BlitAt 300,420 src 0,0,200,150");

    // A later look into another restaurant lets the pictures of this one go.
    ShowRestDialog other;
    other.SetRestaurant(1);
    EXPECT_EQ(mStore.mDeleted, (std::vector<std::string>{"images/shop/t0.png", "images/shop/w0b.png"}));
}

TEST_F(ShowRestDialogTest, AnEmptyRestaurantIsBlackAndButtonsReportToTheListener)
{
    Own("w0", 0);
    ShowRestDialog view;
    view.SetRestaurant(0);
    EXPECT_EQ(view.mRoom.Count(), 0);
    std::vector<DrawCall> calls = DrawnOnScreen(view);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "Fill");

    ReportLog log;
    view.mDialogListener = &log;
    view.OnButtonClicked(1);
    EXPECT_EQ(view.mResult, 1);
    EXPECT_EQ(log.mReports, (std::vector<std::string>{"18:1"}));
}

} // namespace
} // namespace Mivo::test
