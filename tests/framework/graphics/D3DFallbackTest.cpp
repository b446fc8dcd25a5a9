// A display drawing through the 3D renderer on SDL's software renderer: what it draws is
// presented, and a failing renderer step turns 3D off at the next presentation, after which
// the display made again in software draws on; the start-up test's results below the
// application's key and in its demos.

#include "framework/app/demo/DemoStream.h"
#include "framework/common/Matrix3x3.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/DDImage.h"
#include "platform/DisplaySurface.h"
#include "platform/SettingsStore.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Mivo {
namespace {

// The software renderer, whose draws can be made to fail.
class FailingRenderer3D : public platform::Renderer3D {
public:
    explicit FailingRenderer3D(std::unique_ptr<platform::Renderer3D> inner) : mInner(std::move(inner)) {}

    platform::Renderer3DCaps GetCaps() const override { return mInner->GetCaps(); }
    platform::AdapterIdentity3D GetIdentity() const override { return mInner->GetIdentity(); }
    bool GetVideoMemory(uint64_t* bytes) const override { return mInner->GetVideoMemory(bytes); }
    int32_t CreateTexture(int w, int h, uint32_t format, bool target,
                          std::unique_ptr<platform::Texture3D>* texture) override
    {
        return mInner->CreateTexture(w, h, format, target, texture);
    }
    int32_t SetRenderTarget(platform::Texture3D* target) override { return mInner->SetRenderTarget(target); }
    int32_t Clear(uint32_t argb) override { return mInner->Clear(argb); }
    int32_t BeginScene() override { return mInner->BeginScene(); }
    int32_t EndScene() override { return mInner->EndScene(); }
    void SetBlend(platform::Blend3D blend) override { mInner->SetBlend(blend); }
    int32_t SetLinearFilter(bool linear) override { return mInner->SetLinearFilter(linear); }
    int32_t SetTexture(platform::Texture3D* texture) override { return mInner->SetTexture(texture); }
    // Draw is the one call that can be made to fail; the others go straight to the wrapped
    // renderer. The flag is read again on each draw, and mFail must point at a bool before the
    // first one, as it is dereferenced without a check.
    int32_t Draw(platform::Primitive3D primitive, const platform::Vertex3D* vertices, int count) override
    {
        return *mFail ? platform::kRender3DGeneric : mInner->Draw(primitive, vertices, count);
    }
    int32_t ReadPixels(int x, int y, int w, int h, uint32_t* argb, int pitch) override
    {
        return mInner->ReadPixels(x, y, w, h, argb, pitch);
    }

    std::unique_ptr<platform::Renderer3D> mInner;
    const bool* mFail = nullptr;
};

// Wraps each renderer it creates and points it at its own mFailDraws, so a test can make draws
// fail after the display has already made its device. The backend must therefore outlive those
// renderers; in the fixture it does, since displays are local to the test bodies.
class FailingBackend : public platform::MemoryDisplayBackend {
public:
    std::unique_ptr<platform::Renderer3D> CreateRenderer3D(platform::WindowHandle window) override
    {
        auto renderer = std::make_unique<FailingRenderer3D>(MemoryDisplayBackend::CreateRenderer3D(window));
        renderer->mFail = &mFailDraws;
        return renderer;
    }
    bool mFailDraws = false;
};

class D3DFallbackTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // settings.
        mSettings = std::filesystem::temp_directory_path() / ("mivo-d3d-fallback-" + std::to_string(getpid()));
        platform::SetSettingsRoot(mSettings.string());
        // Room for the test window wherever the window system puts it.
        mBackend.mDesktopWidth = 4096;
        mBackend.mDesktopHeight = 4096;
        platform::SetActiveDisplayBackend(&mBackend);
    }
    void TearDown() override
    {
        // The active backend is a plain pointer to a member of this fixture, so it is withdrawn
        // before the fixture goes away.
        platform::SetActiveDisplayBackend(nullptr);
        platform::SetSettingsRoot("");
        std::filesystem::remove_all(mSettings);
    }

    // Draws through the renderer while 3D is on, through the screen image otherwise.
    void DrawAndPresent(DDInterface& display, const Color& color, bool expectPresented)
    {
        // Covers x from 10 to 39 and y from 20 to 59, so the test below finds (15, 25) inside and
        // (5, 25) outside.
        const Rect rect(10, 20, 30, 40);
        if (display.mIs3D) {
            display.mD3DInterface->FillRectangle(rect, color, DRAWMODE_NORMAL);
        } else {
            Graphics g(display.GetScreenImage());
            g.SetColor(color);
            g.FillRect(rect);
        }
        EXPECT_EQ(display.Redraw(nullptr), expectPresented) << display.mErrorString;
    }

    FailingBackend mBackend;
    std::filesystem::path mSettings;
};

