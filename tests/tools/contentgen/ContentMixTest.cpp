// The content's sounds and music mixed as a minute of play mixes them: the menu's music under
// its clicks and flying windows, a board's track under its moves and chain waves, the room's
// music under its buttons. Everything plays through the real stacks (the music back end, the
// sound library, the one output mixer) on the test audio output, at the game's own volumes
// and with both volumes at their top, and the mix must stay below full scale: a clipped
// sample is heard as a crack. And a board's music over its first minutes, track after track
// as the board plays them, must fall silent only where its fade-in has to.

#include "framework/sound/BassMusicInterface.h"
#include "game/board/BoardMusic.h"
#include "game/shell/MusicList.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "library/Stg_t.h"
#include "platform/test/TestAudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo::test {
namespace {

constexpr double kMusicFadeIn = 0.002; // per update: every screen's music fades in so

// One step of the script: at `ms`, a music track starts ("music/<track>") or a wave plays
// through the interface sounds' description.
struct Cue {
    int ms;
    std::string what;
};

// A minute as the player heard it. Menu: hovers, the Help and Options windows flying
// in and out with their clicks. Board: the cells sliding in, selections, swaps and chain
// waves (a wave every 0.6 s while a cascade runs), a hint, the clock, a bonus filled and used.
// Room: its Menu button (a click and the menu's sound at once), the shop's sounds and Leave.
const std::vector<Cue>& Minute()
{
    static const std::vector<Cue> cues = {
        {0, "music/mainmenu"},
        {600, "mousedown"}, // the first click, before the music is heard
        {5500, "mouseenter"}, {6000, "mousedown"}, {6000, "flywindow"},   // Help
        {8000, "mouseenter"}, {8300, "mousedown"}, {8300, "flywindow"},   // Help closed
        {10000, "mouseenter"}, {10300, "mousedown"}, {10300, "flywindow"}, // Options
        {11500, "mouseenter"}, {12200, "mousedown"}, {12200, "flywindow"}, // Ok
        {13500, "mouseenter"}, {14000, "mousedown"}, {14000, "tipwindow"},
        {15000, "mousedown"}, // Play
        {15200, "music/track1"}, {15200, "cellmove"},
        {21000, "chipselect"}, {21300, "chipmove"}, {21550, "breakfigure1"},
        {23000, "chipselect"}, {23250, "chipmove"}, {23500, "breakfigure1"}, {24100, "breakfigure2"},
        {24700, "breakfigure3"}, {25300, "breakfigure4"}, {25300, "chainappear"},
        {27000, "hint"}, {28000, "chipselect"}, {28200, "chipwrongmove"},
        {30000, "chipselect"}, {30300, "chipmove"}, {30550, "breakfigure1"}, {30550, "bonuses/bonuscomplete"},
        {31150, "breakfigure2"}, {31750, "breakfigure3"}, {32350, "breakfigure4"}, {32950, "breakfigure5"},
        {33550, "breakfigure6"}, {34150, "breakfigure7"}, {34750, "breakfigure8"}, {35350, "breakfigure9"},
        {35950, "breakfigure10"}, {36550, "megacross"},
        {38000, "mousedown"}, {38200, "bonuses/knife"}, {38600, "bonuses/knife2"}, {38600, "breakfigure1"},
        {40000, "tiktak1"}, {41000, "tiktak1"}, {42000, "tiktak1"}, {42500, "levelcomplete"},
        {43500, "mousedown"}, {43500, "flywindow"},
        {44000, "music/shop"},
        {50000, "mouseenter"}, {50400, "mousedown"}, {50400, "openmenu"}, // Menu
        {51500, "selectmenucell"}, {52500, "menucellchange"}, {53200, "buystuff"}, // dishes, by the mouse
        {54000, "mousedown"}, {54000, "openmenu"}, // Menu again
        {55000, "roomaddstuff"}, {56000, "deletestuff"},
        {58000, "mouseenter"}, {58500, "mousedown"}, // Leave
    };
    return cues;
}

// The program's sound stacks on a test output of their own, at a music volume (0..1) and
// an effects level (0..100) as the game sets them, made as the game makes them: the music's
// back end opens the output first.
class MixSession {
public:
    MixSession(double musicVolume, int effectLevel)
    {
        mOutput.capture = true;
        platform::SetActiveAudioOutput(&mOutput);
        Sound::SoundDevice_t::SetManualPump(true);
        mMusic = std::make_unique<BassMusicInterface>(1);
        mMusic->SetVolume(musicVolume);
        Sound::SetDescrStorage(mDescrs);
        Sound::SetWaveStorage(mWaves);
        Sound::Init(nullptr, true);
        Sound::SetGroupVolume(Sound::Effect, effectLevel);
        Sound::SetGroupVolume(Sound::Music, int(musicVolume * 100));
    }
    ~MixSession()
    {
        Sound::Shutdown();
        mMusic.reset();
        Sound::SoundDevice_t::SetManualPump(false);
        platform::SetActiveAudioOutput(nullptr);
        Sound::SetDescrStorage(nullptr);
        Sound::SetWaveStorage(nullptr);
        mDescrs->Release();
        mWaves->Release();
    }

