// The comic page presenter: reading the script, typing and holding each text, pages, clicks
// and the bubble laid over the text.
#include "game/shell/PagePresenter.h"

#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "tests/framework/resources/PakTestFixture.h"
#include "tests/game/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo::test {
namespace {

// Records the listener's calls as "text:<index>" and "pages", with the tick they came in.
class CallLog : public PagePresenterListener {
public:
    void OnTextDone(int index) override { mCalls.push_back({mTick, "text:" + std::to_string(index)}); }
    void OnPagesDone() override { mCalls.push_back({mTick, "pages"}); }

    struct Call {
        int tick;
        std::string what;
        // Lets a test compare the whole sequence at once, so a wrong tick, a wrong order or an
        // extra call all fail the same check.
        bool operator==(const Call&) const = default;
    };
    int mTick = 0;
    std::vector<Call> mCalls;
};

class PagePresenterTest : public Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // The scripts name their texts by these keys. The lengths matter: 40 characters take long
        // enough to watch the typing, while 3 are soon all shown.
        Termins::Instance().GetOrAdd("T40a") = std::wstring(40, L'a');
        Termins::Instance().GetOrAdd("T40b") = std::wstring(40, L'b');
        Termins::Instance().GetOrAdd("T3") = L"abc";
    }
    // Writes `text` as the script "comic.txt" with CR LF line ends.
    static void WriteScript(const std::string& text)
    {
        std::string bytes;
        // Each line feed becomes CR LF and all other characters are copied, so the scripts in the
        // tests can be written with plain line ends.
        for (char c : text)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteFile("comic.txt", bytes);
    }
    // Runs ticks until `tick`, keeping the log's tick current.
    static void RunTo(PagePresenter& presenter, CallLog& log, int tick)
    {
        // The target is counted from the log's start, not from the present tick. The number is
        // raised before the presenter ticks, so a call made during the first tick is logged as 1.
        while (log.mTick < tick) {
            ++log.mTick;
            presenter.Tick();
        }
    }
};

TEST_F(PagePresenterTest, TextsAreTypedHeldAndHandedOnInTheirTicks)
{
    // The fields are the box's x, y, width and height, the text key, the colour, a spare number,
    // the show time, the pause and, optionally, a font name. The second text leaves out the pause
    // to test its default.
    WriteScript("[Main]\nPagesCount=1\n[Page0]\n"
                "Text0=10,20,200,40,T40a,FF0000,0,300,100\n"
                "Text1=10,20,200,40,T40b,FF0000,0,300\n");
    CallLog log;
    PagePresenter presenter("comic.txt", &log);
    EXPECT_EQ(presenter.mCharactersShown, 1);
    RunTo(presenter, log, 194);
    // Starting from 1, a character is added at ticks 5, 10 and so on: by tick 194 that is 1 + 38 =
    // 39, and tick 195 adds the last one.
    EXPECT_EQ(presenter.mCharactersShown, 39);
    RunTo(presenter, log, 195);
    EXPECT_EQ(presenter.mCharactersShown, 40) << "one character every 5 ticks from 1";
    RunTo(presenter, log, 399);
    EXPECT_TRUE(log.mCalls.empty());
    // The show time of 300 plus the pause of 100 puts the end at tick 400, although the typing was
    // over at 195.
    RunTo(presenter, log, 400);
    EXPECT_EQ(log.mCalls, (std::vector<CallLog::Call>{{400, "text:0"}}));
    ASSERT_EQ(presenter.CurrentText()->mKey, "T40b");
    EXPECT_EQ(presenter.mCharactersShown, 2) << "the switching tick counts as a multiple of 5";
    RunTo(presenter, log, 400 + 189);
    // The second text stands at 2 on the switching tick, and 189 ticks later 37 more have come,
    // giving 39.
    EXPECT_EQ(presenter.mCharactersShown, 39);
    RunTo(presenter, log, 400 + 190);
    EXPECT_EQ(presenter.mCharactersShown, 40);
    // No pause given: 100.
    RunTo(presenter, log, 800);
    // The last text is reported before the end of the pages, both within the same tick.
    EXPECT_EQ(log.mCalls, (std::vector<CallLog::Call>{{400, "text:0"}, {800, "text:1"}, {800, "pages"}}));
    EXPECT_TRUE(presenter.IsFinished());
    EXPECT_EQ(presenter.CurrentText(), nullptr);
    // A finished presenter must bear further ticks and clicks without calling the listener again.
    presenter.Tick();
    presenter.ShowWholeText();
    EXPECT_EQ(log.mCalls.size(), 3u) << "nothing after the end";
}

TEST_F(PagePresenterTest, AClickShowsTheWholeTextAndItsPauseFollows)
{
    WriteScript("[Main]\nPagesCount=1\n[Page0]\nText0=0,0,100,40,T40a,0,0,300,50\nText1=0,0,100,40,T3,0,0,20,10\n");
    CallLog log;
    PagePresenter presenter("comic.txt", &log);
    RunTo(presenter, log, 10);
    // At tick 10 only 3 of the 40 characters are out. The click shows the rest and drops what is
    // left of the show time, so only the pause of 50 remains and the text ends at 10 + 50 = 60
    // instead of 350.
    presenter.ShowWholeText();
    EXPECT_EQ(presenter.mCharactersShown, 40);
    RunTo(presenter, log, 59);
    EXPECT_TRUE(log.mCalls.empty());
    RunTo(presenter, log, 60);
    EXPECT_EQ(log.mCalls, (std::vector<CallLog::Call>{{60, "text:0"}}));
    EXPECT_EQ(presenter.mCharactersShown, 2);
    RunTo(presenter, log, 70);
    // The text came up at tick 60 with 2 characters and got its third at 65. Tick 70 would make it
    // 4, so the count must stop at the length.
    EXPECT_EQ(presenter.mCharactersShown, 3) << "never past the text's length";
}

