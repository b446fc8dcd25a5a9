/*
 * Checks the sound library without audio hardware: descriptions and waves are written into memory
 * storages, the library is started on a test output, and the tests move time by hand and read back
 * handles, volumes and captured samples. Descriptions have to be written before Init, which reads
 * them, while a wave can arrive later as long as it is there when a sound needs it. Ticks drive
 * the fades and advances drive buffers to their end, so the two can be examined apart. The
 * library's state is global, so the fixture shuts it down and detaches its output and storages
 * after each test. The last test uses the real output and a running mixer thread instead.
 */
#include "library/MemStg_t.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "library/errSnd_e.h"
#include "library/errStg_e.h"
#include "platform/test/TestAudioOutput.h"
#include "platform/test/VirtualClock.h"
#include "tests/library/SoundTestSupport.h"
#include "tests/library/StgTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the heap (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace soundtest;
using Sound::SoundDevice_t;

// The library on a test output with the mixer thread's work pumped by hand: each `Tick`
// is one 20 ms mixer tick, each `Advance` plays that much audio.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Output, pump mode and storages have to be in place before a test calls Init. Group
        // levels can also be set before Init, and 100 makes a sound without a Volume of its own
        // start at 0 millibels.
        platform::SetActiveAudioOutput(&output);
        SoundDevice_t::SetManualPump(true);
        descrs.reset(OpenStorageByPath("", 0));
        waves.reset(OpenStorageByPath("", 0));
        Sound::SetDescrStorage(descrs.get());
        Sound::SetWaveStorage(waves.get());
        for (int group : {0, 1, 3})
            Sound::SetGroupVolume(group, 100);
    }
    void TearDown() override
    {
        // Shutdown comes first, while the output and both storages are still attached and alive;
        // the fixture's members are destroyed only after this method.
        Sound::Shutdown();
        SoundDevice_t::SetManualPump(false);
        platform::SetActiveAudioOutput(nullptr);
        Sound::SetDescrStorage(nullptr);
        Sound::SetWaveStorage(nullptr);
    }

    void Descr(const std::string& name, const std::string& text) { stgtest::WriteAll(*descrs, name, text); }
    void Wave(const std::string& name, const std::string& bytes) { stgtest::WriteAll(*waves, name, bytes); }
    SoundDevice_t& Device() { return *Sound::GetDevice(); }
    Sound::Sound_t* Find(int handle)
    {
        // The lock covers only the lookup. Using the returned pointer afterwards relies on the
        // manual pump: nothing frees the sound until the test itself pumps or stops it.
        std::lock_guard guard(Device().Lock());
        return Device().FindByHandle(handle);
    }
    // Only for a sound that still has its buffer: a finished sound has none, and a freed one is
    // not found at all.
    int32_t Volume(int handle) { return Find(handle)->Buffer()->GetVolume(); }
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Device().Pump(true);
    }
    void Advance(uint32_t ms)
    {
        // The output moves first, so that the pump sees the positions and buffer ends this advance
        // produced.
        output.Advance(ms);
        Device().Pump(false);
    }
    // A short mono click and a looping hum, both effects.
    void StandardSet()
    {
        Wave("click.wav", Wav16(Ramp(2205, 1), 1, 22050)); // 100 ms
        Wave("hum.wav", Wav16(Ramp(22050, 2), 2, 22050));
        Descr("click", "WaveName=click\nGroup=Effect\n");
        Descr("hum", "WaveName=hum\nGroup=Effect\nIsLoop=1\n");
        Sound::Init(nullptr, true);
    }

    platform::TestAudioOutput output;
    stgtest::StgPtr descrs;
    stgtest::StgPtr waves;
};

TEST(SoundLevelTest, LevelsToMillibels)
{
    // The scale is 2000 * log10(level / 100): 50 gives -602.06, cut to -602, and 25 gives twice
    // that. Levels over 100 are held at 0, and 0 or less gives the floor of -10000.
    const std::pair<int, int32_t> cases[] = {{100, 0}, {50, -602}, {25, -1204}, {150, 0}, {0, -10000}, {-5, -10000}};
    for (auto [level, millibels] : cases)
        EXPECT_EQ(Sound::LevelToMillibels(level), millibels) << level;
}

