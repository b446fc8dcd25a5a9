// A frame drawn headless from the content alone: a sample line of each of the seven image
// fonts, a framework dialog on IMAGE_DIALOG_BOX with its buttons on IMAGE_DIALOG_BUTTON, and
// both halves of IMAGE_CHECKBOX. MIVO_UPDATE_GOLDEN=1 rewrites the stored picture.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/GoldenImage.h"
#include "tests/tools/contentgen/ContentSupport.h"

#include <gtest/gtest.h>


namespace Mivo::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 420;

// The left half of the frame: the font samples on the menu's wallpaper colour, and the two
// check-box states.
class Samples : public Widget {
public:
    struct Line {
        std::wstring text;
        Font* font;
        Color color;
    };
    std::vector<Line> mLines;
    Image* mCheckbox = nullptr;

    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0xFF, 0xF3, 0xDC));
        g->FillRect(0, 0, mWidth, mHeight);
        // A darker band behind the outlined fonts, as over the board.
        g->SetColor(Color(0x9A, 0x5B, 0x33));
        g->FillRect(0, 122, 340, 136);
        int y = 36;
        for (const Line& line : mLines) {
            g->SetFont(line.font);
            g->SetColor(line.color);
            g->DrawString(line.text, 16, y);
            y += line.font->GetHeight() + 14;
        }
        int half = mCheckbox->GetWidth() / 2;
        g->DrawImage(mCheckbox, 16, y, Rect(0, 0, half, mCheckbox->GetHeight()));
        g->DrawImage(mCheckbox, 64, y, Rect(half, 0, half, mCheckbox->GetHeight()));
    }
};

TEST(ContentFrame, FontsDialogAndCheckBoxMatchTheStoredFrame)
{
    MountMainPak();
    ResourceHost host;
    ResourceManager manager(nullptr, &host);
    ASSERT_TRUE(manager.LoadManifest("properties\\resources.xml"));
    ASSERT_TRUE(manager.LoadGroup("Init") && manager.LoadGroup("Game")) << manager.GetFailureText();
    ImageFont fallback(static_cast<FontHost*>(nullptr), "fonts\\_DefaultBold12");
    ASSERT_TRUE(fallback.GetFontData()->IsLoaded());

    Samples samples;
    // Outlined fonts are meant for light text over the board; the others for dark text.
    const Color brown(0x5B, 0x34, 0x24), butter(0xFF, 0xE8, 0x9A);
    samples.mLines = {{L"Default: Caf\xE9 cr\xE8me 1,234", manager.RequireFont("FONT_DEFAULT"), brown},
                      {L"Small: \xAB Bon app\xE9tit \xBB", manager.RequireFont("FONT_DEFAULT_SMALL"), brown},
                      {L"Big: Orvelle", manager.RequireFont("FONT_DEFAULT_BIG"), brown},
                      {L"Numbers 0123456789", manager.RequireFont("FONT_NUMBERS"), butter},
                      {L"Scores +250", manager.RequireFont("FONT_SCORES"), butter},
                      {L"Done 12,500", manager.RequireFont("FONT_SCORES_DONE"), Color(255, 255, 255)},
                      {L"Fallback: \xC0 la carte \xBD", &fallback, brown}};
    samples.mCheckbox = manager.RequireImage("IMAGE_CHECKBOX").GetImage();
    samples.Resize(0, 0, kWidth, kHeight);

    Font* font = manager.RequireFont("FONT_DEFAULT");
    Dialog dialog(manager.RequireImage("IMAGE_DIALOG_BOX").GetImage(),
                  manager.RequireImage("IMAGE_DIALOG_BUTTON").GetImage(), 1, false, L"Today's menu",
                  L"Soup of the day, fresh bread and a slice of cherry pie.", L"", 2);
    dialog.mDialogListener = nullptr;
    dialog.SetTitleFont(manager.RequireFont("FONT_DEFAULT_BIG"));
    dialog.SetBodyFont(font);
    dialog.SetButtonsFont(font);
    dialog.SetColor(0, Color(0, 0, 0));
    dialog.SetColor(1, Color(0, 0, 0));
    dialog.mSpaceAfterHeader = 30;
    dialog.Resize(350, 70, 270, 250);

    auto screen = std::make_unique<MemoryImage>();
    screen->CreateBlank(kWidth, kHeight);
    WidgetManager widgets(nullptr);
    widgets.Resize(Rect(0, 0, kWidth, kHeight), Rect(0, 0, kWidth, kHeight));
    widgets.mScreenImage = screen.get();
    widgets.AddWidget(&samples);
    widgets.AddWidget(&dialog);
    EXPECT_TRUE(widgets.DrawAllLayers());
    ExpectMatchesGolden(*screen, std::string(MIVO_TEST_DATA_DIR) + "/content/frame.png");
    widgets.RemoveAllChildren();
}

} // namespace
} // namespace Mivo::test
