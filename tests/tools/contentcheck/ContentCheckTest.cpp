// The checker on the committed content, and on copies of it that each lose one name: it
// must pass the first and name the file and the name that went missing in each copy.

#include "tools/contentcheck/ContentCheck.h"

#include "tools/boards/BoardsTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Mivo::ContentCheck {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every CR LF pair in the returned text, which the patterns below that spell out
// \r\n depend on. A file that cannot be opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces every match in the file, not just the first, and $1 in the replacement puts back what
// the first group caught. A pattern that matches nothing writes the text back unchanged and says
// nothing, so the mistake only shows when the case's expected problem is not found.
void Rewrite(const fs::path& path, const std::string& pattern, const std::string& replacement)
{
    // The whole text is read and changed before the next statement opens the same path, because
    // trunc empties the file on opening.
    std::string text = std::regex_replace(ReadAll(path), std::regex(pattern), replacement);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Puts one file's bytes under another file's name, so the name is still there and only what it
// holds is different. A failed copy throws.
void CopyOver(const fs::path& from, const fs::path& to)
{
    // Without overwrite_existing, copy_file treats a target that already exists as an error, and
    // here the target is a file of the copied content.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The baseline for the spoiled copies below: the content passes as it stands, so a problem found
// in a copy comes from its spoiling. On failure the whole problem list is printed.
TEST(ContentCheck, TheCommittedContentHasEveryName)
{
    std::vector<Problem> problems = CheckContent(MIVO_CONTENT_DIR, MIVO_REQUIRED_LIST);
    EXPECT_TRUE(problems.empty()) << FormatProblems(problems);
}

TEST(ContentCheck, EachMissingNameIsReportedWithItsFile)
{
    struct Case {
        // Labels the failure message and also ends the name of the temporary directory, so it must
        // be usable in a path and hold no slash.
        const char* what;
        // Gets the root of the copy and makes one change beneath it.
        std::function<void(const fs::path&)> spoil;
        // The file the checker is expected to blame, compared letter for letter. It can differ
        // from the file that was spoiled: renaming SmallLink in ui/interf.txt is reported against
        // ui/main.txt, and removing teadust.png against data/items.txt.
        const char* file;
        const char* name;
    };
    // The patterns keep each edit small. [^\r]* stops before the line end, so
    // "\r\nHelpDone=[^\r]*" takes out exactly one line and leaves the next one's break in place.
    // [^\[]* cannot cross into another section, so the Y=44 that changes belongs to [PlashkaTop].
    const Case cases[] = {
        {"layout section", [](const fs::path& c) { Rewrite(c / "ui/Title.txt", R"(\[Slider\])", "[Slide]"); },
         "UI/Title.txt", "Slider"},
        {"dictionary key", [](const fs::path& c) { Rewrite(c / "data/termins.txt", "\r\nHelpDone=[^\r]*", ""); },
         "data/termins.txt", "HelpDone"},
        {"wave", [](const fs::path& c) { fs::remove(c / "sounds/noise/girlnoise2.ogg"); },
         "sounds/noise/girlnoise2", "noise/girlnoise2"},
        {"picture", [](const fs::path& c) { fs::remove(c / "images/comix/circle.png"); }, "images/comix/circle",
         "images/comix/circle"},
        {"item picture", [](const fs::path& c) { fs::remove(c / "images/items/teadust.png"); }, "data/items.txt",
         "images/items/teadust"},
        // Tea hides under coffee's overlay: a player cannot tell which line finds it.
        {"secret pictures alike",
         [](const fs::path& c) { CopyOver(c / "images/items/coffeesecret.png", c / "images/items/teasecret.png"); },
         "data/items.txt", "images/items/teasecret"},
        {"style", [](const fs::path& c) { Rewrite(c / "ui/interf.txt", R"(\[SmallLink\])", "[TinyLink]"); },
         "ui/main.txt", "SmallLink"},
        {"line end", [](const fs::path& c) { Rewrite(c / "data/help.txt", "\r\n", "\n"); }, "data/help.txt",
         "line 1"},
        {"animation end", [](const fs::path& c) { Rewrite(c / "data/dust.anim", "NeverEnding=0", "NeverEnding=1"); },
         "data/dust.anim", "NeverEnding"},
        {"animation frames", [](const fs::path& c) { Rewrite(c / "data/BlinkColl.anim", "Frames=[^\r]*", "Frames=0,0,0"); },
         "data/BlinkColl.anim", "Frames"},
        {"animation cells", [](const fs::path& c) { Rewrite(c / "data/item.anim", "Rects=[^\r]*", "Rects=0,0,50,50;50,0,50,50"); },
         "data/item.anim", "Rects"},
        {"animation sheet", [](const fs::path& c) { Rewrite(c / "data/scaleitem.anim", "Sprite=[^\r]*", "Sprite=data/none.anim"); },
         "data/scaleitem.anim", "Sprite"},
        {"animation picture", [](const fs::path& c) { Rewrite(c / "data/chaindust.anim", "ImageFile=[^\r]*", "ImageFile=images/effects/cellblink"); },
         "data/chaindust.anim", "ImageFile"},
        {"picture cells", [](const fs::path& c) { Rewrite(c / "properties/resources.xml", R"((IMAGE_PARTICLES"[^>]*)rows="4")", R"($1rows="2")"); },
         "images/effects/particles", "IMAGE_PARTICLES"},
        {"picture too large", [](const fs::path& c) { CopyOver(c / "images/effects/particles.png", c / "images/effects/sparkle.png"); },
         "images/effects/sparkle", "IMAGE_SPARKLE"},
        {"picture too small", [](const fs::path& c) { CopyOver(c / "images/effects/sparkle.png", c / "images/bonus/menutext.png"); },
         "images/bonus/menutext", "IMAGE_MENUTEXT"},
        // The first board grows a bottom row, under the bonus panel.
        {"board under the panel",
         [](const fs::path& c) {
             // Group 1 holds the board's heading, its kinds line and the nine lines after that,
             // and $1 restores them. Only the tenth line changes, from 16 dots to 3 dots, 8 ones
             // and 5 dots, so its width stays 16.
             Rewrite(c / "source/boards.txt", "(board 0\r\nkinds(\r\n[^\r]*){9})\r\n[.]{16}", "$1\r\n...11111111.....");
             // The expected problem is in data/boards.dat, so the edited text has to be packed
             // into it again. Pack returns an empty string on success. A failed ASSERT leaves only
             // this lambda, and the loop still goes on to the check.
             ASSERT_EQ(BoardsTool::Pack((c / "source/boards.txt").string(), (c / "data/boards.dat").string()), "");
         },
         "data/boards.dat", "board 0"},
        // The goals' plate comes down over the frame above the cross's top row, not the row itself.
        {"frame under the plate", [](const fs::path& c) { Rewrite(c / "ui/board.txt", R"((\[PlashkaTop\][^\[]*)Y=44)", "$1Y=62"); },
         "data/boards.dat", "board 3"},
        {"reward threshold the text does not name",
         [](const fs::path& c) { Rewrite(c / "data/settings.txt", "\r\nScoresPerBoard=[0-9]+,", "\r\nScoresPerBoard=1500,"); },
         "data/termins.txt", "GetScoresPerBoard1"},
        {"reward text with a second number",
         [](const fs::path& c) { Rewrite(c / "data/termins.txt", "GetLinesPerTime2=[^\r]*", "GetLinesPerTime2=Next: 20 lines in 30 seconds."); },
         "data/termins.txt", "GetLinesPerTime2"},
        {"reward time in minutes",
         [](const fs::path& c) { Rewrite(c / "data/termins.txt", "GetRPuzzle1=[^\r]*", "GetRPuzzle1=Next: a puzzle within 8 minutes."); },
         "data/termins.txt", "GetRPuzzle1"},
        {"reward name with a number",
         [](const fs::path& c) { Rewrite(c / "data/termins.txt", "GotBonusCount3=[^\r]*", "GotBonusCount3=Top 3"); },
         "data/termins.txt", "GotBonusCount3"},
        // A time that earns the highest level it is within needs falling thresholds.
        {"lower-is-better reward thresholds that rise",
         [](const fs::path& c) { Rewrite(c / "data/settings.txt", "\r\nPuzzle=[^\r]*", "\r\nPuzzle=6000,12000,18000"); },
         "data/settings.txt", "Rewards Puzzle"},
        // The rating bars back at the screen's right edge: the tip at their foot reaches past it.
        {"tip off the screen", [](const fs::path& c) { Rewrite(c / "ui/Room.txt", R"((\[RoomValue\][^\[]*)X=[0-9]+)", "$1X=954"); },
         "UI/Room.txt", "TipRoom3"},
        // The puzzle's buttons back below the screen's centre, where its rules tip opens.
        {"tip over a button",
         [](const fs::path& c) { Rewrite(c / "ui/puzzle.txt", R"((\[Skip\][^\[]*)Position=[^\r]*)", "$1Position=432,660,160,46"); },
         "UI/puzzle.txt", "TipPuzzleRules"},
        {"tip word the wrap cuts",
         [](const fs::path& c) { Rewrite(c / "data/termins.txt", "TipRoom2=[^\r]*", "TipRoom2=Click www.example.com/shop/furniture/tables/round"); },
         "data/termins.txt", "TipRoom2"},
        // A wall drawn 148 pixels lower leaves the top of the view black.
        {"back wall drawn low", [](const fs::path& c) { Rewrite(c / "data/shop.2", R"((\[wall201\][^\[]*DrawInfo=0),0,)", "$1,148,"); },
         "data/shop.2", "wall201"},
        {"back wall picture too small", [](const fs::path& c) { CopyOver(c / "images/shop/table300.png", c / "images/shop/wall300.jpg"); },
         "data/shop.3", "wall300"},
    };
    for (const Case& c : cases) {
        // The process id keeps test runs going on at the same time out of each other's copies, and
        // the label separates the cases within one run.
        fs::path copy = fs::temp_directory_path() / ("mivo_content_" + std::to_string(getpid()) + "_" + c.what);
        // Clears what an interrupted run with the same process id may have left; a path that does
        // not exist is no error.
        fs::remove_all(copy);
        // Each case starts from a fresh full copy, so changes never add up and the committed
        // content is not touched.
        fs::copy(MIVO_CONTENT_DIR, copy, fs::copy_options::recursive);
        c.spoil(copy);
        std::vector<Problem> problems = CheckContent(copy.string(), MIVO_REQUIRED_LIST);
        // One problem must carry both the file and the name. Other problems beside it are
        // accepted, since a single change can break more than one rule.
        bool named = std::any_of(problems.begin(), problems.end(),
                                 [&](const Problem& p) { return p.file == c.file && p.name == c.name; });
        // EXPECT rather than ASSERT, so a failing case still removes its copy and the remaining
        // cases run.
        EXPECT_TRUE(named) << c.what << ":\n" << FormatProblems(problems);
        fs::remove_all(copy);
    }
}

// The content is the committed one, so the list's path is the only thing wrong, and it must come
// back as a single problem, neither a pass nor a run of missing names.
TEST(ContentCheck, AnUnreadableListIsAProblem)
{
    std::vector<Problem> problems = CheckContent(MIVO_CONTENT_DIR, "/nonexistent/required.txt");
    // ASSERT stops the test here when the count is wrong, because the next line would read past
    // the end of an empty vector.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].name, "/nonexistent/required.txt");
}

} // namespace
} // namespace Mivo::ContentCheck
