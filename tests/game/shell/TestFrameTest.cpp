// The test frame through the whole real display path: an SDL window under SDL's dummy
// driver, the SDL display, the draw buffer composed through `Graphics` and presented.
#include "game/shell/TestFrame.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "platform/DisplaySurface.h"
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Each channel read as full or empty: blending may round a full channel down a little.
uint32_t Tone(uint32_t rgb)
{
    uint32_t tone = 0;
    for (int shift : {16, 8, 0})
        tone |= ((rgb >> shift & 0xFF) >= 0x80 ? 0xFFu : 0u) << shift;
    return tone;
}

void PresentAndCheck(bool is3D)
{
    MivoAppBase app;
    app.mWidth = 160;
    app.mHeight = 120;
    platform::WindowDesc desc;
    desc.width = app.mWidth;
    desc.height = app.mHeight;
    const platform::WindowHandle window = platform::ActiveWindowSystem().CreateWindow(desc);
    ASSERT_NE(window, 0u);
    {
        DDInterface display(&app);
        display.mIs3D = is3D;
        ASSERT_EQ(display.Init(window, true), RESULT_OK) << display.mErrorString;
        Graphics g(display.GetScreenImage());
        DrawTestFrame(g, display.mWidth, display.mHeight);
        ASSERT_TRUE(display.Redraw(nullptr));

        auto* screen = dynamic_cast<platform::MemoryDisplayBackend*>(&platform::ActiveDisplayBackend());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->GetPresentedWidth(), 160);
        ASSERT_EQ(screen->GetPresentedHeight(), 120);
        struct Probe {
            int x, y;
            uint32_t tone;
        };
        // Border, margin, the four bands (36 pixels wide from x = 8), margin, border.
        const Probe probes[] = {{0, 0, 0xFFFFFF},   {159, 119, 0xFFFFFF}, {5, 60, 0},         {10, 60, 0xFF0000},
                                {43, 60, 0xFF0000}, {44, 60, 0x00FF00},   {80, 60, 0x0000FF}, {130, 60, 0xFFFFFF},
                                {153, 60, 0},       {60, 6, 0}};
        for (const Probe& p : probes)
            EXPECT_EQ(Tone(screen->GetPresentedPixel(p.x, p.y)), p.tone) << p.x << "," << p.y;
    }
    platform::ActiveWindowSystem().DestroyWindow(window);
}

TEST(TestFrame, PresentedThroughTheSdlDisplay)
{
    PresentAndCheck(false);
}

// With 3D on the frame is drawn by the renderer that shares the window's SDL_Renderer with
// the presentation.
TEST(TestFrame, PresentedThroughTheSdlDisplayWith3D)
{
    PresentAndCheck(true);
}

} // namespace
} // namespace Mivo
