/*
 * Fills one shared table of track names from an INI file and answers lookups by index. A key's
 * position in the walk over sections and keys sets its playlist number, so adding a key can shift
 * the later ones.
 */
#include "game/shell/MusicList.h"

#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"

namespace Mivo {

MusicList& MusicList::Instance()
{
    static MusicList list;
    return list;
}

int MusicList::GetTrackCount(int playlist) const
{
    return playlist >= 0 && playlist < GetPlaylistCount() ? int(mPlaylists[size_t(playlist)].size()) : 0;
}

std::string MusicList::GetTrackName(int playlist, int track) const
{
    // A bad playlist index counts as 0 tracks, so this one test covers both indexes.
    if (track < 0 || track >= GetTrackCount(playlist))
        return {};
    return mPlaylists[size_t(playlist)][size_t(track)];
}

void LoadMusicList(const std::string& path)
{
    IniFile file;
    file.Load(path);
    for (auto section = file.FirstSection(); section != file.EndSection(); section = IniFile::NextSection(section)) {
        const IniSection& keys = IniFile::SectionOf(section);
        for (auto key = keys.FirstKey(); key != keys.EndKey(); key = IniSection::NextKey(key)) {
            std::vector<std::string> tracks;
            com_string::SplitString(IniSection::KeyValue(key).c_str(), ',', tracks);
            MusicList::Instance().AddPlaylist(std::move(tracks));
        }
    }
}

} // namespace Mivo