TEST_F(PagePresenterTest, IndicesRestartOnEachPageAndEmptyPagesAndShortLinesAreSkipped)
{
    // Each full line lasts 5 + 5 = 10 ticks, except the last, which has no pause and lasts 5.
    WriteScript("[Main]\nPagesCount=4\n"
                "[Page0]\nText0=0,0,100,40,T3,0,0,5,5\nText1=0,0,100,40,T3,0,5\nText2=0,0,100,40,T3,0,0,5,5\n"
                "[Page1]\nImage0=0,0,images/none\n"
                "[Page2]\nText0=0,0,100,40,T3,0,0,5,5\nText1=\nText2=0,0,100,40,T3,0,0,5,5\n"
                "[Page3]\nText0=0,0,100,40,T3,0,0,5,0\n");
    CallLog log;
    PagePresenter presenter("comic.txt", &log);
    // Page 0 keeps Text0 and Text2 (Text1 has seven fields); page 1 has no texts; page 2
    // ends at the empty Text1.
    ASSERT_EQ(presenter.mPages.size(), 3u);
    EXPECT_EQ(presenter.mPages[0]->mTexts.size(), 2u);
    // Pages without texts are dropped, so index 1 here is the script's Page2. Its Text2 is not
    // read, because reading stops at the empty Text1.
    EXPECT_EQ(presenter.mPages[1]->mTexts.size(), 1u);
    RunTo(presenter, log, 100);
    // The index counts the texts that were kept, not the numbers in the script: Text2 of the first
    // page is reported as "text:1" at tick 20. The end of a page in between is not reported; only
    // the end of the last one is.
    EXPECT_EQ(log.mCalls, (std::vector<CallLog::Call>{
                              {10, "text:0"}, {20, "text:1"}, {30, "text:0"}, {35, "text:0"}, {35, "pages"}}));
}

TEST_F(PagePresenterTest, ScriptsWithoutPagesAreOverOnTheFirstTick)
{
    // The second script names two pages but gives no usable text: Page0 is empty and the line in
    // Page1 has only two fields.
    for (const char* script : {"[Main]\nPagesCount=0\n", "[Main]\nPagesCount=2\n[Page0]\n[Page1]\nText0=1,2\n"}) {
        WriteScript(script);
        CallLog log;
        PagePresenter presenter("comic.txt", &log);
        // Three ticks are run although the end comes on the first, to show that it is reported
        // only once.
        RunTo(presenter, log, 3);
        EXPECT_EQ(log.mCalls, (std::vector<CallLog::Call>{{1, "pages"}})) << script;
    }
    // A script that cannot be found acts like an empty one: the presenter is built as usual and
    // ends on its first tick.
    CallLog log;
    PagePresenter missing("no-such-script.txt", &log);
    RunTo(missing, log, 1);
    EXPECT_EQ(log.mCalls.size(), 1u);
}

TEST_F(PagePresenterTest, FieldsAndTheBubbleFollowTheBox)
{
    // Wrapping needs a font to measure with, and neither text brings a usable one: the first names
    // a font that is not loaded, the second an unknown name.
    std::unique_ptr<Font> font = FixtureFont();
    ScopedResource<Font> defaultFont(Res::FONT_DEFAULT, font.get());
    WriteScript("[Main]\nPagesCount=1\n[Page0]\n"
                "Text0= 100 , 50 , 180 , 9 , T3 , 804A2818 , 7 , 30 , 12 , FONT_DEFAULT_BIG \n"
                "Text1=0,0,90,47,T3,4A2818,0,30,12,NOT_A_FONT\n");
    PagePresenter presenter("comic.txt", nullptr);
    const ComicText& first = presenter.mPages[0]->mTexts[0];
    EXPECT_EQ(first.mKey, "T3");
    // The script gives alpha first, then red, green and blue: 80 4A 28 18. Color takes alpha last.
    // The spaces around the fields are dropped.
    EXPECT_EQ(first.mColor, Color(0x4A, 0x28, 0x18, 0x80));
    EXPECT_EQ(first.mSpare, 7);
    EXPECT_EQ(first.mShowTime, 30);
    EXPECT_EQ(first.mPause, 12);
    EXPECT_EQ(first.mFont, Res::FONT_DEFAULT_BIG); // null until loaded; drawn in the default font
    EXPECT_EQ(presenter.mPages[0]->mTexts[1].mColor, Color(0x4A, 0x28, 0x18, 0xFF)) << "no alpha: opaque";

    // The box's height becomes the wrapped height; the bubble (90 x 47) is stretched over it.
    const int height = first.mBox.mHeight;
    EXPECT_GT(height, 0);
    EXPECT_NE(height, 9);
    PlaneTransform& bubble = presenter.mBubbleTransform;
    // The box is 180 wide and the bubble 90, so the scale is 180 / 90 = 2.
    EXPECT_FLOAT_EQ(bubble.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(bubble.GetScaleY(), float(height) / 47.0f);
    // The bubble is placed by its centre, which is the middle of the box: 100 + 180 / 2 = 190
    // across, and 50 plus half of the wrapped height down.
    EXPECT_FLOAT_EQ(bubble.GetPostX(), 190.0f);
    EXPECT_FLOAT_EQ(bubble.GetPostY(), 50.0f + float(height) / 2);
}

} // namespace
} // namespace Mivo::test
