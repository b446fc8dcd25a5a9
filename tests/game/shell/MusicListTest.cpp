// The music list: every key of "sounds/music/music.txt" is one playlist.
#include "game/shell/MusicList.h"

#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// The music list is one object shared by the whole process, so playlists left by one test would
// show up in the next. The fixture empties it on both sides of each test. The tests write a small
// file into the scratch folder, load it with LoadMusicList and compare the whole list through
// Playlists.
class MusicListTest : public Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        MusicList::Instance().Clear();
    }
    void TearDown() override
    {
        MusicList::Instance().Clear();
        ScratchFolderTest::TearDown();
    }

    static std::vector<std::vector<std::string>> Playlists()
    {
        const MusicList& list = MusicList::Instance();
        // One slot per playlist is made up front, so a playlist without tracks stays visible as an
        // empty vector instead of vanishing.
        std::vector<std::vector<std::string>> out(size_t(list.GetPlaylistCount()));
        for (int p = 0; p < list.GetPlaylistCount(); ++p)
            for (int t = 0; t < list.GetTrackCount(p); ++t)
                out[size_t(p)].push_back(list.GetTrackName(p, t));
        return out;
    }
};

TEST_F(MusicListTest, EveryKeyIsAPlaylistInNameOrder)
{
    using Lists = std::vector<std::vector<std::string>>;
    struct Case {
        const char* file;
        Lists playlists;
    } cases[] = {
        {"[Music]\r\na=x,y\r\nb=z\r\n", {{"x", "y"}, {"z"}}},
        {"[Music]\r\nlist= one , , two \r\n", {{"one", "two"}}},
        // An empty value still makes a playlist, without tracks.
        {"[Music]\r\na=\r\nb=z\r\n", {{}, {"z"}}},
        // Sections and keys by name, ignoring case, not in file order.
        {"[b]\r\nk=late\r\n[A]\r\nZ=second\r\ny=first\r\n", {{"first"}, {"second"}, {"late"}}},
        {"a=outside\r\n", {}},
    };
    for (const Case& c : cases) {
        // Loading appends, so without this each case would also see the playlists of the cases
        // before it.
        MusicList::Instance().Clear();
        WriteFile("music.txt", c.file);
        LoadMusicList("music.txt");
        EXPECT_EQ(Playlists(), c.playlists) << c.file;
    }
}

TEST_F(MusicListTest, LoadingAppendsAndAMissingFileAddsNothing)
{
    WriteFile("music.txt", "[Music]\r\na=x\r\n");
    LoadMusicList("music.txt");
    LoadMusicList("missing.txt");
    LoadMusicList("music.txt");
    // The second load of the same key "a" adds a new playlist; it neither merges with nor replaces
    // the first.
    EXPECT_EQ(Playlists(), (std::vector<std::vector<std::string>>{{"x"}, {"x"}}));
}

TEST_F(MusicListTest, IndexesOutsideTheListGiveNothing)
{
    WriteFile("music.txt", "[Music]\r\na=x,y\r\n");
    LoadMusicList("music.txt");
    const MusicList& list = MusicList::Instance();
    EXPECT_EQ(list.GetTrackCount(-1), 0);
    EXPECT_EQ(list.GetTrackCount(1), 0);
    // The playlist holds tracks 0 and 1, so 2 is the first index past its end.
    EXPECT_EQ(list.GetTrackName(0, 2), "");
    EXPECT_EQ(list.GetTrackName(0, -1), "");
    EXPECT_EQ(list.GetTrackName(1, 0), "");
    EXPECT_EQ(list.GetTrackName(0, 1), "y");
}

} // namespace
} // namespace Mivo
