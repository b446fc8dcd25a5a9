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
    ++trackCounter;
    return list.GetTrackName(playlist, trackCounter % tracks);
}

} // namespace Mivo
