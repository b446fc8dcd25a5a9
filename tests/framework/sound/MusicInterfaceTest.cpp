/*
 * Drives the two music back ends through loading, fading, looping, seeking and stopping, and
 * judges them mostly by the samples the test output captures. Playback time passes only when a
 * test advances the output; Run does this in small steps and lets the back end refill its voices
 * after each. Fades move with calls to UpdateFades and not with time, so those tests count
 * updates. Songs of one constant value make any gap or wrong part visible in the samples, while
 * the module and the MP3 are told apart by loudness. A song has to be loaded under an id before
 * that id can play.
 */
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/FModMusicInterface.h"

#include "platform/test/TestAudioOutput.h"
#include "tests/framework/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

using namespace soundtest;

// Reads a song's fade state, which the back ends keep to themselves.
template <typename Backend>
class Probe : public Backend {
public:
    Probe() : Backend(1) {}
    // this-> is needed because Find belongs to a base class that depends on the template
    // parameter.
    double Volume(int id) { return this->Find(id)->volume; }
};

// `ms` milliseconds of one 16-bit stereo value at 44.1 kHz.
std::string Constant(int16_t value, uint32_t ms)
{
    // Whole frames are counted first and then doubled for the two channels: 50 ms is 2205 frames,
    // 4410 values.
    return Wav16(std::vector<int16_t>(44100 * ms / 1000 * 2, value), 2, 44100);
}

class MusicTest : public ::testing::Test {
protected:
    MusicTest() { platform::SetActiveAudioOutput(&output); }
    ~MusicTest() override { platform::SetActiveAudioOutput(nullptr); }

    // Plays `ms` milliseconds in steps of 10, refilling the voices after each.
    template <typename Backend>
    void Run(Backend& music, uint32_t ms)
    {
        // Short steps let the back end refill before its queued audio runs out. A length that is
        // no multiple of 10 is rounded up.
        for (uint32_t t = 0; t < ms; t += 10) {
            output.Advance(10);
            music.PumpStreams();
        }
    }
    // The loudness (root mean square of the samples) of the next `ms` milliseconds.
    template <typename Backend>
    double Loudness(Backend& music, uint32_t ms)
    {
        output.capture = true;
        size_t before = output.Captured().size();
        Run(music, ms);
        const std::vector<int16_t>& heard = output.Captured();
        double sum = 0;
        for (size_t i = before; i < heard.size(); ++i)
            sum += double(heard[i]) * heard[i];
        return heard.size() > before ? std::sqrt(sum / double(heard.size() - before)) : 0;
    }
    // The module of the fixture as "music/song.mod" and the committed MP3 as
    // "music/tone.mp3": one second of a 1 kHz tone whose second half is a quarter as loud.
    void WriteSongs()
    {
        files.Write("music/song.mod", Mod());
        std::ifstream mp3(std::string(MIVO_TEST_DATA_DIR) + "/sound/tone.mp3", std::ios::binary);
        files.Write("music/tone.mp3", std::string(std::istreambuf_iterator<char>(mp3), {}));
    }
    // Plays song `id` once: heard, then silent and stopped once its `ms` have passed.
    template <typename Backend>
    void ExpectPlaysOnce(Backend& music, int id, uint32_t ms)
    {
        EXPECT_GT(Loudness(music, 200), 500) << "song " << id;
        // With the 200 ms already played, this gives the song its length plus 800 ms, which leaves
        // time for its end to be noticed.
        Run(music, ms + 600);
        EXPECT_FALSE(music.IsSongPlaying(id)) << "song " << id;
        EXPECT_EQ(Loudness(music, 100), 0) << "song " << id;
    }
    // Plays song `id` looping: still heard long after its `ms`, silent once stopped.
    template <typename Backend>
    void ExpectLoopsUntilStopped(Backend& music, int id, uint32_t ms)
    {
        // Two lengths and 600 ms more, so a song that plays once would have ended by now.
        Run(music, 2 * ms + 600);
        EXPECT_TRUE(music.IsSongPlaying(id)) << "song " << id;
        EXPECT_GT(Loudness(music, 100), 500) << "song " << id;
        music.StopSong(id);
        EXPECT_FALSE(music.IsSongPlaying(id)) << "song " << id;
        EXPECT_EQ(Loudness(music, 100), 0) << "song " << id;
    }
    // Updates until the song stops; the number of updates, or -1 after `limit`.
    static int UpdatesUntilStopped(MusicInterface& music, int id, int limit)
    {
        // The count starts at 1, so the result is the number of the update that stopped the song.
        // UpdateFades takes no id: it also moves fades of other songs in the same back end.
        for (int update = 1; update <= limit; ++update) {
            music.UpdateFades();
            if (!music.IsSongPlaying(id))
                return update;
        }
        return -1;
    }