TEST_F(D3DFallbackTest, RendererFailureTurnsThreeDOffAndSoftwareDrawsOn)
{
    auto app = MakeApp([](test::TestApp& a) { a.mRegKey = "Maker\\Fallback"; });
    DDInterface display(app.get());
    // Set before Init, which reads it as the request for 3D; after the failure the flag is off,
    // and the second Init brings the display up in software.
    display.mIs3D = true;
    ASSERT_EQ(display.Init(app->mMainWindow, true), RESULT_OK) << display.mErrorString;

    DrawAndPresent(display, Color(255, 0, 0), true);
    EXPECT_EQ(mBackend.GetPresentedPixel(15, 25), 0xFF0000u);
    EXPECT_EQ(mBackend.GetPresentedPixel(5, 25), 0u);

    // The device already exists; its wrapper sees the change through the pointer.
    mBackend.mFailDraws = true;
    // The failing draw itself reports nothing to the caller. The error is kept until Redraw, which
    // returns false and switches 3D off.
    DrawAndPresent(display, Color(0, 255, 0), false);
    EXPECT_FALSE(display.mIs3D);
    EXPECT_EQ(LastD3DErrorText(), "DrawPrimitive (Rect): DSERR_GENERIC");
    uint32_t type = 0;
    uint8_t text[64] = {};
    // Passed in as the room in the buffer and returned as the number of bytes read. The text
    // compared below is built from that count, so it shows that no terminator is included.
    uint32_t length = sizeof text;
    ASSERT_TRUE(app->ReadRegistryValue("Test3D\\RuntimeError", &type, text, &length));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), length), "DrawPrimitive (Rect): DSERR_GENERIC");

    ASSERT_EQ(display.Init(app->mMainWindow, true), RESULT_OK) << display.mErrorString;
    DrawAndPresent(display, Color(0, 0, 255), true);
    const uint32_t drawn = mBackend.GetPresentedPixel(15, 25);
    // Only blue may be set; its value may be off by one level.
    EXPECT_EQ(drawn & 0xFFFF00, 0u);
    EXPECT_NEAR(int(drawn & 0xFF), 255, 1) << "software fills round through the native format";
}

// With 3D off, matrix draws go to the software rasterizer, whose table nothing but the
// first draw prepares here: a turned sprite must still reach the screen.
TEST_F(D3DFallbackTest, WithThreeDOffATurnedSpriteReachesTheScreen)
{
    auto app = MakeApp([](test::TestApp& a) { a.mRegKey = "Maker\\Turned"; });
    DDInterface display(app.get());
    display.mIs3D = false;
    ASSERT_EQ(display.Init(app->mMainWindow, true), RESULT_OK) << display.mErrorString;

    DDImage sprite(&display);
    // Twenty pixels wide, ten high and opaque red.
    const std::vector<uint32_t> red(20 * 10, 0xFFFF0000);
    sprite.SetPixels(red.data(), 20, 10, true);
    Graphics g(display.GetScreenImage());
    // A black ground makes each pixel the sprite misses read back as 0.
    g.SetColor(Color::Black);
    g.FillRect(0, 0, 200, 200);
    // Stretched, then given a quarter turn: a complex transform, 10 wide and 30 high about
    // (60, 50).
    PlaneTransform turn;
    // The order matters. Scaling first makes the sprite 30 by 10, which the turn makes 10 by 30;
    // turning first would stretch the other side and give 15 by 20.
    turn.Scale(1.5f, 1.0f);
    turn.Rotate(float(M_PI / 2));
    ASSERT_TRUE(turn.IsComplex());
    g.DrawImageTransformed(&sprite, turn, 60.0f, 50.0f);
    ASSERT_TRUE(display.Redraw(nullptr)) << display.mErrorString;

    // The turned sprite spans about x 55 to 65 and y 35 to 65. (60, 37) and (57, 62) lie near its
    // ends, (60, 67) just below it. (70, 50) would be red if the sprite were stretched but not
    // turned, as it would then reach from x 45 to 75.
    EXPECT_EQ(mBackend.GetPresentedPixel(60, 50), 0xFF0000u);
    EXPECT_EQ(mBackend.GetPresentedPixel(60, 37), 0xFF0000u);
    EXPECT_EQ(mBackend.GetPresentedPixel(57, 62), 0xFF0000u);
    EXPECT_EQ(mBackend.GetPresentedPixel(70, 50), 0u) << "turned, not drawn upright";
    EXPECT_EQ(mBackend.GetPresentedPixel(60, 67), 0u);
}

