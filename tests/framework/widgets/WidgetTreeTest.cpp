/*
 * Builds small widget trees in memory and checks the rules that the container and the manager
 * keep: sibling order, updates while the child list changes, which widgets a change marks for
 * redraw, and what a detached subtree forgets. Tests that need ticks, mouse input or manager links
 * hang their widgets under a 200 x 150 manager; the ordering tests use a bare Widget as root. The
 * test owns the widgets and the tree refers to them by raw pointer, so a tree is emptied before
 * its widgets go. The last two tests need no tree: they check the colour table, digit counting and
 * digit drawing.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Mivo::test {
namespace {

// Reads the child list in its stored order, back to front, so a result such as 0, 5, 5, 9 shows
// where each insertion landed.
std::vector<int> ZOrders(WidgetContainer& container)
{
    std::vector<int> z;
    for (Widget* w : container.mWidgets)
        z.push_back(w->mZOrder);
    return z;
}

// Compares pointers, not z-orders, because several children share z-order 5. A result of -1 means
// the widget is not a child.
int IndexOf(WidgetContainer& container, Widget* widget)
{
    int i = 0;
    for (Widget* w : container.mWidgets) {
        if (w == widget)
            return i;
        ++i;
    }
    return -1;
}

TEST(WidgetFlags, DefaultsAndModifiers)
{
    // 61 is 1 + 4 + 8 + 16 + 32. The bit of value 2 is not among the defaults, which is why the
    // modifiers below can add it.
    EXPECT_EQ(WIDGETFLAGS_DEFAULT, 61);
    EXPECT_EQ(WIDGETFLAGS_DEFAULT, WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP |
                                       WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS);
    // Adding comes first and removing second: 61 with 2 added is 63, 61 without 16 and 32 is 13,
    // and a bit named in both masks ends up cleared.
    EXPECT_EQ((FlagsModifier{2, 0}.Apply(61)), 63);
    EXPECT_EQ((FlagsModifier{0, 48}.Apply(61)), 13);
    EXPECT_EQ((FlagsModifier{16, 16}.Apply(0)), 0) << "remove wins over add";

    ModalFlags flags;
    flags.mOverFlags = 61;
    flags.mUnderFlags = 13;
    try {
        // The modifier acts on both words at once: 61 + 2 - 1 = 62 and 13 + 2 - 1 = 14.
        ScopedFlagsModifier scope(flags, FlagsModifier{2, 1});
        EXPECT_EQ(flags.mOverFlags, 62);
        EXPECT_EQ(flags.mUnderFlags, 14);
        // The exception skips any ordinary code at the end of the block, so only the scope's
        // destructor can bring back 61 and 13.
        throw std::runtime_error("leaves the node");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(flags.mOverFlags, 61);
    EXPECT_EQ(flags.mUnderFlags, 13);
}

TEST(WidgetTree, ZOrderBandsPlaceEveryInsertion)
{
    // The parent is declared before its children and so destroyed after them. RemoveAllChildren at
    // the end keeps it from listing widgets that are already gone.
    Widget parent;
    auto a = MakeWidget(0, 0, 1, 1, 0);
    auto b = MakeWidget(0, 0, 1, 1, 5);
    auto c = MakeWidget(0, 0, 1, 1, 5);
    auto d = MakeWidget(0, 0, 1, 1, 9);
    // The children arrive as 9, 5, 0, 5, so a sorted list can only come from the z-orders. The two
    // fives keep their order of arrival, b before c.
    for (Widget* w : {d.get(), b.get(), a.get(), c.get()})
        parent.AddWidget(w);
    EXPECT_EQ(ZOrders(parent), (std::vector<int>{0, 5, 5, 9}));

    auto added = MakeWidget(0, 0, 1, 1, 5);
    parent.AddWidget(added.get());
    parent.AddWidget(added.get());
    EXPECT_EQ(parent.mWidgets.size(), 5u) << "adding twice keeps one entry";
    EXPECT_EQ(IndexOf(parent, added.get()), 3) << "after the second 5, before the 9";

    parent.SendToBack(added.get());
    EXPECT_EQ(IndexOf(parent, added.get()), 1) << "before the first 5";
    parent.BringToFront(added.get());
    EXPECT_EQ(IndexOf(parent, added.get()), 3);
    parent.PlaceBehind(added.get(), b.get());
    EXPECT_EQ(IndexOf(parent, added.get()), 1);
    parent.PlaceInFront(added.get(), b.get());
    EXPECT_EQ(IndexOf(parent, added.get()), 2);
    // The list is now 0, 5, 5, added, 9. Moving behind the 9 stops at the end of the fives, and
    // moving in front of the 0 stops at their start, so the list stays sorted by z-order.
    parent.PlaceBehind(added.get(), d.get());
    EXPECT_EQ(IndexOf(parent, added.get()), 3) << "a neighbour of another band keeps it in its own band";
    parent.PlaceInFront(added.get(), a.get());
    EXPECT_EQ(IndexOf(parent, added.get()), 1);

    Widget stranger;
    parent.RemoveWidget(&stranger);
    parent.BringToFront(&stranger);
    EXPECT_EQ(parent.mWidgets.size(), 5u) << "a widget that is not a child changes nothing";
    parent.RemoveAllChildren();
}

// Removes itself (or a named sibling) from its parent during its update.
class RemovingWidget : public Widget {
public:
    RemovingWidget(std::vector<int>& log, int tag) : mLog(log), mTag(tag) {}
    void Update() override
    {
        Widget::Update();
        // Logging comes before the removal, so a widget that removes itself still appears in the
        // pass in which it goes.
        mLog.push_back(mTag);
        if (mRemove != nullptr)
            mParent->RemoveWidget(mRemove);
    }
    // Shared by all the widgets of one case, so the tags show the order across siblings. The
    // vector has to outlive the widgets.
    std::vector<int>& mLog;
    int mTag;
    Widget* mRemove = nullptr;
};

TEST(WidgetTree, RemovalDuringUpdateSkipsNoSibling)
{
    struct Case {
        int remover;
        int removed;
        std::vector<int> firstPass;
        std::vector<int> secondPass;
    };
    // In the second case widget 2 is gone before its turn and does not run even in the first pass,
    // while widget 3 must still get its turn.
    const Case cases[] = {
        {1, 1, {0, 1, 2, 3}, {0, 2, 3}}, // removes itself
        {1, 2, {0, 1, 3}, {0, 1, 3}},    // removes the next sibling
        {3, 3, {0, 1, 2, 3}, {0, 1, 2}}, // the last one removes itself
    };
    for (const Case& c : cases) {
        auto manager = MakeManager();
        std::vector<int> log;
        // The manager holds raw pointers. Growing this vector moves only the owning pointers, so
        // the widgets stay at their addresses.
        std::vector<std::unique_ptr<RemovingWidget>> widgets;
        for (int i = 0; i < 4; ++i) {
            widgets.push_back(std::make_unique<RemovingWidget>(log, i));
            manager->AddWidget(widgets.back().get());
        }
        widgets[size_t(c.remover)]->mRemove = widgets[size_t(c.removed)].get();
        manager->StepFrame();
        EXPECT_EQ(log, c.firstPass) << c.remover << " removes " << c.removed;
        log.clear();
        // The second pass must only show who is still attached, so the remover does nothing more.
        widgets[size_t(c.remover)]->mRemove = nullptr;
        manager->StepFrame();
        EXPECT_EQ(log, c.secondPass);
        manager->RemoveAllChildren();
    }
}

TEST(WidgetTree, UpdateRunsOncePerTickAndStopsWithoutUpdateFlag)
{
    auto manager = MakeManager();
    auto outer = MakeWidget(0, 0, 10, 10);
    auto inner = MakeWidget(0, 0, 5, 5);
    outer->AddWidget(inner.get());
    manager->AddWidget(outer.get());
    manager->StepFrame();
    manager->StepFrame();
    EXPECT_EQ(inner->mUpdateCount, 2);
    // The first mask adds and the second removes, so this takes the update flag from outer.
    // Inner's own modifier is untouched, yet its count stops at 2 as well.
    outer->mWidgetFlagsMod = {0, WIDGETFLAGS_UPDATE};
    manager->StepFrame();
    EXPECT_EQ(outer->mUpdateCount, 2);
    EXPECT_EQ(inner->mUpdateCount, 2) << "the modifier applies to the whole subtree";
    manager->RemoveAllChildren();
}

// Writes the flags directly, without going through Invalidate, so whatever is dirty afterwards
// comes from the one call under test.
void ClearDirty(WidgetManager& manager, std::initializer_list<Widget*> widgets)
{
    manager.mDirty = false;
    for (Widget* w : widgets)
        w->mDirty = false;
}

TEST(WidgetTree, InvalidationFindsOverlappingTopLevelWidgets)
{
    auto manager = MakeManager();
    // The target spans 20 to 50 on both axes and above spans 40 to 70, so they share a 10 x 10
    // corner. Middle spans 10 to 110 and contains the whole target, which makes it a cover.
    auto back = MakeWidget(0, 0, 200, 150);       // opaque, covers everything
    auto middle = MakeWidget(10, 10, 100, 100);   // opaque, covers the target
    auto target = MakeWidget(20, 20, 30, 30);
    auto above = MakeWidget(40, 40, 30, 30);      // overlaps the target
    auto farAway = MakeWidget(150, 100, 20, 20);  // overlaps nothing
    for (Widget* w : {back.get(), middle.get(), target.get(), above.get(), farAway.get()})
        manager->AddWidget(w);
    auto all = {back.get(), middle.get(), target.get(), above.get(), farAway.get()};

    ClearDirty(*manager, all);
    target->SetVisible(false);
    EXPECT_TRUE(middle->mDirty) << "the opaque cover below is redrawn";
    EXPECT_FALSE(back->mDirty) << "nothing below the cover is";
    EXPECT_TRUE(above->mDirty);
    EXPECT_FALSE(farAway->mDirty);
    EXPECT_TRUE(manager->mDirty);

    ClearDirty(*manager, all);
    target->SetVisible(true);
    EXPECT_TRUE(target->mDirty);
    EXPECT_TRUE(above->mDirty);
    EXPECT_FALSE(middle->mDirty) << "showing redraws only itself and what lies above";

    ClearDirty(*manager, all);
    // This setting stays on for the following steps, so middle no longer hides back from the
    // search there either.
    middle->mHasTransparencies = true;
    target->InvalidateDeep();
    EXPECT_TRUE(middle->mDirty);
    EXPECT_TRUE(back->mDirty) << "a cover with transparencies does not stop the search";

    ClearDirty(*manager, all);
    target->mHasAlpha = true;
    // Plain Invalidate is enough here: with alpha set, the target cannot be redrawn without what
    // shows through it.
    target->Invalidate();
    EXPECT_TRUE(back->mDirty) << "a widget with alpha redraws what lies below";

    ClearDirty(*manager, all);
    target->Resize(20, 20, 30, 30);
    // All five have z-order 0, so this moves the target to the end of the list, in front of above.
    manager->BringToFront(target.get());
    for (Widget* w : all)
        EXPECT_FALSE(w->mDirty) << "same rectangle and reordering leave dirty flags alone";
    manager->RemoveAllChildren();
}

TEST(WidgetTree, InvalidatingAChildMarksItsTopLevelAncestor)
{
    auto manager = MakeManager();
    auto top = MakeWidget(0, 0, 50, 50);
    auto child = MakeWidget(5, 5, 10, 10);
    top->AddWidget(child.get());
    manager->AddWidget(top.get());
    ClearDirty(*manager, {top.get(), child.get()});
    // The mark climbs through the parent to the manager, so a change deep in the tree still leads
    // to a redraw.
    child->Invalidate();
    EXPECT_TRUE(child->mDirty);
    EXPECT_TRUE(top->mDirty);
    EXPECT_TRUE(manager->mDirty);
    manager->RemoveAllChildren();
}

TEST(WidgetTree, IsBehindFollowsDrawingOrder)
{
    Widget root;
    auto screen = MakeWidget(0, 0, 10, 10);
    auto dialog = MakeWidget(0, 0, 10, 10);
    auto inside = MakeWidget(0, 0, 10, 10);
    root.AddWidget(screen.get());
    root.AddWidget(dialog.get());
    dialog->AddWidget(inside.get());
    EXPECT_TRUE(root.IsBehind(screen.get(), dialog.get()));
    EXPECT_FALSE(root.IsBehind(dialog.get(), screen.get()));
    // Inside is drawn with the dialog that contains it, after the dialog itself, so it counts as
    // part of it.
    EXPECT_FALSE(root.IsBehind(inside.get(), dialog.get())) << "a widget inside a dialog is not behind it";
    Widget stranger;
    EXPECT_FALSE(root.IsBehind(&stranger, dialog.get()));
    dialog->RemoveAllChildren();
    root.RemoveAllChildren();
}

TEST(WidgetTree, DetachingForgetsEveryManagerLink)
{
    auto manager = MakeManager();
    auto dialog = MakeWidget(0, 0, 100, 100);
    auto field = MakeWidget(10, 10, 20, 20);
    // Set before the press, since the mouse down below is what gives the field the focus.
    field->mWantsFocus = true;
    dialog->AddWidget(field.get());
    manager->AddWidget(dialog.get());
    EXPECT_EQ(field->mWidgetManager, manager.get());
    manager->MouseMove(15, 15);
    // No mouse up follows, so the dialog is detached while the field is pressed, focused and under
    // the pointer, with all three links live.
    manager->MouseDown(15, 15, 1);
    ASSERT_EQ(manager->mFocusWidget, field.get());
    ASSERT_EQ(manager->mOverWidget, field.get());

    // Only the dialog is removed, but the links point at its child, so the manager has to clear
    // them for the whole subtree.
    manager->RemoveWidget(dialog.get());
    EXPECT_EQ(manager->mFocusWidget, nullptr);
    EXPECT_EQ(manager->mOverWidget, nullptr);
    EXPECT_EQ(manager->mLastDownWidget, nullptr);
    EXPECT_FALSE(field->mHasFocus);
    EXPECT_FALSE(field->mIsDown);
    EXPECT_EQ(field->mWidgetManager, nullptr);
    EXPECT_EQ(dialog->mParent, nullptr);
    EXPECT_EQ(field->mParent, dialog.get()) << "the subtree stays together";

    manager->AddWidget(dialog.get());
    EXPECT_EQ(field->mWidgetManager, manager.get()) << "adding again attaches the whole subtree";
    dialog->RemoveAllChildren();
    manager->RemoveAllChildren();
}

TEST(Widget, ColourTableAndDigits)
{
    Widget w;
    const int six[][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    w.SetColors(six, 6);
    EXPECT_EQ(w.GetColor(1), Color(4, 5, 6, 255));
    EXPECT_EQ(w.GetColor(7), Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(7, Color(9, 9, 9)), Color(9, 9, 9));
    // The table has six entries, so writing index 8 grows it to nine and fills the gap at 6 and 7
    // with opaque black.
    w.SetColor(8, Color(10, 20, 30));
    ASSERT_EQ(w.mColors.size(), 9u);
    EXPECT_EQ(w.mColors[6], Color(0, 0, 0, 255));
    EXPECT_EQ(w.mColors[7], Color(0, 0, 0, 255));
    EXPECT_EQ(w.mColors[8], Color(10, 20, 30));

    // Zero still takes one digit, and the sign of -5 is not counted. The largest int has ten
    // digits, and the next power of ten, 10^10, no longer fits in an int.
    const std::pair<int, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {-5, 1}, {99999, 5}, {2147483647, 10}};
    for (auto [n, count] : digits)
        EXPECT_EQ(w.CountDigits(n), count) << n;
}

TEST(Widget, DigitStripDrawsOneCellPerDigit)
{
    // Ten 2-pixel cells; digit d is the grey level 10 * d + 5.
    MemoryImage strip;
    // The integer division x / 2 gives the digit, and the factor 0x010101 copies its grey into all
    // three channels: digit 9 is 95, or 0x5F.
    std::vector<uint32_t> words(20 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x)
            words[size_t(y * 20 + x)] = 0xFF000000u | uint32_t(x / 2 * 10 + 5) * 0x010101u;
    strip.SetPixels(words.data(), 20, 3, true);
    auto canvas = SolidImage(12, 3, 0xFFFFFFFF);
    Graphics g(canvas.get());
    Widget w;
    w.DrawDigitStripNumber(&g, 0, 0, 0, &strip, 1);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFF050505u);
    EXPECT_EQ(PixelAt(*canvas, 2, 0), 0xFFFFFFFFu) << "0 draws one cell";
    // Cells are 2 wide with a gap of 1, so the digits start at x = 0, 3 and 6. Their greys are 95,
    // 5 and 75, or 0x5F, 0x05 and 0x4B, and x = 2 falls in the first gap.
    w.DrawDigitStripNumber(&g, 907, 0, 0, &strip, 1);
    EXPECT_EQ(PixelAt(*canvas, 0, 1), 0xFF5F5F5Fu);
    EXPECT_EQ(PixelAt(*canvas, 2, 1), 0xFFFFFFFFu) << "the gap stays untouched";
    EXPECT_EQ(PixelAt(*canvas, 3, 1), 0xFF050505u);
    EXPECT_EQ(PixelAt(*canvas, 7, 2), 0xFF4B4B4Bu);
}

} // namespace
} // namespace Mivo::test