TEST_F(SoundTest, HandlesCountUpAndAreNeverReused)
{
    StandardSet();
    EXPECT_EQ(Sound::Play("missing"), 0);
    int first = Sound::Play("click");
    int second = Sound::Play("CLICK");
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    // A stop without a fade and with the free flag set; one tick later the record is gone. The
    // next play still gets second + 1, so a stale handle cannot reach a newer sound.
    Sound::Stop(first, 0, true);
    Tick();
    EXPECT_EQ(Find(first), nullptr);
    EXPECT_EQ(Sound::Play("click"), second + 1);
    EXPECT_FALSE(Sound::IsPlaying(first));
    EXPECT_NO_THROW(Sound::Stop(first, 50, true)); // gone: nothing happens
}

TEST_F(SoundTest, GroupLevelsSetVolumes)
{
    Wave("w.wav", Wav16(Ramp(2205, 1), 1, 22050));
    Descr("world", "WaveName=w\nGroup=World\nVolume=-100\n");
    Descr("effect", "WaveName=w\nGroup=Effect\n");
    // Set before Init to show that the level is kept for sounds made later. The group level gives
    // -9000 here, although LevelToMillibels(0) is -10000.
    Sound::SetGroupVolume(1, 0);
    Sound::Init(nullptr, true);

    int quiet = Sound::Play("effect");
    EXPECT_EQ(Volume(quiet), -9000); // a level of 0 is -9000, not silence

    Sound::SetGroupVolume(1, 50);
    int world = Sound::Play("world");
    EXPECT_EQ(Volume(world), -100 - 602); // World takes the Effect level when made
    EXPECT_EQ(Volume(quiet), -602);

    // Level 25 is -1204, added to the description's own -100. The playing World sound now follows
    // this call alone, so the change of group 1 below leaves it at -1304.
    Sound::SetGroupVolume(2, 25); // stores nothing, changes playing World sounds only
    EXPECT_EQ(Sound::GetGroupVolume(2), 0);
    EXPECT_EQ(Volume(world), -100 - 1204);
    Sound::SetGroupVolume(1, 100);
    EXPECT_EQ(Volume(world), -100 - 1204);
    Sound::SetGroupVolume(6, 100);
    EXPECT_EQ(Sound::GetGroupVolume(6), 0);
}

TEST_F(SoundTest, FadedStopTakesFifteenTicksThenLeavesTheList)
{
    StandardSet();
    int hum = Sound::Play("hum");
    Sound::Stop(hum, 300, true);
    // 300 ms at 20 ms a tick is 15 steps: the sound has to survive the first 14 ticks and be gone
    // after the next.
    for (int tick = 1; tick < 15; ++tick) {
        Tick();
        ASSERT_TRUE(Sound::IsPlaying(hum)) << tick;
    }
    Tick();
    EXPECT_FALSE(Sound::IsPlaying(hum));
    EXPECT_EQ(Find(hum), nullptr);
}

// The mixer's stopwatch outlives a clock that is replaced by one further back.
TEST_F(SoundTest, AClockSetBackTicksAsNoTimePassed)
{
    StandardSet();
    int hum = 0;
    {
        // The block ends this clock's life before the second one is installed. The mixer has then
        // last seen a time of 500000 or later and meets one near 100000, a step back that must not
        // count as elapsed time.
        platform::InstallVirtualClock later(500000);
        hum = Sound::Play("hum");
        Tick(3);
    }
    platform::InstallVirtualClock earlier(100000);
    Tick();
    EXPECT_TRUE(Sound::IsPlaying(hum));
}

// The volume a sound's buffer had when it ended, read by its end callback (which runs
// under the device's lock, before the finished sound gives its buffer up).
int32_t gVolumeAtEnd = 1;
int RecordVolumeAtEnd(int handle, int32_t)
{
    gVolumeAtEnd = Sound::GetDevice()->FindByHandle(handle)->Buffer()->GetVolume();
    return 0;
}

