#include "game/board/BoardMusic.h"

#include "game/shell/MusicList.h"

namespace Mivo {

std::string NextBoardTrack(const MusicList& list, int boardIndex, int& trackCounter)
{
    int playlists = list.GetPlaylistCount();
    if (playlists == 0)
        return "";
    int playlist = (boardIndex < 0 ? 0 : boardIndex) % playlists;
    int tracks = list.GetTrackCount(playlist);
    if (tracks == 0)
        return "";
    // Kept wrapped to the playlist it last served, so the next playlist goes on from there.
    trackCounter = (trackCounter + 1) % tracks;
    return list.GetTrackName(playlist, trackCounter);
}

} // namespace Mivo
