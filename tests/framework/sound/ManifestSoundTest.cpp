// Manifest sounds go through the sound manager: the resource manager picks the ids, the
// manager reads the files and keeps the defaults.

#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/DSoundManager.h"

#include "platform/test/TestAudioOutput.h"
#include "tests/framework/sound/SoundTestFiles.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using namespace soundtest;

// Gives the resource manager the sound manager to load into. The pointer is borrowed: the test
// owns the sound manager and keeps it alive longer than the ResourceManager.
class SoundHost : public ResourceHost {
public:
    SoundManager* GetSoundManager() override { return sounds; }
    SoundManager* sounds = nullptr;
};

TEST(ManifestSounds, LoadIntoTheSoundManagerAndAreReleasedWithTheirGroup)
{
    platform::TestAudioOutput output;
    platform::SetActiveAudioOutput(&output);
    {
        // The inner scope ends before the output is deactivated, so resources, host, sounds and
        // files are destroyed, in that order, while it is still active.
        ScratchFolder files;
        DSoundManager sounds(1, false);
        SoundHost host;
        host.sounds = &sounds;
        files.Write("snd/click.wav", Wav16(Ramp(441, 1), 1, 44100));
        files.Write("properties/resources.xml", "<ResourceManifest><Resources id=Game>"
                                                "<Sound id=click path=snd/click volume=0.5/>"
                                                "<Sound id=gone path=snd/gone/>"
                                                "</Resources></ResourceManifest>");
        ResourceManager resources(nullptr, &host);
        ASSERT_TRUE(resources.LoadManifest("properties\\resources.xml")) << resources.GetFailureText();
        // The missing file makes the group load report failure, yet click stays loaded with id 0,
        // so a group that failed still has to be freed.
        EXPECT_FALSE(resources.LoadGroup("Game"));
        EXPECT_EQ(resources.GetFailureText(), "Failed to load sound: snd/gone");
        int id = resources.RequireSound("click");
        EXPECT_EQ(id, 0);
        EXPECT_EQ(sounds.CountSounds(), 1);
        SoundInstance* playback = sounds.CreatePlayback(id);
        ASSERT_NE(playback, nullptr);
        EXPECT_TRUE(playback->Play(false, true));
        // The sound goes away even though its playback was just started and no time has passed.
        resources.FreeGroup("Game");
        EXPECT_EQ(sounds.CountSounds(), 0);
    }
    platform::SetActiveAudioOutput(nullptr);
}

} // namespace
} // namespace Mivo