TEST_F(SoundTest, FadeOutStepsAndFadeInRemainder)
{
    StandardSet();
    Sound::SoundDescr_t* humDescr = Sound::GetDescrList()->Find("hum");
    // Play would load the wave by itself. Creating the sound directly is needed to pass a
    // callback, so the wave has to be loaded by hand first.
    humDescr->LoadWave();
    int hum = Device().CreateStaticSound(humDescr, RecordVolumeAtEnd, 0)->Handle();
    Device().PlayByHandle(hum, 0);
    Sound::Stop(hum, 1000, false);
    // 1000 ms is 50 steps and the way down is 9000 millibels, so each step takes 180 and step 49
    // stands at -8820. Step 50 ends the sound and takes its buffer away, which is why the final
    // volume is read in the callback.
    for (int step = 1; step < 50; ++step) {
        Tick();
        ASSERT_EQ(Volume(hum), -180 * step);
    }
    Tick();
    EXPECT_EQ(gVolumeAtEnd, -9000);
    EXPECT_FALSE(Sound::IsPlaying(hum));
    ASSERT_NE(Find(hum), nullptr); // not freed: its record stays, without buffer or wait slot
    EXPECT_TRUE(Find(hum)->Finished());
    EXPECT_EQ(Find(hum)->Buffer(), nullptr);
    EXPECT_NO_THROW(Sound::Stop(hum, 50, false));

    // The fade-in climbs from -9000 to -1001, a distance of 7999. Divided by 50 in whole numbers
    // that is 159 a step, so 50 steps cover 7950 and stop at -1050. The missing 49 is never made
    // up, as the extra ticks show.
    Descr("soft", "WaveName=hum\nGroup=Effect\nIsLoop=1\nVolume=-1001\n");
    Sound::Shutdown();
    Sound::Init(nullptr, true);
    int soft = Sound::Play("soft", 1000);
    EXPECT_EQ(Volume(soft), -9000);
    Tick(50);
    EXPECT_EQ(Volume(soft), -1050);
    Tick(5);
    EXPECT_EQ(Volume(soft), -1050);

    int quick = Sound::Play("hum", 10); // one step: the target on the first tick
    Tick();
    EXPECT_EQ(Volume(quick), 0);
}

TEST_F(SoundTest, GroupChangeDuringFades)
{
    StandardSet();
    int in = Sound::Play("hum", 1000);
    Tick(3);
    // The fade-in is only 3 of 50 steps along. The level change ends it at once, and the volume
    // goes straight to the new target of -602 with no further tick.
    Sound::SetGroupVolume(1, 50);
    EXPECT_EQ(Volume(in), -602); // a fade-in ends at the new target
    int out = Sound::Play("hum");
    Sound::Stop(out, 1000, false);
    Tick(2);
    int32_t during = Volume(out);
    Sound::SetGroupVolume(1, 100);
    EXPECT_EQ(Volume(out), during); // a fade-out keeps going
}

int gCallbacks = 0;
int CountCallback(int, int32_t argument)
{
    // The argument given at creation is added, so a sound created with 1 counts calls and one
    // created with 0 would leave no trace.
    gCallbacks += argument;
    return 0;
}

TEST_F(SoundTest, EndCallbackFiresOnce)
{
    StandardSet();
    Sound::SoundDescr_t* hum = Sound::GetDescrList()->Find("hum");
    hum->LoadWave();
    gCallbacks = 0;
    Sound::Sound_t* sound = Device().CreateStaticSound(hum, CountCallback, 1);
    ASSERT_NE(sound, nullptr);
    sound->Play(0);
    // The first stop ends the sound and runs the callback. The second finds it already ended and
    // must not run it again.
    sound->Stop();
    sound->Stop();
    EXPECT_EQ(gCallbacks, 1);
}

