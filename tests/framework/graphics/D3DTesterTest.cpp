// The start-up 3D test: a fresh run on SDL's software renderer, the cached results and when
// they are reused, the card lists and driver dates, video memory, the colour checks and the
// read-back of surface pixels, and the device tested by a probe process instead, whose
// silence is no result at all.

#include "framework/graphics/D3DTester.h"

#include "framework/graphics/D3DTestProbe.h"
#include "platform/DisplaySurface.h"
#include "platform/SettingsStore.h"
#include "tests/framework/graphics/FakeRenderer3D.h"
#include "tests/support/PlantedFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace Mivo {
namespace {

namespace fs = std::filesystem;
using test::FakeRenderer3D;

// Forwards to a real device; counts scenes and can claim another identity or video memory.
class ObservedRenderer3D : public platform::Renderer3D {
public:
    // The identity is copied once, here, so a test can edit the copy without touching the real
    // device. The device itself is only referenced and must outlive this wrapper.
    explicit ObservedRenderer3D(platform::Renderer3D& inner) : mInner(inner), mIdentity(inner.GetIdentity()) {}

    platform::Renderer3DCaps GetCaps() const override { return mInner.GetCaps(); }
    platform::AdapterIdentity3D GetIdentity() const override { return mIdentity; }
    // Zero stands for "amount not known": the call then returns false, although `*bytes` is still
    // written. Any other value is reported as the card's memory.
    bool GetVideoMemory(uint64_t* bytes) const override
    {
        *bytes = mVideoMemory;
        return mVideoMemory != 0;
    }
    int32_t CreateTexture(int w, int h, uint32_t format, bool target,
                          std::unique_ptr<platform::Texture3D>* texture) override
    {
        return mInner.CreateTexture(w, h, format, target, texture);
    }
    int32_t SetRenderTarget(platform::Texture3D* target) override { return mInner.SetRenderTarget(target); }
    int32_t Clear(uint32_t argb) override { return mInner.Clear(argb); }
    int32_t BeginScene() override
    {
        // Counted before forwarding, so a scene the real device refuses to begin counts too.
        ++mScenes;
        return mInner.BeginScene();
    }
    int32_t EndScene() override { return mInner.EndScene(); }
    void SetBlend(platform::Blend3D blend) override { mInner.SetBlend(blend); }
    int32_t SetLinearFilter(bool linear) override { return mInner.SetLinearFilter(linear); }
    int32_t SetTexture(platform::Texture3D* texture) override { return mInner.SetTexture(texture); }
    int32_t Draw(platform::Primitive3D primitive, const platform::Vertex3D* vertices, int count) override
    {
        return mInner.Draw(primitive, vertices, count);
    }
    int32_t ReadPixels(int x, int y, int w, int h, uint32_t* argb, int pitch) override
    {
        return mInner.ReadPixels(x, y, w, h, argb, pitch);
    }