    platform::TestAudioOutput output;
    ScratchFolder files;
};

TEST_F(MusicTest, FadeOutStopsAtTheFiftiethUpdate)
{
    files.Write("music/a.wav", Constant(1000, 1000));
    Probe<BassMusicInterface> bass;
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.PlaySong(0, -1, false);
    // 1.0 / 0.02 = 50 steps; this back end stops the song on the same update that brings the
    // volume to 0.
    bass.FadeOutSong(0, true, 0.02);
    EXPECT_EQ(UpdatesUntilStopped(bass, 0, 100), 50);
    EXPECT_EQ(bass.Volume(0), 0);
}

TEST_F(MusicTest, FadeInCapsAtTheFiveHundredthUpdate)
{
    files.Write("music/a.wav", Constant(1000, 1000));
    Probe<BassMusicInterface> bass;
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.FadeInSong(0, 0, 0.002, false);
    EXPECT_TRUE(bass.IsSongPlaying(0));
    // This makes 499 updates, about 0.998 of full volume, so the 500th has to be the one that
    // reaches exactly 1.
    for (int update = 1; update < 500; ++update)
        bass.UpdateFades();
    EXPECT_LT(bass.Volume(0), 1.0);
    bass.UpdateFades();
    EXPECT_EQ(bass.Volume(0), 1.0);
}

TEST_F(MusicTest, VolumeCapLowersAtOnceAndStopsFadeIns)
{
    files.Write("music/a.wav", Constant(1000, 1000));
    Probe<BassMusicInterface> bass;
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.PlaySong(0, -1, false);
    bass.SetSongVolume(0, 0.8);
    bass.SetSongVolumeCap(0, 0.5);
    EXPECT_EQ(bass.Volume(0), 0.5);
    bass.SetSongVolume(0, 0.1);
    // Ten steps of 0.1 would pass 0.5 whether the fade starts from 0 or from 0.1, so a final
    // volume of 0.5 shows the cap at work.
    bass.FadeInSong(0, -1, 0.1, false);
    for (int update = 0; update < 10; ++update)
        bass.UpdateFades();
    EXPECT_EQ(bass.Volume(0), 0.5);
}

// A fade-out from silence: one back end leaves the song alone, the other stops it at once.
TEST_F(MusicTest, FadeOutFromSilenceDependsOnTheBackend)
{
    files.Write("music/a.wav", Constant(1000, 1000));
    files.Write("user/cached/b.wav", Constant(1000, 1000));
    Probe<BassMusicInterface> bass;
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.PlaySong(0, -1, false);
    bass.SetSongVolume(0, 0);
    bass.FadeOutSong(0, true, 0.02);
    // -1 means the song still plays after ten updates: a fade-out asked for at volume 0 has no
    // effect here.
    EXPECT_EQ(UpdatesUntilStopped(bass, 0, 10), -1);
}