TEST_F(SoundTest, StaticSoundsEndWithTheirBuffer)
{
    Wave("click.wav", Wav16(Ramp(2205, 1), 1, 22050));
    Descr("kept", "WaveName=click\nGroup=Effect\n");
    Descr("freed", "WaveName=click\nGroup=Effect\nDelAfterPlay=1\n");
    Sound::Init(nullptr, true);
    int kept = Sound::Play("kept");
    int freed[] = {Sound::Play("freed"), Sound::Play("freed")};
    // The tick lets the mixer collect the buffers it waits on, one for each of the three plays.
    // The 150 ms that follow outlast the 100 ms click, so all of them end in one advance.
    Tick();
    EXPECT_EQ(Device().WaitedNotifications(), 3);
    Advance(150);
    EXPECT_FALSE(Sound::IsPlaying(kept));
    for (int handle : freed)
        EXPECT_EQ(Find(handle), nullptr);
    ASSERT_NE(Find(kept), nullptr);
    EXPECT_EQ(Find(kept)->Buffer(), nullptr) << "a finished sound gives its buffer up";
    EXPECT_EQ(Device().WaitedNotifications(), 0); // the finished sound takes no slot
}

TEST_F(SoundTest, AtMostSixtySoundsAreWaitedOn)
{
    StandardSet();
    std::vector<int> handles;
    // Two plays more than the mixer can wait on at once.
    for (int i = 0; i < 62; ++i)
        handles.push_back(Sound::Play("click"));
    Tick();
    EXPECT_EQ(Device().WaitedNotifications(), 60);
    // The first sixty end; the rebuild that follows waits on the last two, whose end
    // is already signalled, so they end in the same round.
    Advance(150);
    EXPECT_EQ(Device().WaitedNotifications(), 0);
    for (int handle : handles)
        EXPECT_TRUE(Find(handle)->Finished());
}

// Plays a streamed description to its end and returns what the output heard.
std::vector<int16_t> PlayStreamed(platform::TestAudioOutput& output, int handle,
                                  const std::function<void(uint32_t)>& advance)
{
    // Capture is switched on after the play but before the first advance, so the first sample is
    // not lost. The 60 seconds of played time only keep a stream that never ends from hanging the
    // test.
    output.capture = true;
    for (int ms = 0; ms < 60000 && Sound::IsPlaying(handle); ms += 10)
        advance(10);
    return output.Captured();
}

TEST_F(SoundTest, StreamedWaveSoundsLikeTheWholeWave)
{
    // Being longer than the ring, the wave makes the mixer refill parts that were already played;
    // a wrong refill shows up as a sample out of the ramp.
    const uint32_t frames = 22050 * 12; // longer than the 8-second ring
    std::vector<int16_t> ramp = Ramp(frames, 2);
    Wave("music/long.wav", Wav16(ramp, 2, 22050));
    Descr("long", "WaveName=music/long\nGroup=Music\nIsStreamed=1\n");
    Sound::Init(nullptr, true);
    int handle = Sound::Play("long");
    ASSERT_GT(handle, 0);
    std::vector<int16_t> heard = PlayStreamed(output, handle, [&](uint32_t ms) { Advance(ms); });
    EXPECT_FALSE(Sound::IsPlaying(handle));
    // More may be heard than the wave holds, because the stream ends on a segment. The limit below
    // counts samples: kSegmentBytes / 2 turns bytes into 16-bit samples, and 2 * 441 is 20 ms of
    // stereo at 22050 Hz.
    ASSERT_GE(heard.size(), ramp.size());
    size_t firstDifference = 0;
    while (firstDifference < ramp.size() && heard[firstDifference] == ramp[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, ramp.size()) << "first different sample";
    // The stream ends within one segment of the wave's end.
    EXPECT_LE(heard.size(), ramp.size() + SoundDevice_t::kSegmentBytes / 2 + 2 * 441);
}

TEST_F(SoundTest, StreamedOggMatchesTheDecodedOgg)
{
    std::string ogg = Ogg(22050 * 3, 2, 22050);
    Wave("song.ogg", ogg);
    // Both descriptions name the same file, one streamed and one held whole, and decoding it for
    // one must leave the other untouched.
    Descr("song", "WaveName=song\nGroup=Music\nIsStreamed=1\n");
    Descr("songstatic", "WaveName=song\nGroup=Music\n");
    Sound::Init(nullptr, true);

    // A separate reader decodes the file in one go, as the reference the streamed output is
    // compared with. Only the reference's length is compared, so a longer tail in the output is
    // accepted.
    Sound::WaveOggFile_t reader;
    reader.OpenMemory(ogg.data(), static_cast<uint32_t>(ogg.size()));
    std::vector<int16_t> whole(reader.GetDataSize() / 2);
    uint32_t bytes = 0, total = 0;
    while (reader.Read(reinterpret_cast<char*>(whole.data()) + total, 8192, &bytes) > 0)
        total += bytes;

    Sound::SoundDescr_t* held = Sound::GetDescrList()->Find("songstatic");
    held->LoadWave();
    EXPECT_TRUE(held->decoded);
    EXPECT_EQ(held->WaveSize(), whole.size() * 2 + 22);
    EXPECT_FALSE(Sound::GetDescrList()->Find("song")->decoded);

    int handle = Sound::Play("song");
    std::vector<int16_t> heard = PlayStreamed(output, handle, [&](uint32_t ms) { Advance(ms); });
    ASSERT_GE(heard.size(), whole.size());
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), heard.begin()));
}