    // Plays the cues in 10 ms updates; what was heard.
    const std::vector<int16_t>& Play(const std::vector<Cue>& cues, int lengthMs)
    {
        size_t next = 0;
        return Run(lengthMs, [&](int ms) {
            for (; next < cues.size() && cues[next].ms <= ms; ++next) {
                const std::string& what = cues[next].what;
                if (what.rfind("music/", 0) == 0)
                    StartMusic(what.substr(6), false);
                else
                    EXPECT_GT(Sound::PlayWave("base", what.c_str()), 0) << what;
            }
        });
    }

    // The board's music for `lengthMs` on the board of `boardIndex`: as the board does on
    // every update, the next track of its playlist starts, played once, as soon as song 0
    // no longer plays. What was heard; the tracks started, with the update of each.
    const std::vector<int16_t>& PlayBoardMusic(int boardIndex, int lengthMs,
                                               std::vector<std::pair<int, std::string>>& started)
    {
        int trackCounter = -1; // as the board sets it when it is shown
        return Run(lengthMs, [&](int ms) {
            if (mMusic->IsSongPlaying(0))
                return;
            started.emplace_back(ms / 10, NextBoardTrack(MusicList::Instance(), boardIndex, trackCounter));
            StartMusic(started.back().second, true);
        });
    }

private:
    // Runs 10 ms updates: the screen's work, then the music's fade step, each followed by the
    // work of the music's refill thread and (every other update) the library's mixer tick.
    template <class ScreenUpdate>
    const std::vector<int16_t>& Run(int lengthMs, ScreenUpdate&& update)
    {
        for (int ms = 0; ms < lengthMs; ms += 10) {
            update(ms);
            mMusic->UpdateFades();
            mOutput.Advance(10);
            mMusic->PumpStreams();
            Sound::GetDevice()->Pump(ms % 20 == 0);
        }
        return mOutput.Captured();
    }

    // A screen's track, started as the screens start theirs: song 0 replaced and faded in
    // from silence, looping or played once.
    void StartMusic(const std::string& track, bool once)
    {
        mMusic->UnloadSong(0);
        ASSERT_TRUE(mMusic->LoadSong(0, MIVO_CONTENT_DIR "/sounds/music/" + track + ".ogg")) << track;
        mMusic->FadeInSong(0, 0, kMusicFadeIn, once);
    }