TEST_F(MusicTest, SamplesFadeOutFromSilenceAndOnlyTheFirstSongOfAllFades)
{
    files.Write("user/cached/b.wav", Constant(1000, 1000));
    Probe<FModMusicInterface> fmod;
    // The folder is dropped when the cache is looked up: music/b is found as user/cached/b.wav.
    ASSERT_TRUE(fmod.LoadSongSample(3, "music/b", true));
    ASSERT_TRUE(fmod.LoadSongSample(5, "music/b", true));
    fmod.PlaySong(3, -1, false);
    fmod.PlaySong(5, -1, false);
    fmod.FadeOutAllSongs(true, 0.5);
    // Two steps of 0.5 bring 1.0 to 0 and the stop follows on the next update, so 3 and not 2.
    // Song 5 was playing too and is left at full volume.
    EXPECT_EQ(UpdatesUntilStopped(fmod, 3, 10), 3);
    EXPECT_TRUE(fmod.IsSongPlaying(5));
    EXPECT_EQ(fmod.Volume(5), 1.0);

    fmod.SetSongVolume(5, 0);
    fmod.FadeOutSong(5, true, 0.02);
    EXPECT_EQ(UpdatesUntilStopped(fmod, 5, 10), 1);
}

TEST_F(MusicTest, ASongLoopsUntilStoppedAndPlaysOnceWithoutLoop)
{
    files.Write("music/a.wav", Constant(1000, 100));
    BassMusicInterface bass(1);
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.PlaySong(0, -1, false);
    output.capture = true;
    Run(bass, 1000);
    EXPECT_TRUE(bass.IsSongPlaying(0));
    const std::vector<int16_t>& heard = output.Captured();
    ASSERT_GE(heard.size(), 2u * 44100 * 9 / 10);
    EXPECT_TRUE(std::all_of(heard.end() - 2 * 44100 / 10, heard.end(), [](int16_t s) { return s != 0; }))
        << "the last 100 ms still play the song";

    bass.StopSong(0);
    EXPECT_FALSE(bass.IsSongPlaying(0));
    bass.PlaySong(0, 0, true);
    Run(bass, 90);
    EXPECT_TRUE(bass.IsSongPlaying(0));
    Run(bass, 600);
    EXPECT_FALSE(bass.IsSongPlaying(0));
}

TEST_F(MusicTest, StreamLoadsFollowTheExtension)
{
    files.Write("music/a.wav", Constant(1000, 100));
    files.Write("music/c.OGG", Ogg(4410, 2, 44100));
    // A known extension is not enough: these two have one, but contents that cannot be decoded.
    files.Write("music/d.xm", "a module");
    files.Write("music/e.mp3", "an mp3");
    WriteSongs();
    files.Write("music/song.MP3", files.Read("music/tone.mp3"));
    BassMusicInterface bass(1);
    struct Case {
        const char* name;
        bool loads;
    };
    for (Case c : {Case{"music/a.wav", true}, {"music/c.OGG", true}, {"music/d.xm", false}, {"music/e.mp3", false},
                   {"music/missing.ogg", false}, {"music/missing.it", false}, {"music/song.mod", true},
                   {"music/song.MP3", true}, {"music/tone.mp3", true}})
        EXPECT_EQ(bass.LoadSong(1, c.name), c.loads) << c.name;
}

TEST_F(MusicTest, LoadingOverASongFreesIt)
{
    files.Write("music/a.wav", Constant(1000, 1000));
    BassMusicInterface bass(1);
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.PlaySong(0, -1, false);
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    EXPECT_FALSE(bass.IsSongPlaying(0));
    // Capture starts after the second load, so a sample of the freed song, 1000, would show up
    // here.
    output.capture = true;
    Run(bass, 50);
    EXPECT_TRUE(std::all_of(output.Captured().begin(), output.Captured().end(), [](int16_t s) { return s == 0; }));
    bass.UnloadSong(0);
    bass.PlaySong(0, -1, false);
    EXPECT_FALSE(bass.IsSongPlaying(0));
}