TEST_F(SoundTest, DescriptionFiles)
{
    // Keys match in any case and blanks around keys and values are dropped. The blank part in
    // Position is skipped and not read as 0, so it yields 1, 2, 3. The later IsLoop=0 does not
    // clear the flag the earlier line set.
    Descr("Full", "; a comment\r\n"
                  "  waveNAME =  noise/Hum1  \r\n"
                  "GROUP= music \r\n"
                  "Volume -500\r\n"
                  "volume=-300\r\n"
                  "Position = 1, ,2, 3\r\n"
                  "ConeOrientation = 4\r\n"
                  "IsLoop=1\r\nIsLoop=0\r\n"
                  "MinDistance=2.5\r\nMode=1\r\nConnectToModel=x\r\n");
    // Neither of these is kept: one names an unknown group and the other names none, which leaves
    // a list of one.
    Descr("nogroup", "WaveName=x\nGroup=Ambient\n");
    Descr("nothing", "WaveName=x\n");
    Sound::Init(nullptr, true);

    Sound::SoundDescrList_t* list = Sound::GetDescrList();
    EXPECT_EQ(list->Size(), 1u);
    Sound::SoundDescr_t* d = list->Find("FULL");
    ASSERT_NE(d, nullptr);
    // The description's name is lowered, but the wave name keeps the case it was written in.
    EXPECT_EQ(d->name, "full");
    EXPECT_EQ(d->waveName, "noise/Hum1");
    EXPECT_EQ(d->group, 3);
    EXPECT_EQ(d->volume, -300);
    EXPECT_EQ(d->flags, uint32_t(Sound::kIsLoop));
    EXPECT_FLOAT_EQ(d->params3D.position.x, 1);
    EXPECT_FLOAT_EQ(d->params3D.position.y, 2);
    EXPECT_FLOAT_EQ(d->params3D.position.z, 3);
    EXPECT_FLOAT_EQ(d->params3D.coneOrientation.x, 4);
    EXPECT_FLOAT_EQ(d->params3D.coneOrientation.y, 1); // untouched components keep their value
    EXPECT_FLOAT_EQ(d->params3D.minDistance, 2.5f);
    EXPECT_EQ(d->params3D.mode, 1u);
    EXPECT_EQ(Sound::GroupFromName(nullptr), 6);
    EXPECT_EQ(Sound::GroupFromName("  interf "), 4);
}

TEST_F(SoundTest, WavesAreFoundLoadedAndReplaced)
{
    std::string ogg = Ogg(2205, 1, 22050);
    Wave("both.ogg", ogg);
    Wave("both.wav", Wav16(Ramp(100, 1), 1, 22050));
    Wave("plain.wav", Wav16(Ramp(300, 1), 1, 22050));
    Descr("base", "WaveName=both\nGroup=Effect\nLoadOnStart=1\n");
    Descr("again", "WaveName=plain\nGroup=Effect\nPlayIfPlay=1\n");
    Descr("empty", "WaveName=absent\nGroup=Effect\n");
    Sound::Init(nullptr, true);

    Sound::SoundDescr_t* base = Sound::GetDescrList()->Find("base");
    EXPECT_EQ(base->waveType, Sound::kWaveOgg); // the Ogg file wins over the WAV
    EXPECT_TRUE(base->decoded);
    EXPECT_GT(Sound::Play("base"), 0);

    // Replaces the wave inside the description itself, so later plays of "base" use it too. The
    // WAV is held as a whole file: a 44-byte header plus 300 samples of 2 bytes.
    EXPECT_GT(Sound::PlayWave("base", "PLAIN"), 0);
    EXPECT_EQ(base->waveType, Sound::kWaveWav);
    EXPECT_FALSE(base->decoded);
    EXPECT_EQ(base->WaveSize(), 44u + 600u);
    EXPECT_GT(Sound::PlayWave("base", ""), 0); // keeps the replaced wave
    EXPECT_EQ(base->waveName, "PLAIN");

    EXPECT_GT(Sound::Play("again"), 0);
    EXPECT_EQ(Sound::GetDescrList()->Find("again")->waveData, nullptr); // read again next time
    EXPECT_EQ(Sound::Play("empty"), 0);
}

