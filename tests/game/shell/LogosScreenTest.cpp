// The logos screen: its timing read literally, the section order, and presses.
#include "framework/widgets/WidgetManager.h"
#include "game/shell/LogosScreen.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// Thrown by the start-up's first step after the logos, so the test sees when it comes.
struct LogosOver {};

// Drives the logos screen one Update call at a time and counts the calls, so its timing is checked
// to the exact update. StartLogos writes a logo list, starts a game and gives it the screen;
// UpdateUntilOver then updates until the first loading step after the logos throws LogosOver out
// of Update. The tests look at state, alpha and picture name between updates, with and without
// presses.
class LogosScreenTest : public GameFixture {
protected:
    LogosScreen& StartLogos(const std::string& list)
    {
        WriteContentFile("logos/logos.txt", list);
        TestGameApp& game = StartGame();
        game.mOnLoadingStep = [](const std::string& step) {
            if (step == "properties/resources.xml")
                throw LogosOver{};
        };
        auto* logos = new LogosScreen();
        game.mLogosScreen = logos;
        game.mWidgetManager->AddWidget(logos);
        return *logos;
    }
    // Updates the screen until the logos are over; the number of the update that ended them.
    static int UpdateUntilOver(LogosScreen& logos, const std::function<void(int)>& each = nullptr)
    {
        // Gives -1 if the logos have not ended after 4999 updates. The throw skips the callback,
        // so it does not see the update that ends them.
        for (int update = 1; update < 5000; ++update) {
            try {
                logos.Update();
            } catch (const LogosOver&) {
                return update;
            }
            if (each)
                each(update);
        }
        return -1;
    }
};

TEST_F(LogosScreenTest, TwoLogosRunTheirStepsInSectionNameOrder)
{
    // The list names b before A, so logos/a coming first shows sorting, not file order.
    LogosScreen& logos = StartLogos("[b]\nImage=logos/b\nDelay=2.0\n\n[A]\nImage=logos/a\nDelay=2.0\n");
    ASSERT_EQ(logos.mLogos.size(), 2u);
    EXPECT_EQ(logos.mLogos[0].mHoldTime, 200);

    struct Expect {
        int update;
        int state;
        float alpha;
        const char* picture;
    };
    // A fade moves alpha by 2.55 an update, 100 updates for 255. The first picture holds from
    // update 100 to 298 and pauses from 399 to 447. An alpha of -1 means it is not compared.
    const Expect expected[] = {
        {1, LogosScreen::kFadingIn, 2.55f, "logos/a"},  {99, LogosScreen::kFadingIn, -1, "logos/a"},
        {100, LogosScreen::kHolding, 255, "logos/a"},   {298, LogosScreen::kHolding, 255, "logos/a"},
        {299, LogosScreen::kFadingOut, 255, "logos/a"}, {398, LogosScreen::kFadingOut, -1, "logos/a"},
        {399, LogosScreen::kPausing, 0, "logos/a"},     {447, LogosScreen::kPausing, 0, "logos/a"},
        {448, LogosScreen::kFadingIn, 0, "logos/b"},    {548, LogosScreen::kHolding, 255, "logos/b"},
        {747, LogosScreen::kFadingOut, 255, "logos/b"}, {846, LogosScreen::kFadingOut, -1, "logos/b"},
    };
    const int end = UpdateUntilOver(logos, [&](int update) {
        for (const Expect& e : expected) {
            if (e.update != update)
                continue;
            EXPECT_EQ(logos.mState, e.state) << update;
            if (e.alpha >= 0) {
                EXPECT_FLOAT_EQ(logos.mPicture.mAlpha, e.alpha) << update;
            }
            EXPECT_EQ(logos.mPicture.mName, e.picture) << update;
        }
    });
    // With the 49 updates of pause seen after the first picture, the end would come at 896.
    EXPECT_EQ(end, 847) << "no pause after the last picture";
}

TEST_F(LogosScreenTest, PressesSkipTheRest)
{
    const std::string list = "[A]\nImage=logos/a\nDelay=2.0\n\n[B]\nImage=logos/b\nDelay=2.0\n";
    {
        SCOPED_TRACE("a press before the first update");
        LogosScreen& logos = StartLogos(list);
        logos.MouseDown(5, 5, 1);
        int shown = 0;
        // 50 updates of fading and the pause, whose first count falls in the fade's last.
        EXPECT_EQ(UpdateUntilOver(logos, [&](int) { shown += logos.mPicture.mName.empty() ? 0 : 1; }), 99);
        EXPECT_EQ(shown, 0);
    }
    // The second part starts another game in the same test, so the first one and its mounted
    // content go first.
    mGame.reset();
    gPakInterface->UnmountAll();
    {
        SCOPED_TRACE("a press while fading in, and a second one while fading out");
        LogosScreen& logos = StartLogos(list);
        for (int i = 0; i < 10; ++i)
            logos.Update();
        // Ten updates have brought alpha to about 25.5; the press jumps it to 255 and fades from
        // there at 5.1 an update, twice the usual speed.
        logos.MouseDown(5, 5, -1);
        EXPECT_EQ(logos.mState, LogosScreen::kFadingOut);
        EXPECT_FLOAT_EQ(logos.mPicture.mAlpha, 255);
        logos.Update();
        logos.MouseDown(5, 5, 1);
        EXPECT_FLOAT_EQ(logos.mPicture.mAlpha, 255 - 5.1f) << "ignored while fading out";
        // One update was made before the second press, so 98 more give the same 99 as above.
        EXPECT_EQ(UpdateUntilOver(logos), 98);
        EXPECT_EQ(logos.mPicture.mName, "logos/a");
    }
}

TEST_F(LogosScreenTest, AMissingListEndsOnTheFirstUpdate)
{
    TestGameApp& game = StartGame();
    game.mOnLoadingStep = [](const std::string& step) {
        if (step == "properties/resources.xml")
            throw LogosOver{};
    };
    auto* logos = new LogosScreen();
    game.mLogosScreen = logos;
    EXPECT_TRUE(logos->mLogos.empty());
    EXPECT_THROW(logos->Update(), LogosOver);
}

} // namespace
} // namespace Mivo::test