TEST_F(MusicTest, DecodedSamplesAreCachedAsPlainWav)
{
    files.Write("music/song.ogg", Ogg(4410, 2, 44100));
    FModMusicInterface fmod(1);
    EXPECT_FALSE(fmod.LoadSong(0, "music/song.ogg")) << "modules only";
    ASSERT_TRUE(fmod.LoadSongSample(0, "music/song", true));
    std::string cache = files.Read("user/cached/song.wav");
    ASSERT_EQ(cache.size(), 44u + 4410 * 4);
    EXPECT_EQ(cache.substr(0, 36), Wav16(std::vector<int16_t>(4410 * 2), 2, 44100).substr(0, 36));

    // With the source gone, the load below can succeed only through the cache file.
    std::filesystem::remove(files.root + "/music/song.ogg");
    EXPECT_TRUE(fmod.LoadSongSample(1, "music/song", false)) << "read from the cache";
    EXPECT_FALSE(fmod.LoadSongSample(2, "music/none", false));
}

TEST_F(MusicTest, AnIntroPlaysOnceBeforeTheLoop)
{
    files.Write("user/cached/intro.wav", Constant(8000, 50));
    files.Write("user/cached/loop.wav", Constant(-8000, 50));
    files.Write("user/cached/mono.wav", Wav16(std::vector<int16_t>(2205, 1), 1, 44100));
    FModMusicInterface fmod(1);
    // The mono loop does not match the stereo intro, so the pair is refused; the same id can still
    // be loaded afterwards.
    EXPECT_FALSE(fmod.LoadSongWithIntro(0, "intro", "mono", true));
    ASSERT_TRUE(fmod.LoadSongWithIntro(0, "intro", "loop", true));
    output.capture = true;
    fmod.PlaySong(0, -1, false);
    Run(fmod, 400);
    const std::vector<int16_t>& heard = output.Captured();
    ASSERT_GT(heard.size(), 2u * 44100 / 5);
    EXPECT_GT(heard[100], 0);
    // The intro is 50 ms, 4410 samples. From there on each sample must be negative, so neither a
    // second intro nor a gap of zeros between loops would pass.
    EXPECT_TRUE(std::all_of(heard.begin() + 2 * 44100 / 20, heard.end(), [](int16_t s) { return s < 0; }));
}

constexpr uint32_t kModuleMs = 480;
constexpr uint32_t kMp3Ms = 1000;

TEST_F(MusicTest, ModulesAndMp3sPlayLoopAndStopStreamed)
{
    WriteSongs();
    BassMusicInterface bass(1);
    ASSERT_TRUE(bass.LoadSong(0, "music/song.mod"));
    ASSERT_TRUE(bass.LoadSong(1, "music/tone.mp3"));
    // For streams the flag of PlaySong decides on looping anew each time: the same loaded song
    // plays once, then loops.
    for (auto [id, ms] : {std::pair{0, kModuleMs}, {1, kMp3Ms}}) {
        bass.PlaySong(id, 0, true);
        ExpectPlaysOnce(bass, id, ms);
        bass.PlaySong(id, 0, false);
        ExpectLoopsUntilStopped(bass, id, ms);
    }
}

TEST_F(MusicTest, ModulesAndMp3SamplesPlayLoopAndStop)
{
    WriteSongs();
    FModMusicInterface fmod(1);
    ASSERT_TRUE(fmod.LoadSong(0, "music/song.mod"));
    ASSERT_TRUE(fmod.LoadSongSample(1, "music/tone", false)) << "decoded from the MP3 when there is no Ogg";
    ASSERT_TRUE(fmod.LoadSongSample(2, "music/tone", true));
    EXPECT_TRUE(files.Exists("user/cached/tone.wav"));
    fmod.PlaySong(0, 0, true);
    ExpectPlaysOnce(fmod, 0, kModuleMs);
    fmod.PlaySong(0, 0, false);
    ExpectLoopsUntilStopped(fmod, 0, kModuleMs);
    // For samples the flag given at load wins over that of PlaySong: song 1 was loaded with false
    // and ends though asked to loop, song 2 was loaded with true and loops though asked to play
    // once.
    fmod.PlaySong(1, 0, false);
    ExpectPlaysOnce(fmod, 1, kMp3Ms);
    fmod.PlaySong(2, 0, true);
    ExpectLoopsUntilStopped(fmod, 2, kMp3Ms);
}