TEST_F(SoundTest, WithoutAnAudioDeviceEverythingIsSilent)
{
    // Has to be set before StandardSet, which calls Init and so opens the output. The library
    // still counts as enabled, but no play gets a handle.
    output.refuseOpen = true;
    StandardSet();
    EXPECT_TRUE(Sound::IsEnabled());
    EXPECT_FALSE(Device().HasOutput());
    EXPECT_EQ(Sound::Play("click"), 0);
    EXPECT_FALSE(Sound::IsPlaying(1));
    Sound::Shutdown();
    EXPECT_FALSE(Sound::IsEnabled());
    EXPECT_EQ(Sound::Play("click"), 0);
}

// A memory storage whose reads fail once `failAfter` of them have succeeded.
class FailingStorage : public MemStg_t {
public:
    FailingStorage() : MemStg_t(nullptr, "Failing") {}
    int ReadFile(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count) override
    {
        // The count goes down on failing reads too. With 0 the very next read throws, with 1 one
        // read succeeds first, and reads go on failing until a test sets a new count.
        if (failAfter-- <= 0)
            throw errStg_e(Name(), descr->name, errStg_e::kRead, errStg_e::kNoMode);
        return MemStg_t::ReadFile(descr, destination, length, count);
    }
    int failAfter = 1 << 30;
};

TEST_F(SoundTest, AStreamThatCannotBeReadEndsAndTheMixerGoesOn)
{
    FailingStorage failing;
    stgtest::WriteAll(failing, "long.wav", Wav16(Ramp(22050 * 12, 2), 2, 22050));
    Sound::SetWaveStorage(&failing);
    Descr("long", "WaveName=long\nGroup=Music\nIsStreamed=1\n");
    Descr("hum", "WaveName=hum\nGroup=Effect\nIsLoop=1\n");
    Sound::Init(nullptr, true);
    int stream = Sound::Play("long");
    ASSERT_GT(stream, 0);
    // Set only after Play, so the stream starts normally and a later refill fails. The wave lasts
    // 12 seconds, so an end within the 2 seconds below comes from the failure and not from the
    // wave running out.
    failing.failAfter = 0;
    for (int ms = 0; ms < 2000 && Sound::IsPlaying(stream); ms += 10)
        Advance(10);
    EXPECT_FALSE(Sound::IsPlaying(stream));

    failing.failAfter = 1 << 30;
    stgtest::WriteAll(failing, "hum.wav", Wav16(Ramp(2205, 1), 1, 22050));
    int hum = Sound::Play("hum");
    // 40 ms is two ticks. The fade finishing on time shows that the mixer still works after the
    // failed stream.
    Sound::Stop(hum, 40, true);
    Tick(2);
    EXPECT_FALSE(Sound::IsPlaying(hum));
    // Needed here and not only in TearDown: the library still points at the local storage, which
    // is destroyed when this body ends.
    Sound::Shutdown();
}

TEST_F(SoundTest, AFailedInitCanBeShutDown)
{
    FailingStorage failing;
    stgtest::WriteAll(failing, "click", "WaveName=click\nGroup=Effect\n");
    // The first read Init makes is that of a description, and an error there leaves Init by
    // exception. A wave that cannot be decoded is only skipped.
    failing.failAfter = 0;
    Sound::SetDescrStorage(&failing);
    EXPECT_THROW(Sound::Init(nullptr, true), errStg_e);
    EXPECT_FALSE(Sound::IsEnabled());
    Sound::Shutdown();
    EXPECT_EQ(Sound::GetDescrList(), nullptr);
    EXPECT_EQ(Sound::Play("click"), 0);
}

