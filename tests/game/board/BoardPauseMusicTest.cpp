// The board's pause veil fading in and out, and the choice of the next music track by board
// index, wrapping within the playlist, with empty lists playing nothing.

#include "game/board/BoardMusic.h"
#include "game/board/ShadeOverlay.h"
#include "game/shell/MusicList.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

TEST(ShadeOverlayTest, FadesInPastItsMaximumByAtMostOneStepAndOutToFinished)
{
    ShadeOverlay shade(150.0f);
    for (int i = 0; i < 100; ++i)
        shade.Update();
    EXPECT_EQ(shade.mAlpha, 152.0f) << "the last step passes the maximum";
    EXPECT_FALSE(shade.IsFinished());
    shade.FadeOut();
    int updates = 0;
    while (!shade.IsFinished() && updates < 100) {
        shade.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 38);
    EXPECT_EQ(shade.mAlpha, 0.0f);
}

class BoardMusicTest : public ::testing::Test {
protected:
    void TearDown() override { MusicList::Instance().Clear(); }
    MusicList& list = MusicList::Instance();
};

TEST_F(BoardMusicTest, TheBoardIndexPicksThePlaylistWhoseTracksFollowAndWrap)
{
    list.Clear();
    list.AddPlaylist({"a1", "a2"});
    list.AddPlaylist({"b1", "b2", "b3"});
    int counter = -1; // as the board sets it when shown
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i)
        played.push_back(NextBoardTrack(list, 3, counter));
    EXPECT_EQ(played, (std::vector<std::string>{"b1", "b2", "b3", "b1"}));
    EXPECT_EQ(counter, 0) << "wrapped to the playlist's length";
    EXPECT_EQ(NextBoardTrack(list, 0, counter), "a2") << "the next playlist goes on from the wrapped counter";
    counter = -1;
    EXPECT_EQ(NextBoardTrack(list, -5, counter), "a1") << "a negative index plays the first list";
}

TEST_F(BoardMusicTest, NoPlaylistOrAnEmptyOnePlaysNothing)
{
    list.Clear();
    int counter = -1;
    EXPECT_EQ(NextBoardTrack(list, 0, counter), "");
    list.AddPlaylist({});
    EXPECT_EQ(NextBoardTrack(list, 0, counter), "");
    EXPECT_EQ(counter, -1);
}

} // namespace
} // namespace Mivo