// Order 1 of the module and the second half of the MP3 are a quarter as loud as their starts.
TEST_F(MusicTest, ThePositionChangesWhatIsHeard)
{
    WriteSongs();
    BassMusicInterface bass(1);
    ASSERT_TRUE(bass.LoadSong(0, "music/song.mod"));
    ASSERT_TRUE(bass.LoadSong(1, "music/tone.mp3"));
    FModMusicInterface fmod(1);
    ASSERT_TRUE(fmod.LoadSong(0, "music/song.mod"));
    struct Case {
        MusicInterface* music;
        StreamingMusicInterface* streams;
        int id, later;
    };
    // A module's position is an order number, an MP3's an offset of 44100 * 2 units a second:
    // 52920 is 0.6 s in, past the drop at 0.5 s, and 200 ms from there still end before the song
    // does. The same object is listed twice, once to play and once to be pumped.
    for (Case c : {Case{&bass, &bass, 0, 1}, {&bass, &bass, 1, 44100 * 2 * 6 / 10}, {&fmod, &fmod, 0, 1}}) {
        c.music->PlaySong(c.id, 0, true);
        double start = Loudness(*c.streams, 200);
        c.music->StopSong(c.id);
        c.music->PlaySong(c.id, c.later, true);
        double later = Loudness(*c.streams, 200);
        c.music->StopSong(c.id);
        EXPECT_NEAR(later / start, 0.25, 0.05) << "song " << c.id << " at " << c.later;
    }
}

TEST_F(MusicTest, AmplificationScalesAModuleOnly)
{
    WriteSongs();
    BassMusicInterface bass(1);
    ASSERT_TRUE(bass.LoadSong(0, "music/song.mod"));
    ASSERT_TRUE(bass.LoadSong(1, "music/tone.mp3"));
    for (int id : {0, 1}) {
        bass.SetSongAmplification(id, 0.25);
        bass.PlaySong(id, 0, true);
        double quarter = Loudness(bass, 200);
        bass.SetSongAmplification(id, 0.5);
        // Playing again at position 0 restarts the song, so both measurements cover the same
        // passage. Twice the amplification doubles the module's loudness and leaves the MP3's
        // unchanged.
        bass.PlaySong(id, 0, true);
        double half = Loudness(bass, 200);
        EXPECT_NEAR(half / quarter, id == 0 ? 2.0 : 1.0, 0.05) << "song " << id;
    }
}

TEST_F(MusicTest, AFadeOutRightAfterAFadeInIsHonoured)
{
    files.Write("music/a.wav", Constant(1000, 1000));
    Probe<BassMusicInterface> bass;
    ASSERT_TRUE(bass.LoadSong(0, "music/a.wav"));
    bass.FadeInSong(0, 0, 0.002, false);
    bass.FadeOutSong(0, true, 0.02);
    // The fade-in starts from volume 0 and is still under way, so unlike a song silenced through
    // SetSongVolume this one accepts the fade-out and stops at the first update.
    EXPECT_EQ(UpdatesUntilStopped(bass, 0, 10), 1);
    EXPECT_EQ(bass.Volume(0), 0);
}

TEST(NullMusic, LoadsNothingAndPlaysNothing)
{
    // The base class can be created on its own and serves as a player that does nothing.
    MusicInterface music;
    EXPECT_FALSE(music.LoadSong(0, "music/a.ogg"));
    music.PlaySong(0, -1, false);
    music.FadeInSong(0, -1, 0.1, false);
    music.UpdateFades();
    EXPECT_FALSE(music.IsSongPlaying(0));
}

} // namespace
} // namespace Mivo