TEST_F(SoundTest, ACorruptLoadOnStartWaveIsLoggedAndSkipped)
{
    Wave("broken.ogg", "OggS but not really");
    Wave("click.wav", Wav16(Ramp(2205, 1), 1, 22050));
    Descr("broken", "WaveName=broken\nGroup=Effect\nLoadOnStart=1\n");
    Descr("click", "WaveName=click\nGroup=Effect\nLoadOnStart=1\n");
    testing::internal::CaptureStderr();
    // One bad wave does not fail Init. Its description stays in the list without data and cannot
    // be played, while the good one after it is still loaded.
    EXPECT_TRUE(Sound::Init(nullptr, true));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"broken\""), std::string::npos) << log;
    EXPECT_TRUE(Sound::IsEnabled());
    EXPECT_EQ(Sound::GetDescrList()->Find("broken")->waveData, nullptr);
    EXPECT_EQ(Sound::Play("broken"), 0);
    EXPECT_GT(Sound::Play("click"), 0);
}

// Bytes the process holds on its heap now.
size_t HeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts the bytes in use inside malloc's arenas and hblkhd those in blocks mapped
    // separately. Large sound buffers can be of either kind, so both are added.
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TEST_F(SoundTest, TwoThousandPlaysKeepTheHeapBounded)
{
    Wave("second.wav", Wav16(Ramp(22050, 2), 2, 22050)); // one second
    Descr("second", "WaveName=second\nGroup=Effect\n");
    Sound::Init(nullptr, true);
    // 1020 ms is the one-second wave and one tick more. A failed ASSERT leaves only this lambda,
    // so the loops around it carry on.
    auto playOnce = [&] {
        int handle = Sound::Play("second");
        ASSERT_GT(handle, 0);
        Advance(1020);
        ASSERT_FALSE(Sound::IsPlaying(handle));
    };
    for (int play = 0; play < 20; ++play)
        playOnce(); // buffers and lists reach their working sizes
    size_t before = HeapBytes();
    // One play holds 22050 * 2 * 2 = 88200 bytes of sound. The 4 MiB allowed come to about 2 KB a
    // play, room for the small records that finished sounds leave behind but not for their
    // samples.
    for (int play = 0; play < 2000; ++play)
        playOnce();
    EXPECT_LT(HeapBytes(), before + (4u << 20)) << "each play holding its second of sound would take 176 MB";
}

TEST(SoundDeviceTest, PlaysOnTheRealOutputWithItsMixerThread)
{
    // The last argument 0 keeps a driver that is already chosen in the environment. The handle is
    // demanded below only for the dummy driver, since another one may have no device to open.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    stgtest::StgPtr descrs(OpenStorageByPath("", 0));
    stgtest::StgPtr waves(OpenStorageByPath("", 0));
    stgtest::WriteAll(*waves, "tone.wav", Wav16(Ramp(22050, 2), 2, 22050));
    stgtest::WriteAll(*descrs, "tone", "WaveName=tone\nGroup=Effect\nDelAfterPlay=1\n");
    Sound::SetDescrStorage(descrs.get());
    Sound::SetWaveStorage(waves.get());
    Sound::SetGroupVolume(1, 100);
    ASSERT_TRUE(Sound::Init(nullptr, false));
    int handle = Sound::Play("tone");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string(driver) == "dummy") {
        EXPECT_GT(handle, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Sound::Stop(handle, 40, true);
    // The mixer thread ends the fade in its own time: on a loaded machine that can take far
    // longer than the 40 ms asked for, so wait for it with a generous limit.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Sound::IsPlaying(handle) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Sound::IsPlaying(handle));
    // The mixer has to be shut down before the storages are detached, and both happen before the
    // local pointers release them.
    Sound::Shutdown();
    Sound::SetDescrStorage(nullptr);
    Sound::SetWaveStorage(nullptr);
}

} // namespace