TEST_F(D3DFallbackTest, StartUpTestKeepsItsResultsBelowTheApplicationKey)
{
    // This key ends in a backslash, unlike those of the other tests, and the results must still be
    // found in Test3D below it.
    auto app = MakeApp([](test::TestApp& a) { a.mRegKey = "Maker\\Game\\"; });
    std::unique_ptr<platform::Renderer3D> device = platform::CreateSoftwareRenderer3D();
    D3DTester tester(app.get());
    tester.Run(app->mMainWindow, device.get());
    EXPECT_TRUE(tester.IsFresh());
    EXPECT_EQ(tester.GetFailureReason(), "");
    uint32_t version = 0;
    ASSERT_TRUE(app->ReadRegistryDword("Test3D\\Version", &version));
    EXPECT_EQ(version, 2u);
}

TEST_F(D3DFallbackTest, ReplayedStartUpTestTakesTheRecordedOutcomeAndStartsNoProbe)
{
    auto app = MakeApp([](test::TestApp& a) { a.mRegKey = "Maker\\Game"; });
    // The folder has to exist before the script can be written into it.
    std::filesystem::create_directories(mSettings);
    const std::filesystem::path probe = mSettings / "probe";
    const std::filesystem::path mark = mSettings / "probe.ran";
    // The probe is a shell script that leaves a mark file when it runs and prints a fixed outcome
    // with a warning. The stream is a temporary, so the file is closed at the end of this
    // statement, before anything tries to run it.
    std::ofstream(probe) << "#!/bin/sh\ntouch '" << mark.string()
                         << "'\nprintf 'mivo-3d-test 1\\n0 22 1\\nClip problem detected.'\n";
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    std::unique_ptr<platform::Renderer3D> device = platform::CreateSoftwareRenderer3D();

    // The first run records: it starts the probe and its outcome goes into the demo stream. The
    // second run, on the same application, has to take that outcome from the stream.
    app->mRecording = true;
    D3DTester recorded(app.get());
    recorded.mProbeProgram = probe.string();
    recorded.Run(app->mMainWindow, device.get());
    ASSERT_EQ(recorded.GetWarning(), "Clip problem detected.");
    // remove returns true only if the file was there, so this proves that the recorded run started
    // the probe, and it also clears the mark for the replay.
    ASSERT_TRUE(std::filesystem::remove(mark));

    app->mRecording = false;
    app->mPlaying = true;
    // Recording leaves the buffer at its end; the replay has to read from the start.
    app->GetDemoStream().GetBuffer().Rewind();
    // A new tester, so the warning checked below cannot be left over from the first object.
    D3DTester replayed(app.get());
    replayed.mProbeProgram = probe.string();
    replayed.Run(app->mMainWindow, device.get());
    app->mPlaying = false;
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the replay started the probe";
    EXPECT_EQ(replayed.GetFailureReason(), "");
    EXPECT_EQ(replayed.GetWarning(), "Clip problem detected.");
    EXPECT_TRUE(replayed.IsFresh());
}

} // namespace
} // namespace Mivo
