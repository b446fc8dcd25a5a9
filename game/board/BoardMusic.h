#pragma once
// Which track the board plays next: the playlists of "sounds/music/music.txt" are taken in
// turn by board index, and within a playlist the tracks follow one another, wrapping.
// Main thread only.

#include <string>

namespace Mivo {

class MusicList;

// Advances `trackCounter`, wrapped to the length of the playlist of `boardIndex` (0 when
// negative) modulo the playlist count, and names the track it reaches there. "" (the counter unchanged) when there is no
// playlist or the playlist has no track: then nothing is to be played.
std::string NextBoardTrack(const MusicList& list, int boardIndex, int& trackCounter);

} // namespace Mivo
