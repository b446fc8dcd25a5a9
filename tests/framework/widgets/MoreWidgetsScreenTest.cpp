// A small screen of the scroll bar, the list, the edit field and a flat dialog, driven with
// scripted input through the manager; the drawn frame is compared with a stored picture.
// MIVO_UPDATE_GOLDEN=1 rewrites the picture.

#include "framework/graphics/Graphics.h"
#include "framework/images/ImageLib.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "tests/framework/widgets/MoreWidgetsTestSupport.h"
#include "tests/framework/widgets/WidgetTestSupport.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Mivo::test {
namespace {

class Backdrop : public Widget {
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(32, 48, 64));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

TEST(MoreWidgetsScreen, ScriptedInputDrawsTheStoredFrame)
{
    auto manager = MakeManager();
    auto screenImage = SolidImage(200, 150, 0xFF000000);
    manager->mScreenImage = screenImage.get();
    std::unique_ptr<Font> font = FixtureFont();
    ListRecorder listListener;
    EditRecorder editListener;
    ScrollRecorder barListener;

    Backdrop backdrop;
    backdrop.Resize(0, 0, 200, 150);
    ListWidget list(1, font.get(), &listListener);
    ScrollbarWidget listBar(2, &list);
    list.mScrollbar = &listBar;
    list.Resize(8, 8, 80, 60);
    listBar.LayoutScrollbar(88, 8, 12, 60);
    for (const wchar_t* line : {L"Ann", L"Bob", L"Cid", L"Dee", L"Eve", L"Fay", L"Gus"})
        list.AddLine(line, false);
    list.SelectLine(2);
    ScrollbarWidget wide(3, &barListener);
    wide.SetHorizontal(true);
    wide.LayoutScrollbar(8, 74, 92, 12);
    wide.SetMaxValue(10);
    wide.SetPageSize(3);
    EditWidget edit(4, &editListener);
    edit.SetFont(font.get());
    edit.Resize(8, 94, 92, 18);
    Dialog dialog(nullptr, nullptr, 5, false, L"Hi", L"Go?", L"", 2);
    dialog.mDialogListener = nullptr;
    dialog.SetTitleFont(font.get());
    dialog.SetBodyFont(font.get());
    dialog.SetButtonsFont(font.get());
    dialog.mBackgroundInsets = {16, 16, 16, 16};
    dialog.Resize(104, 20, 94, 120);
    for (Widget* w : std::initializer_list<Widget*>{&backdrop, &list, &listBar, &wide, &edit, &dialog})
        manager->AddWidget(w);

    // Hover a line, scroll the list one step with its arrow, hold the wide bar's track after
    // the thumb, and type into the field with the last two characters selected.
    manager->MouseMove(94, 64);
    manager->MouseDown(94, 64, 1);
    manager->MouseUp(94, 64, 1);
    manager->MouseMove(40, 30);
    manager->MouseMove(80, 80);
    manager->MouseDown(80, 80, 1);
    manager->StepFrame();
    manager->SetFocus(&edit);
    for (wchar_t c : std::wstring(L"abcd"))
        manager->KeyChar(c);
    manager->mKeyDown[16] = 1;
    manager->KeyDown(37);
    manager->KeyDown(37);
    manager->mKeyDown[16] = 0;
    EXPECT_TRUE(manager->DrawAllLayers());
    EXPECT_EQ(list.mPosition, 1);
    EXPECT_EQ(edit.mString, L"abcd");

    ExpectMatchesGolden(*screenImage, std::string(MIVO_TEST_DATA_DIR) + "/widgets/more_widgets.png");
    manager->MouseUp(80, 80, 1);
    manager->RemoveAllChildren();
}

} // namespace
} // namespace Mivo::test
