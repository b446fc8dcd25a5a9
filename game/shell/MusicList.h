#pragma once
// The playlists of the match-3 levels, read at start-up from "sounds/music/music.txt".
//
// The file is an INI file whose section and key names carry no meaning: every key is one
// playlist, its value a comma-separated list of track names (Ogg Vorbis files in
// "sounds/music/" without their extension). Playlists keep the order of the file's sections
// and keys by name, ignoring case. A key with no names gives an empty playlist, so a user of
// the list must not assume that a playlist has tracks.
//
// One process-wide list, filled on the main thread before the loading thread starts and
// only read afterwards; it lives until the program ends.

#include <string>
#include <vector>

namespace Mivo {

class MusicList {
public:
    static MusicList& Instance();

    int GetPlaylistCount() const { return int(mPlaylists.size()); }
    // The number of tracks of a playlist; 0 for an index outside the list.
    int GetTrackCount(int playlist) const;
    // A track's name; "" for an index outside the list or the playlist.
    std::string GetTrackName(int playlist, int track) const;

    void AddPlaylist(std::vector<std::string> tracks) { mPlaylists.push_back(std::move(tracks)); }
    void Clear() { mPlaylists.clear(); }

private:
    MusicList() = default;

    std::vector<std::vector<std::string>> mPlaylists;
};

// Appends every playlist of the file to the list (nothing is cleared first); a file that
// cannot be read, or has no sections, adds nothing.
void LoadMusicList(const std::string& path);

} // namespace Mivo