    platform::Renderer3D& mInner;
    platform::AdapterIdentity3D mIdentity;
    uint64_t mVideoMemory = 0;
    int mScenes = 0;
};

// The key that Run() hands to the tester and that the tests read back; it lives under the settings
// root set in SetUp().
constexpr const char* kKey = "SOFTWARE\\Maker\\Game\\Test3D";

// A settings root and a working folder of their own, for the cache and the card lists.
class D3DTesterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path() / ("mivo-d3dtester-" + std::to_string(std::random_device()()));
        fs::create_directories(mFolder);
        // Set before any tester runs, so that results are stored in and read from this test's
        // folder alone.
        platform::SetSettingsRoot((mFolder / "settings").string());
        mOldCwd = fs::current_path();
        // Card lists are found by bare name in the working folder, and the probe scripts leave
        // their marks there, so it has to be `mFolder`. The old one is saved first for TearDown().
        fs::current_path(mFolder);
        mSoftware = platform::CreateSoftwareRenderer3D();
        // Has to be fatal: the next statement dereferences the pointer.
        ASSERT_NE(mSoftware, nullptr);
        mDevice = std::make_unique<ObservedRenderer3D>(*mSoftware);
    }
    void TearDown() override
    {
        // The process leaves the folder before it is deleted; otherwise later tests would start in
        // a working folder that no longer exists.
        fs::current_path(mOldCwd);
        platform::SetSettingsRoot("");
        fs::remove_all(mFolder);
    }

    // Copies of a tester's results, since the tester itself is gone when Run() returns. The
    // getters carry the tester's names, so checks read the same for both.
    struct Outcome {
        std::string failure;
        std::string warning;
        bool fresh;
        const std::string& GetFailureReason() const { return failure; }
        const std::string& GetWarning() const { return warning; }
        bool IsFresh() const { return fresh; }
    };
    // Each call makes a new tester, so what one run passes on to the next is what it stored under
    // `kKey`. With the default `probe`, the device is drawn with in this process; with a program's
    // path, that program does the drawing.
    Outcome Run(platform::Renderer3D* device, uint32_t minVidMemory = 6, const std::string& probe = "",
                uint32_t probeTimeoutMs = D3DTestProbe::kTimeoutMs)
    {
        D3DTester tester;
        tester.mSettingsKey = kKey;
        tester.mMinVidMemory = minVidMemory;
        tester.mProbeProgram = probe;
        tester.mProbeTimeoutMs = probeTimeoutMs;
        tester.Run(0, device);
        return {tester.GetFailureReason(), tester.GetWarning(), tester.IsFresh()};
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // tester looks for it. An existing list is replaced.
    void WriteList(const char* name, const std::string& text) { std::ofstream(mFolder / name) << text; }
    // A stand-in probe program: a script that leaves a mark in the working folder when it runs.
    std::string WriteProbe(const std::string& name, const std::string& body)
    {
        const fs::path path = mFolder / name;
        // The mark is made before the body runs, so even a probe that crashes at once leaves one.
        // The stream closes with this statement, which matters because starting a program that is
        // still open for writing can fail.
        std::ofstream(path) << "#!/bin/sh\ntouch " << name << ".ran\n" << body << "\n";
        // A newly written file is normally not executable, and without this the probe could not be
        // started.
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    // Marks stay until deleted. A test that runs the same probe twice must remove the mark in
    // between to learn about the second run.
    bool ProbeRan(const std::string& name) { return fs::exists(mFolder / (name + ".ran")); }
    // Every stored settings file by its path, with its content.
    std::map<std::string, std::string> StoredSettings()
    {
        std::map<std::string, std::string> files;
        // Iterating over a missing folder throws, and the folder may not exist before something is
        // stored. That state gives an empty map, which compares like any other.
        if (fs::exists(mFolder / "settings"))
            for (const auto& entry : fs::recursive_directory_iterator(mFolder / "settings"))
                if (entry.is_regular_file()) {
                    std::ostringstream text;
                    text << std::ifstream(entry.path()).rdbuf();
                    files[entry.path().string()] = text.str();
                }
        return files;
    }
    std::string StoredFailure()
    {
        platform::SettingValue value;
        // A missing value fails the test here, which tells it apart from a stored empty reason. It
        // can't be an ASSERT, as those need a function returning void.
        EXPECT_TRUE(platform::ReadSetting(kKey, "FailureReason", &value));
        return std::string(value.data.begin(), value.data.end());
    }

    fs::path mFolder;
    fs::path mOldCwd;
    std::unique_ptr<platform::Renderer3D> mSoftware;
    // Declared after `mSoftware` and so destroyed before it, because it holds a reference to that
    // renderer.
    std::unique_ptr<ObservedRenderer3D> mDevice;
};

TEST_F(D3DTesterTest, FreshRunPassesAndStoresTheSixValues)
{
    const Outcome tester = Run(mDevice.get());
    EXPECT_EQ(tester.GetFailureReason(), "");
    EXPECT_EQ(tester.GetWarning(), "");
    EXPECT_TRUE(tester.IsFresh());
    // A complete test of a device draws five scenes. Other tests use this count to tell a full
    // test from none at all.
    EXPECT_EQ(mDevice->mScenes, 5);

    platform::SettingValue value;
    ASSERT_TRUE(platform::ReadSetting(kKey, "Version", &value));
    // The number 2 is stored as four bytes, lowest first.
    EXPECT_EQ(value.data, (std::vector<uint8_t>{2, 0, 0, 0}));
    ASSERT_TRUE(platform::ReadSetting(kKey, "DisplayGUID", &value));
    EXPECT_EQ(value.type, platform::kSettingBinary);
    EXPECT_EQ(value.data, std::vector<uint8_t>(mDevice->mIdentity.guid, mDevice->mIdentity.guid + 16));
    for (const char* name : {"MinVidMemory", "RecVidMemory", "FailureReason", "Warning"})
        EXPECT_TRUE(platform::ReadSetting(kKey, name, &value)) << name;
}

TEST_F(D3DTesterTest, CachedResultIsReusedUntilTheLimitsOrTheAdapterChange)
{
    Run(mDevice.get());
    // Reset so that the count below belongs to the second run alone.
    mDevice->mScenes = 0;
    Outcome cached = Run(mDevice.get());
    EXPECT_FALSE(cached.IsFresh());
    EXPECT_EQ(cached.GetFailureReason(), "");
    EXPECT_EQ(mDevice->mScenes, 0) << "a cached pass renders nothing";
    platform::SettingValue value;
    EXPECT_TRUE(platform::ReadSetting(kKey, "Version", &value)) << "the values are written again";

    // The stored limit is 6 and this run asks for 8, so the cached pass no longer fits. The count
    // was still 0, hence exactly five scenes afterwards.
    Outcome newLimits = Run(mDevice.get(), 8);
    EXPECT_TRUE(newLimits.IsFresh());
    EXPECT_EQ(mDevice->mScenes, 5);

    // One flipped bit makes it another adapter. The limit stays at 8, as in the run before, so the
    // adapter is the only difference.
    mDevice->mIdentity.guid[3] ^= 1;
    EXPECT_TRUE(Run(mDevice.get(), 8).IsFresh());
}

TEST_F(D3DTesterTest, StoredFailureIsTestedAgain)
{
    Run(mDevice.get());
    // Only the reason is overwritten; version, adapter and limits still match. A match with a
    // stored failure is not reused: the device is drawn with again, yet the result does not count
    // as fresh.
    platform::WriteSetting(kKey, "FailureReason", {platform::kSettingString, {'x'}});
    mDevice->mScenes = 0;
    const Outcome tester = Run(mDevice.get());
    EXPECT_EQ(mDevice->mScenes, 5);
    EXPECT_FALSE(tester.IsFresh()) << "the stored values matched";
    EXPECT_EQ(tester.GetFailureReason(), "");
}

TEST_F(D3DTesterTest, VideoMemoryCountsTheDesktopPicture)
{
    platform::MemoryDisplayBackend screen; // 1024 x 768 x 32: 3 MB
    platform::SetActiveDisplayBackend(&screen);
    // 4 MB on the card plus 3 MB of desktop picture make 7, above the limit of 6. With 2 MB below,
    // the sum is 5 and the test fails.
    mDevice->mVideoMemory = 4u << 20;
    EXPECT_EQ(Run(mDevice.get()).GetFailureReason(), "");
    mDevice->mVideoMemory = 2u << 20;
    const Outcome tester = Run(mDevice.get());
    // The backend is a local object, so it is unregistered before it goes out of scope, and ahead
    // of the ASSERT below, which could leave the function early.
    platform::SetActiveDisplayBackend(nullptr);
    EXPECT_EQ(tester.GetFailureReason(), "Not enough video memory.");
    EXPECT_FALSE(tester.IsFresh()) << "the key holds a failure reason from the first run";
    platform::SettingValue value;
    ASSERT_TRUE(platform::ReadSetting(kKey, "FailureReason", &value));
    EXPECT_EQ(std::string(value.data.begin(), value.data.end()), "Not enough video memory.");
}

TEST_F(D3DTesterTest, CardListsAndDriverDate)
{
    struct Case {
        const char* rejected; // null: no file
        const char* accepted;
        const char* description;
        int driverYear;
        bool warned;
    };
    // List lines are trimmed and matched within the description regardless of case; blank lines
    // match nothing. An accepted list warns about any card it lacks, even with a 2005 driver, and
    // spares a listed one with a 2001 driver. Without lists the date decides: 2001 warns, 2002
    // does not, and 0 gives no warning. Radeon and ATI cards are spared, but "Atix" shows that the
    // letters inside a longer word are not enough.
    const Case cases[] = {
        {"  NVIDIA  \n", nullptr, "Acme nvidia card", 2005, true},
        {"\n\nother\n", nullptr, "Acme nvidia card", 2001, false},
        {nullptr, "acme\n", "ACME card", 2001, false},
        {nullptr, "other\n", "Acme card", 2005, true},
        {nullptr, nullptr, "Acme card", 2001, true},
        {nullptr, nullptr, "Acme card", 2002, false},
        {nullptr, nullptr, "Acme card", 0, false},
        {nullptr, nullptr, "Acme Radeon", 2001, false},
        {nullptr, nullptr, "Atix card", 2001, true},
        {nullptr, nullptr, "ATI card", 2001, false},
    };
    for (const Case& c : cases) {
        // Both lists go first, because a null in the next row means no file, not the previous
        // row's file.
        fs::remove(mFolder / "vhwb.dat");
        fs::remove(mFolder / "vhw.dat");
        if (c.rejected)
            WriteList("vhwb.dat", c.rejected);
        if (c.accepted)
            WriteList("vhw.dat", c.accepted);
        mDevice->mIdentity.description = c.description;
        mDevice->mIdentity.driverYear = c.driverYear;
        D3DTester tester;
        tester.Run(0, mDevice.get());
        EXPECT_EQ(tester.GetWarning(), c.warned ? std::string("Unsupported video card: ") + c.description : "")
            << c.description << " " << c.driverYear;
        EXPECT_EQ(tester.GetFailureReason(), "");
    }
}

// A pipe, folder or device under a card list's name is no list, and reading it never waits.
TEST_F(D3DTesterTest, ACardListThatIsNoFileIsNoList)
{
    mDevice->mIdentity.description = "Acme card";
    // Recent enough to bring no warning of its own, so with no list in force the expected warning
    // is empty.
    mDevice->mIdentity.driverYear = 2005;
    for (const char* list : {"vhwb.dat", "vhw.dat"})
        for (const test::Planted& planted : test::NonRegularFiles()) {
            // remove_all, since the thing planted may be a folder. It is cleared again after the
            // run so that the two list names are never planted together.
            fs::remove_all(mFolder / list);
            ASSERT_TRUE(planted.make(mFolder / list)) << planted.what;
            test::PipeWatch watch(mFolder / list);
            D3DTester tester;
            tester.Run(0, mDevice.get());
            EXPECT_EQ(tester.GetWarning(), "") << planted.what << " as " << list;
            EXPECT_EQ(watch.Waiters(), 0) << planted.what << " as " << list;
            fs::remove_all(mFolder / list);
        }
}

TEST(D3DTesterChecks, ColourDistanceDecidesTheAlphaTest)
{
    struct Case {
        uint32_t rendered;
        int distance;
        bool alphaPasses;
    };
    // The distance is the sum of squared channel differences, without alpha. Against 7F007F,
    // 80007F differs by 1 in red, giving 1; 70007F by 15, giving 225; 640064 by 27 in red and
    // blue, giving 729 + 729 = 1458. The limit for passing lies between the last two.
    for (Case c : {Case{0xFF80007F, 1, true}, Case{0xFF70007F, 225, true}, Case{0xFF640064, 1458, false}}) {
        EXPECT_EQ(D3DTester::ColorDistance(c.rendered, 0x7F007F), c.distance);
        FakeRenderer3D device;
        device.mTargetFill = c.rendered; // every test reads back this colour
        D3DTester tester;
        tester.Run(0, &device);
        // One colour cannot satisfy both blend tests. If it is near enough for the alpha test, the
        // run gets as far as the additive test and fails there, so the reason shows which test
        // stopped it.
        EXPECT_EQ(tester.GetFailureReason(),
                  c.alphaPasses ? "Additive blend not supported." : "Alpha blend Not Supported");
    }
}

TEST(D3DTesterChecks, SurfacePixelsAndDepths)
{
    // Each channel is moved to the top of its byte and the low bits stay zero: five set bits give
    // F8 and six give FC, not FF. Alpha is always filled in as FF.
    EXPECT_EQ(D3DTester::ExpandPixel(0xFFFF, 0xF800, 0x07E0, 0x001F), 0xFFF8FCF8u);
    EXPECT_EQ(D3DTester::ExpandPixel(0x7FFF, 0x7C00, 0x03E0, 0x001F), 0xFFF8F8F8u);
    EXPECT_EQ(D3DTester::ExpandPixel(0x123456, 0xFF0000, 0xFF00, 0xFF), 0xFF123456u);
    // Red and blue masks are swapped here: 12 is taken from the low byte as red and 56 from the
    // high byte as blue, giving 123456 again.
    EXPECT_EQ(D3DTester::ExpandPixel(0x563412, 0xFF, 0xFF00, 0xFF0000), 0xFF123456u);

    D3DTestImage picture;
    picture.Resize(2, 1);
    const uint16_t pixels[2] = {0xFFFF, 0x0000};
    // The pitch is in bytes: two 16-bit pixels make 4. The black pixel comes out opaque, as
    // FF000000.
    D3DTester::CopySurface(pixels, 4, 16, 0xF800, 0x07E0, 0x001F, picture);
    EXPECT_EQ(picture.mBits, (std::vector<uint32_t>{0xFFF8FCF8, 0xFF000000}));
    for (auto [depth, text] : {std::pair{24, "Can't test 24-bit mode."}, std::pair{8, "Invalid Color Depth"}}) {
        try {
            // The depth is refused by an exception, so the line after this call is reached only if
            // none was thrown.
            D3DTester::CopySurface(pixels, 4, depth, 0, 0, 0, picture);
            ADD_FAILURE() << depth;
        } catch (const D3DTester::TestException& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
    // A zero width leaves no pixels, whatever the height.
    picture.Resize(0, 5);
    EXPECT_TRUE(picture.mBits.empty());
}

TEST(D3DTesterChecks, DeviceFailuresAndMissingFormats)
{
    FakeRenderer3D failing;
    failing.mCreateResult = platform::kRender3DOutOfVideoMemory;
    D3DTester first;
    first.Run(0, &failing);
    EXPECT_EQ(first.GetFailureReason(), "DXError - CreateSurface (Primary): DDERR_OUTOFVIDEOMEMORY");

    FakeRenderer3D noFormats;
    // With neither alpha format on offer the run fails, and the missing A8R8G8B8 is still reported
    // as a warning. When only A8R8G8B8 is missing, the warning stands alone and the device can
    // pass.
    noFormats.mCaps.textureFormats = platform::kTexR5G6B5;
    D3DTester second;
    second.Run(0, &noFormats);
    EXPECT_EQ(second.GetFailureReason(), "A4R4G4B4 and A8R8G8B8 texture formats not supported.");
    EXPECT_EQ(second.GetWarning(), "A8R8G8B8 texture format not supported.");

    D3DTester third;
    // A null device is a normal input that ends in a failure reason.
    third.Run(0, nullptr);
    EXPECT_EQ(third.GetFailureReason(), "No DirectDrawCreateEx");
}

TEST_F(D3DTesterTest, SixteenBitTestTexturesPassOnTheSoftwareRenderer)
{
    struct NoArgb : ObservedRenderer3D {
        using ObservedRenderer3D::ObservedRenderer3D;
        platform::Renderer3DCaps GetCaps() const override
        {
            platform::Renderer3DCaps caps = mInner.GetCaps();
            // Clears one format bit and leaves the rest of the real device's abilities as they
            // are, so the tester has to fall back to 16-bit textures.
            caps.textureFormats &= ~uint32_t(platform::kTexA8R8G8B8);
            return caps;
        }
    } device(*mSoftware);
    const Outcome tester = Run(&device);
    // A static flag that the run sets, so it has to be read before another tester runs.
    EXPECT_FALSE(D3DTester::sTestTexturesA8R8G8B8);
    EXPECT_EQ(tester.GetFailureReason(), "");
    EXPECT_EQ(tester.GetWarning(), "A8R8G8B8 texture format not supported.");
}

TEST_F(D3DTesterTest, ProbeTestsTheDeviceAndTheOutcomeIsJoinedAndStoredHere)
{
    // The card is on the rejected list, so this process has a warning of its own to join with
    // whatever the probe reports.
    WriteList("vhwb.dat", "acme\n");
    mDevice->mIdentity.description = "Acme card";
    const std::string unsupported = "Unsupported video card: Acme card";
    struct Case {
        const char* body;
        const char* failure;
        std::string warning;
    };
    // The record's second line holds the length of the failure text, the length of the warning and
    // the texture flag; the texts follow unseparated. "Clip problem detected." is 22 characters
    // and "Alpha blend Not Supported" is 25. A warning from the probe takes the place of the card
    // list's; otherwise the card list's stands, even after a crash.
    const Case cases[] = {
        {"printf 'mivo-3d-test 1\\n0 0 1\\n'", "", unsupported},
        {"printf 'mivo-3d-test 1\\n0 22 1\\nClip problem detected.'", "", "Clip problem detected."},
        {"printf 'mivo-3d-test 1\\n25 0 1\\nAlpha blend Not Supported'", "Alpha blend Not Supported", unsupported},
        {"kill -SEGV $$", "3D test process: ended by signal 11", unsupported},
        {"exit 1", "3D test process: exit code 1", unsupported},
    };
    int probes = 0;
    for (const Case& c : cases) {
        fs::remove_all(mFolder / "settings"); // a stored pass would spare the next probe
        const std::string name = "probe" + std::to_string(probes++);
        const Outcome tester = Run(mDevice.get(), 6, WriteProbe(name, c.body));
        EXPECT_TRUE(ProbeRan(name)) << c.body;
        EXPECT_EQ(tester.GetFailureReason(), c.failure) << c.body;
        EXPECT_EQ(tester.GetWarning(), c.warning) << c.body;
        EXPECT_EQ(StoredFailure(), c.failure) << c.body;
    }
    EXPECT_EQ(mDevice->mScenes, 0) << "the device was drawn with in this process";
    // The last case left a stored failure, which is never reused, so this run really does try to
    // start the missing program.
    const Outcome missing = Run(mDevice.get(), 6, (mFolder / "missing").string());
    EXPECT_EQ(missing.GetFailureReason(), "3D test process: could not start (No such file or directory)");
}

TEST_F(D3DTesterTest, ProbeRunsOnlyWhenTheCachedResultsCannotBeUsed)
{
    const std::string passing = WriteProbe("passing", "printf 'mivo-3d-test 1\\n0 0 1\\n'");
    const std::string crashing = WriteProbe("crashing", "kill -SEGV $$");
    EXPECT_TRUE(Run(mDevice.get(), 6, passing).IsFresh());
    // Had the crashing probe run, it would have left both its mark and a failure reason, so reuse
    // of the stored pass shows in either.
    const Outcome cached = Run(mDevice.get(), 6, crashing);
    EXPECT_FALSE(cached.IsFresh());
    EXPECT_EQ(cached.GetFailureReason(), "");
    EXPECT_FALSE(ProbeRan("crashing")) << "a cached pass starts no probe";

    platform::MemoryDisplayBackend screen;
    platform::SetActiveDisplayBackend(&screen);
    // One byte plus the 3 MB desktop is below the limit of 6 MB, so the run fails before any probe
    // is started.
    mDevice->mVideoMemory = 1; // not enough: no device is wanted at all
    EXPECT_EQ(Run(mDevice.get(), 6, crashing).GetFailureReason(), "Not enough video memory.");
    platform::SetActiveDisplayBackend(nullptr);
    EXPECT_FALSE(ProbeRan("crashing"));
}

// A probe that does not answer in time (a busy machine, or a hung driver) leaves 3D off for
// this start and stores nothing: whatever was stored stays as it was, the result is not
// fresh (so the stored 3D choice stays too), and the next start runs the probe again.
TEST_F(D3DTesterTest, ProbeWithoutAnAnswerStoresNothingAndTheNextStartTestsAgain)
{
    // With exec the sleep replaces the shell, so the probe is a single process and no separate
    // child is left sleeping if it is ended. Its 30 seconds are far beyond the 300 ms allowed
    // below.
    const std::string hanging = WriteProbe("hanging", "exec sleep 30");
    const std::string passing = WriteProbe("passing", "printf 'mivo-3d-test 1\\n0 0 1\\n'");
    const std::string crashing = WriteProbe("crashing", "kill -SEGV $$");
    struct Case {
        const char* stored;
        std::function<void()> store;
    };
    // Three stored states that cannot spare a run with limit 6 its probe: no values, a failure,
    // and a pass stored for limit 8. A usable pass would keep the hanging probe from starting.
    const Case cases[] = {
        {"nothing", [] {}},
        {"a failure", [&] { Run(mDevice.get(), 6, crashing); }},
        {"a pass for other limits", [&] { Run(mDevice.get(), 8, passing); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(mFolder / "settings");
        c.store();
        // Taken after the case has stored its values and before the silent run, so comparing paths
        // and contents shows any file added, removed or changed.
        const std::map<std::string, std::string> before = StoredSettings();
        const Outcome silent = Run(mDevice.get(), 6, hanging, 300);
        EXPECT_EQ(silent.GetFailureReason(), "3D test process: no answer within 300 ms") << c.stored;
        EXPECT_FALSE(silent.IsFresh()) << c.stored;
        EXPECT_EQ(StoredSettings(), before) << c.stored;

        // The mark may be left from this case's own setup or from the round before, and would make
        // the check below pass without a new run.
        fs::remove(mFolder / "passing.ran");
        const Outcome next = Run(mDevice.get(), 6, passing);
        EXPECT_TRUE(ProbeRan("passing")) << c.stored << ": the next start tests again";
        EXPECT_EQ(next.GetFailureReason(), "") << c.stored;
        // Shows that an answered probe does store its result, replacing the earlier failure where
        // there was one.
        EXPECT_EQ(StoredFailure(), "") << c.stored;
    }
}

} // namespace
} // namespace Mivo