    platform::TestAudioOutput mOutput;
    std::unique_ptr<BassMusicInterface> mMusic;
    Stg_t* mDescrs = OpenStorageByPath(MIVO_CONTENT_DIR "/sounddescr", 0);
    Stg_t* mWaves = OpenStorageByPath(MIVO_CONTENT_DIR "/sounds", 0);
};

TEST(ContentMix, AMinuteOfPlayNeverReachesFullScale)
{
    struct Case {
        const char* what;
        double musicVolume;
        int effectLevel;
    };
    const Case cases[] = {
        {"the game's own volumes", 0.4, 85},
        {"both volumes at their top", 1.0, 100},
    };
    for (const Case& c : cases) {
        MixSession session(c.musicVolume, c.effectLevel);
        const std::vector<int16_t>& heard = session.Play(Minute(), 60000);
        ASSERT_EQ(heard.size(), size_t(60 * 44100 * 2)) << c.what;
        int peak = 0;
        size_t clipped = 0;
        for (int16_t sample : heard) {
            peak = std::max(peak, std::abs(int(sample)));
            clipped += sample >= 32767 || sample <= -32767;
        }
        EXPECT_EQ(clipped, 0u) << c.what << ": peak " << peak;
        EXPECT_GT(peak, 16384) << c.what << ": the minute is still heard loud and clear";
    }
}

// A stretch of output in which both channels stay below -60 dBFS, in ms from the start.
struct Quiet {
    double from, to;
};

std::vector<Quiet> QuietStretches(const std::vector<int16_t>& heard)
{
    constexpr int kQuiet = 33; // of 32768
    constexpr double kFramesPerMs = 44.1;
    std::vector<Quiet> stretches;
    size_t start = 0;
    for (size_t frame = 0; frame <= heard.size() / 2; ++frame) {
        const bool quiet = frame < heard.size() / 2 && std::abs(int(heard[2 * frame])) < kQuiet &&
                           std::abs(int(heard[2 * frame + 1])) < kQuiet;
        if (quiet)
            continue;
        if (frame > start)
            stretches.push_back({start / kFramesPerMs, frame / kFramesPerMs});
        start = frame + 1;
    }
    return stretches;
}

// A board's music as the board plays it: each track once, the next one of the board's
// playlist started when it ends, faded in from silence. The fade makes a little silence at
// every change of track: the board's first track shows how much, rising from nothing. A
// change may add to it only the update in which the board notices the end and the last
// samples of the track before; and the changes come rarely, after whole tracks, not every
// few seconds. And the music never reaches full scale.
TEST(ContentMix, ABoardsFirstMinutesOfMusicHaveNoGapBeyondTheFadeAndNoClip)
{
    constexpr int kMinutesMs = 150000;
    constexpr double kNoticeMs = 20;       // the board's update and the track's last samples
    constexpr double kBetweenNotesMs = 30; // shorter quiet stretches are the music's own
    constexpr int kShortestTrackUpdates = 4000; // 40 s of music between two fades
    MusicList::Instance().Clear();
    LoadMusicList(MIVO_CONTENT_DIR "/sounds/music/music.txt");
    for (double musicVolume : {0.4, 1.0}) {
        MixSession session(musicVolume, 85);
        std::vector<std::pair<int, std::string>> started;
        const std::vector<int16_t>& heard = session.PlayBoardMusic(0, kMinutesMs, started);

        std::vector<std::string> order;
        for (size_t i = 0; i < started.size(); ++i) {
            order.push_back(started[i].second);
            if (i > 0)
                EXPECT_GE(started[i].first - started[i - 1].first, kShortestTrackUpdates)
                    << started[i - 1].second << " ends and the music fades in again after "
                    << started[i].first - started[i - 1].first << " updates";
        }
        EXPECT_EQ(order, (std::vector<std::string>{"track1", "track2", "track3", "track1"})) << musicVolume;

        const std::vector<Quiet> quiet = QuietStretches(heard);
        ASSERT_FALSE(quiet.empty());
        ASSERT_EQ(quiet[0].from, 0) << "the first track rises from silence";
        const double fadeSilence = quiet[0].to;
        for (const Quiet& q : quiet) {
            EXPECT_LE(q.to - q.from, fadeSilence + kNoticeMs) << musicVolume << ": quiet until " << q.to << " ms";
            if (q.to - q.from <= kBetweenNotesMs)
                continue;
            const bool atChange = std::any_of(started.begin(), started.end(), [&](const auto& track) {
                return q.to >= track.first * 10 && q.to <= track.first * 10 + fadeSilence + kNoticeMs;
            });
            EXPECT_TRUE(atChange) << musicVolume << ": " << q.to - q.from << " ms of silence until " << q.to
                                  << " ms, away from a change of track";
        }

        const size_t clipped = size_t(std::count_if(heard.begin(), heard.end(), [](int16_t sample) {
            return sample >= 32767 || sample <= -32767;
        }));
        EXPECT_EQ(clipped, 0u) << musicVolume;
    }
    MusicList::Instance().Clear();
}

} // namespace
} // namespace Mivo::test
