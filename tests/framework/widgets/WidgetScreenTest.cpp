// A small screen of the basic widgets driven with scripted input through the manager; the
// drawn frame is compared with a stored picture. MIVO_UPDATE_GOLDEN=1 rewrites the picture.

#include "framework/graphics/Graphics.h"
#include "framework/images/ImageLib.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/Slider.h"
#include "tests/framework/widgets/WidgetTestSupport.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Mivo::test {
namespace {

// A plain backdrop that fills its rectangle.
class Backdrop : public Widget {
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(32, 48, 64));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

// A 12 x 12 nine-part frame: a light border round a dark centre, with a corner accent.
std::unique_ptr<MemoryImage> FramePicture()
{
    auto frame = SolidImage(12, 12, 0xFFB0C0D0);
    uint32_t* bits = frame->GetPixels();
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            bits[y * 12 + x] = 0xFF305070;
    bits[0] = bits[11] = bits[11 * 12] = bits[11 * 12 + 11] = 0xFFFFFFFF;
    frame->MarkPixelsChanged();
    return frame;
}

// A track of three 6 x 4 cells: darker caps round a middle.
std::unique_ptr<MemoryImage> TrackPicture()
{
    auto track = SolidImage(18, 4, 0xFF707070);
    uint32_t* bits = track->GetPixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 6; x < 12; ++x)
            bits[y * 18 + x] = 0xFFA0A0A0;
    track->MarkPixelsChanged();
    return track;
}

TEST(WidgetScreen, ScriptedInputDrawsTheStoredFrame)
{
    auto manager = MakeManager();
    auto screenImage = SolidImage(200, 150, 0xFF000000);
    manager->mScreenImage = screenImage.get();
    RecordingListener listener;

    Backdrop backdrop;
    backdrop.Resize(0, 0, 200, 150);
    ButtonWidget plain(1, &listener);
    plain.mLabel = L"Play";
    plain.Resize(10, 10, 80, 24);
    ButtonWidget pressed(2, &listener);
    pressed.mLabel = L"Hold";
    pressed.Resize(100, 10, 80, 24);
    auto frame = FramePicture();
    DialogButton ok(frame.get(), 3, &listener);
    ok.mLabel = L"OK";
    ok.Resize(10, 44, 80, 28);
    HyperlinkWidget link(4, &listener);
    link.mLabel = L"More";
    link.mColor = Color(120, 200, 255);
    link.mOverColor = Color(255, 230, 120);
    link.Resize(100, 44, 80, 28);
    Checkbox box(nullptr, nullptr, 5, &listener);
    box.Resize(10, 84, 16, 16);
    auto track = TrackPicture();
    auto thumb = SolidImage(8, 12, 0xFFE0E0E0);
    Slider slider(track.get(), thumb.get(), 6, &listener);
    slider.Resize(40, 86, 140, 12);
    std::unique_ptr<Font> font = FixtureFont();
    for (ButtonWidget* b : std::initializer_list<ButtonWidget*>{&plain, &pressed, &ok, &link})
        b->SetFont(font.get());
    for (Widget* w : std::initializer_list<Widget*>{&backdrop, &plain, &pressed, &ok, &link, &box, &slider})
        manager->AddWidget(w);

    // Tick the box, press the slider's track at three quarters, hover the link, and hold
    // the second button down.
    manager->MouseMove(18, 92);
    manager->MouseDown(18, 92, 1);
    manager->MouseUp(18, 92, 1);
    manager->MouseDown(40 + 105, 92, 1);
    manager->MouseUp(40 + 105, 92, 1);
    manager->MouseMove(140, 58);
    manager->StepFrame();
    manager->MouseMove(140, 20);
    manager->MouseDown(140, 20, 1);
    manager->StepFrame();
    EXPECT_TRUE(manager->DrawAllLayers());
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"toggled 5 1", "moved 6 0.750000", "hover 4",
                                                         "hoverend 4", "hover 2", "pressed 2 1", "held 2"}));

    ExpectMatchesGolden(*screenImage, std::string(MIVO_TEST_DATA_DIR) + "/widgets/screen.png");
    manager->MouseUp(140, 20, 1);
    manager->RemoveAllChildren();
}

} // namespace
} // namespace Mivo::test
