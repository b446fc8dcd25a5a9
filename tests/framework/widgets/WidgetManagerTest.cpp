/*
 * Scripted mouse, key and focus calls are sent to a widget manager, and the tests compare what the
 * widgets beneath it receive. Probe widgets write to one shared log, so the order of calls between
 * different widgets is checked as well as their content. The tests cover press holding and clicks,
 * hit testing, modal layers, focus and Tab, coordinate mapping, overlay drawing, the popup and the
 * wheel. The manager holds plain pointers to widgets the tests own, so a widget must leave the
 * tree before it is destroyed: the fixture empties the tree for its probes, and tests remove their
 * local widgets themselves.
 */
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Mivo::test {
namespace {

// Records what the manager delivers.
class ProbeWidget : public Widget {
public:
    // The log is kept by reference, so it must outlive the probe. Sharing it among probes is what
    // makes the order of events between widgets visible.
    explicit ProbeWidget(std::vector<std::string>& log, const std::string& name) : mLog(log), mName(name) {}
    void MouseEnter() override { mLog.push_back(mName + " enter"); }
    void MouseLeave() override { mLog.push_back(mName + " leave"); }
    void MouseDown(int x, int y, int clickCount) override
    {
        mLog.push_back(mName + " down " + std::to_string(x) + "," + std::to_string(y) + " " +
                       std::to_string(clickCount));
    }
    void MouseUp(int, int, int clickCount) override { mLog.push_back(mName + " up " + std::to_string(clickCount)); }
    void MouseDrag(int x, int y) override
    {
        mLog.push_back(mName + " drag " + std::to_string(x) + "," + std::to_string(y));
    }
    void KeyDown(int key) override { mLog.push_back(mName + " keydown " + std::to_string(key)); }
    void KeyUp(int key) override { mLog.push_back(mName + " keyup " + std::to_string(key)); }
    void KeyChar(wchar_t c) override { mLog.push_back(mName + " char " + std::to_string(int(c))); }
    void GotFocus() override
    {
        // The base class runs first, so the widget's own focus handling still takes place and the
        // probe merely adds a log line.
        Widget::GotFocus();
        mLog.push_back(mName + " focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        mLog.push_back(mName + " unfocus");
    }
    void DrawOverlay(Graphics*, int priority) override
    {
        mLog.push_back(mName + " overlay " + std::to_string(priority));
    }
    void Draw(Graphics*) override
    {
        mLog.push_back(mName + " draw");
        // Each queued priority comes back later as a DrawOverlay call with the same number, at the
        // point in the frame where that priority is due.
        for (int priority : mQueue)
            QueueOverlay(priority);
    }

    std::vector<std::string>& mLog;
    std::string mName;
    std::vector<int> mQueue;
};

class WidgetManagerTest : public ::testing::Test {
protected:
    // A probe in the manager's tree; the fixture keeps it alive until the tree is emptied.
    ProbeWidget* Add(const std::string& name, int x, int y, int w, int h)
    {
        // Probes live on the heap, so the returned pointers stay valid while the vector grows.
        mProbes.push_back(std::make_unique<ProbeWidget>(mLog, name));
        mProbes.back()->Resize(x, y, w, h);
        mManager->AddWidget(mProbes.back().get());
        return mProbes.back().get();
    }
    // Runs while the probes and the log still exist. The members are destroyed in reverse order,
    // probes first and manager last, so without this the manager would be left with pointers to
    // dead widgets.
    void TearDown() override { mManager->RemoveAllChildren(); }

    std::unique_ptr<WidgetManager> mManager = MakeManager();
    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<ProbeWidget>> mProbes;
};

TEST_F(WidgetManagerTest, PressMoveOffReleaseGivesNoClick)
{
    RecordingListener listener;
    ButtonWidget button(7, &listener);
    button.Resize(10, 10, 40, 20);
    mManager->AddWidget(&button);

    mManager->MouseMove(20, 15);
    mManager->MouseDown(20, 15, 1);
    EXPECT_TRUE(button.IsPressedDown());
    // The button is still held while the pointer is outside. It keeps its press, shown by the
    // pressed look coming back on return, but a release out here must not count as a click.
    mManager->MouseMove(100, 100);
    EXPECT_FALSE(button.mIsOver);
    EXPECT_FALSE(button.IsPressedDown()) << "the pressed look ends as the pointer leaves";
    mManager->MouseMove(21, 15);
    EXPECT_TRUE(button.IsPressedDown()) << "and returns while still held";
    mManager->MouseMove(100, 100);
    mManager->MouseUp(100, 100, 1);
    // Leaving and returning with the button held gives hover reports as usual, but no second
    // "pressed" and no "clicked".
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"hover 7", "pressed 7 1", "hoverend 7", "hover 7",
                                                         "hoverend 7"}));
    EXPECT_FALSE(button.mIsDown);
    EXPECT_EQ(mManager->mLastDownWidget, nullptr);

    listener.mCalls.clear();
    mManager->MouseMove(20, 15);
    mManager->MouseDown(20, 15, 1);
    mManager->MouseUp(20, 15, 1);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"hover 7", "pressed 7 1", "clicked 7"}));

    listener.mCalls.clear();
    mManager->MouseDown(20, 15, 1);
    // Losing the window focus lets go of the held button, so the release that follows finds
    // nothing to click.
    mManager->LostFocus();
    mManager->MouseUp(20, 15, 1);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"pressed 7 1"})) << "no click without the window focus";

    listener.mCalls.clear();
    // No GotFocus call is made here: the press alone marks the manager as focused again.
    mManager->MouseDown(20, 15, 1);
    mManager->MouseUp(20, 15, 1);
    EXPECT_TRUE(mManager->mHasFocus) << "a press comes only to an active window";
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"pressed 7 1", "clicked 7"}));
    // The button is a local and dies before TearDown runs, so it has to leave the tree here.
    mManager->RemoveWidget(&button);
}

// Takes its button out of the tree from inside a listener call, as a closing dialog does.
class RemovingListener : public RecordingListener {
public:
    void OnButtonPressed(int id, int clickCount) override
    {
        // The call is recorded before the removal, because the removal itself reports "hoverend"
        // and the order is compared.
        RecordingListener::OnButtonPressed(id, clickCount);
        if (mRemoveOnPress)
            mButton->mParent->RemoveWidget(mButton);
    }
    void OnButtonClicked(int id) override
    {
        RecordingListener::OnButtonClicked(id);
        // After a removal on the press no click follows, so the button is not taken out a second
        // time.
        mButton->mParent->RemoveWidget(mButton);
    }
    ButtonWidget* mButton = nullptr;
    bool mRemoveOnPress = false;
};

TEST_F(WidgetManagerTest, ListenerMayRemoveTheButtonItHears)
{
    for (bool onPress : {false, true}) {
        RemovingListener listener;
        ButtonWidget button(9, &listener);
        button.Resize(10, 10, 40, 20);
        listener.mButton = &button;
        listener.mRemoveOnPress = onPress;
        mManager->AddWidget(&button);
        mManager->MouseMove(20, 15);
        mManager->MouseDown(20, 15, 1);
        mManager->MouseUp(20, 15, 1);
        EXPECT_FALSE(mManager->ContainsChild(&button));
        // The button is destroyed at the end of this round, so none of the manager's pointers may
        // still refer to it. The held-button mask must be empty as well, or the next round would
        // start with a press pending.
        EXPECT_EQ(mManager->mOverWidget, nullptr);
        EXPECT_EQ(mManager->mLastDownWidget, nullptr);
        EXPECT_EQ(mManager->mDownButtons, 0);
        // Removed on the press, the button is released by the removal itself: no click.
        std::vector<std::string> expected = onPress
                                                ? std::vector<std::string>{"hover 9", "pressed 9 1", "hoverend 9"}
                                                : std::vector<std::string>{"hover 9", "pressed 9 1", "clicked 9",
                                                                           "hoverend 9"};
        EXPECT_EQ(listener.mCalls, expected) << "removed on " << (onPress ? "press" : "click");
    }
}

// A modal window whose Ok lies over a button of the screen beneath; the window goes the ways
// the game's windows go, and the pointer stays where it was: the next click there reaches
// the button beneath without a move first.
class ClosingWindowListener : public RecordingListener {
public:
    void OnButtonClicked(int id) override
    {
        RecordingListener::OnButtonClicked(id);
        // The window closes here in just one of the four ways; in the others the test calls mClose
        // itself, outside any listener call.
        if (mCloseOnClick)
            mClose();
    }
    std::function<void()> mClose;
    bool mCloseOnClick = false;
};

TEST_F(WidgetManagerTest, AClickUnderTheUnmovedPointerReachesTheButtonBeneathAClosedWindow)
{
    enum class Way { OkClicked, Key, FlownOutAfterOk, OpenedOverARestingPointer };
    const std::pair<Way, const char*> ways[] = {
        {Way::OkClicked, "its Ok clicked"},
        {Way::Key, "a key, the pointer over its Ok"},
        {Way::FlownOutAfterOk, "flown out of the screen after its Ok"},
        {Way::OpenedOverARestingPointer, "a key, opened over the pointer resting on the button"},
    };
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        RecordingListener beneathListener;
        ButtonWidget beneath(1, &beneathListener);
        // The same rectangle as Ok has inside the window, which sits at 0,0, so the point 30,30
        // lies on both buttons.
        beneath.Resize(20, 20, 40, 20);
        mManager->AddWidget(&beneath);
        if (way == Way::OpenedOverARestingPointer)
            mManager->MouseMove(30, 30);

        ClosingWindowListener okListener;
        Widget window;
        window.Resize(0, 0, 100, 100);
        // Places the window above the button beneath, so that the pointer hits Ok first.
        window.mZOrder = 1;
        ButtonWidget ok(2, &okListener);
        ok.Resize(20, 20, 40, 20);
        window.AddWidget(&ok);
        mManager->AddWidget(&window);
        mManager->PushModalLayer(&window);
        // The window leaves the tree before its modal layer is popped, so the pop must cope with a
        // layer whose widget is already gone.
        okListener.mClose = [&] {
            mManager->RemoveWidget(&window);
            mManager->PopModalLayer(&window);
        };
        okListener.mCloseOnClick = way == Way::OkClicked;

        // In the resting case the pointer was placed before the window existed, and no move
        // follows its opening.
        if (way != Way::OpenedOverARestingPointer)
            mManager->MouseMove(30, 30);
        if (way == Way::OkClicked || way == Way::FlownOutAfterOk) {
            mManager->MouseDown(30, 30, 1);
            mManager->MouseUp(30, 30, 1);
            ASSERT_NE(std::find(okListener.mCalls.begin(), okListener.mCalls.end(), "clicked 2"), okListener.mCalls.end());
        }
        // Moves the window from 0 to -100 in steps of 20. It is 100 high, so it ends wholly above
        // the screen, and Ok has slid away from under a pointer that never moved.
        if (way == Way::FlownOutAfterOk)
            for (int y = 0; y > -120; y -= 20)
                window.Move(0, y);
        // The Ok click has already closed the window through the listener; calling mClose again
        // would remove it twice.
        if (way != Way::OkClicked)
            okListener.mClose();
        ASSERT_FALSE(mManager->ContainsChild(&window));

        beneathListener.mCalls.clear();
        // There is deliberately no MouseMove before this press: the manager has to find the widget
        // under the pointer anew instead of relying on what the last move found.
        mManager->MouseDown(30, 30, 1);
        mManager->MouseUp(30, 30, 1);
        // The click is searched for and the list not compared as a whole, since the hover calls
        // around it are not what this test is about.
        EXPECT_NE(std::find(beneathListener.mCalls.begin(), beneathListener.mCalls.end(), "clicked 1"),
                  beneathListener.mCalls.end());
        mManager->RemoveWidget(&beneath);
        // Takes the pointer out of the window so that the next way starts without a widget under
        // it.
        mManager->MouseLeftWindow(-1, -1);
    }
}

TEST_F(WidgetManagerTest, HolderKeepsTheMouseUntilEveryButtonIsUp)
{
    auto a = Add("a", 0, 0, 50, 50);
    Add("b", 60, 0, 50, 50);
    mManager->MouseMove(10, 10);
    mManager->MouseDown(10, 10, 1);
    // The first pressed widget holds the mouse, so this move reaches it as a drag, in its own
    // coordinates even though 70 lies beyond its width of 50.
    mManager->MouseMove(70, 10);
    mManager->MouseDown(70, 10, -1);
    // Each mouse button has its own bit: the press with 1 sets 1, the press with -1 sets 2,
    // together 3. The holder is let go when the mask is back to 0.
    EXPECT_EQ(mManager->mDownButtons, 3);
    mManager->MouseUp(70, 10, 1);
    EXPECT_EQ(mManager->mLastDownWidget, a);
    mManager->MouseUp(70, 10, -1);
    EXPECT_EQ(mManager->mLastDownWidget, nullptr);
    // The second press still enters the widget under the pointer, but goes to the holder.
    EXPECT_EQ(mLog, (std::vector<std::string>{"a enter", "a down 10,10 1", "a drag 70,10", "a leave", "b enter",
                                              "a down 70,10 -1", "a up 1", "a up -1"}));
}

TEST_F(WidgetManagerTest, FocusFollowsPressesOnlyToWidgetsThatWantIt)
{
    auto field = Add("field", 0, 0, 50, 50);
    field->mWantsFocus = true;
    Add("label", 60, 0, 50, 50);
    mManager->MouseDown(10, 10, 1);
    mManager->MouseUp(10, 10, 1);
    // The label does not want the focus, and pressing it does not take the focus away from the
    // field either.
    mManager->MouseDown(70, 10, 1);
    mManager->MouseUp(70, 10, 1);
    EXPECT_EQ(mManager->mFocusWidget, field);
}

TEST_F(WidgetManagerTest, DisabledWidgetOnTopBlocksTheOneBelow)
{
    Add("below", 0, 0, 50, 50);
    auto top = Add("top", 0, 0, 50, 50);
    top->SetDisabled(true);
    mManager->MouseMove(10, 10);
    mManager->MouseDown(10, 10, 1);
    EXPECT_TRUE(mLog.empty());
    // The search ends at the disabled widget and yields null, so a click cannot fall through to
    // what it covers.
    EXPECT_EQ(mManager->FindWidgetAt(10, 10), nullptr);
}

TEST_F(WidgetManagerTest, HitTestHonoursInsetsFlagsAndChildren)
{
    auto panel = Add("panel", 10, 10, 100, 100);
    auto child = std::make_unique<ProbeWidget>(mLog, "child");
    child->Resize(20, 20, 10, 10);
    panel->AddWidget(child.get());
    int lx = -1;
    int ly = -1;
    // The child is at 20,20 in a panel at 10,10, so it starts at 30,30 on the screen, and 35,35 is
    // 5,5 inside it.
    EXPECT_EQ(mManager->FindWidgetAt(35, 35, &lx, &ly), child.get());
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(ly, 5);
    // The inset moves the left edge of the panel's own hit area from 10 to 20, so x 15 misses and
    // x 25 hits.
    panel->mMouseInsetLeft = 10;
    EXPECT_EQ(mManager->FindWidgetAt(15, 50), nullptr);
    EXPECT_EQ(mManager->FindWidgetAt(25, 50), panel);
    panel->mMouseVisible = false;
    EXPECT_EQ(mManager->FindWidgetAt(25, 50), nullptr);
    EXPECT_EQ(mManager->FindWidgetAt(35, 35), child.get()) << "children stay hittable";
    // The second member of the pair lists flags to take away. Unlike mMouseVisible, this also
    // applies to the children, so the child can no longer be hit.
    panel->mWidgetFlagsMod = {0, WIDGETFLAGS_ALLOW_MOUSE};
    EXPECT_EQ(mManager->FindWidgetAt(35, 35), nullptr);
    // The child is owned by this test and dies before TearDown, so the panel has to let go of it
    // now.
    panel->RemoveAllChildren();
}

TEST_F(WidgetManagerTest, ModalLayerCutsOffWhatIsBehind)
{
    auto screen = Add("screen", 0, 0, 200, 150);
    screen->mWantsFocus = true;
    mManager->MouseMove(10, 10);
    // The press is left held, so that the layer opens while the screen still has both the mouse
    // and the focus.
    mManager->MouseDown(10, 10, 1);
    ASSERT_EQ(mManager->mFocusWidget, screen);
    mLog.clear();

    auto dialog = Add("dialog", 50, 50, 50, 50);
    mManager->PushModalLayer(dialog);
    // Opening the layer ends all of that for the widget behind it: it is left, receives the
    // release of the held button, and then loses the focus.
    EXPECT_EQ(mLog, (std::vector<std::string>{"screen leave", "screen up 1", "screen unfocus"}));
    EXPECT_EQ(mManager->mLastDownWidget, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    EXPECT_EQ(mManager->FindWidgetAt(10, 10), nullptr);
    EXPECT_EQ(mManager->FindWidgetAt(60, 60), dialog);

    mLog.clear();
    // The real release arrives after the layer has already released the holder and must do no
    // harm.
    mManager->MouseUp(10, 10, 1);
    mManager->PopModalLayer(screen);
    EXPECT_EQ(mManager->mBaseModalWidget, dialog) << "only the newest layer's widget pops it";
    mManager->PopModalLayer(dialog);
    EXPECT_EQ(mManager->mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, screen) << "the remembered focus comes back";
    EXPECT_EQ(mManager->FindWidgetAt(10, 10), screen);
}

TEST_F(WidgetManagerTest, PoppingALayerWhoseOlderWidgetLeftPopsBoth)
{
    auto first = Add("first", 0, 0, 50, 50);
    auto second = Add("second", 60, 0, 50, 50);
    mManager->PushModalLayer(first);
    mManager->PushModalLayer(second);
    // The older layer loses its widget while a newer layer lies on top, so it cannot be popped by
    // its own widget any more. Popping the newer layer has to clear it away too, or the screen
    // would stay cut off.
    mManager->RemoveWidget(first);
    mManager->PopModalLayer(second);
    EXPECT_TRUE(mManager->mModalLayers.empty());
    EXPECT_EQ(mManager->mBaseModalWidget, nullptr);
}

TEST_F(WidgetManagerTest, ModalLayerStopsUpdatesWhenAsked)
{
    auto screen = Add("screen", 0, 0, 200, 150);
    auto dialog = Add("dialog", 50, 50, 50, 50);
    // The pair takes the update flag away from what lies behind the layer, not from the dialog
    // itself: one frame step gives the screen 0 updates and the dialog 1.
    mManager->PushModalLayer(dialog, {0, WIDGETFLAGS_UPDATE | 48});
    mManager->StepFrame();
    EXPECT_EQ(screen->mUpdateCount, 0);
    EXPECT_EQ(dialog->mUpdateCount, 1);
}

TEST_F(WidgetManagerTest, KeysReachTheFocusWidgetExceptCtrlTab)
{
    auto field = Add("field", 0, 0, 50, 50);
    auto tabTarget = Add("tab", 60, 0, 50, 50);
    mManager->SetFocus(field);
    mManager->mDefaultTab = tabTarget;
    mLog.clear();

    // Key 17 is Ctrl and 9 is Tab. Ctrl stays down from here on, so the later Tab press is again
    // the combination that bypasses the field.
    mManager->KeyDown(17);
    mManager->KeyDown(9);
    mManager->KeyChar(u'\t');
    mManager->KeyUp(9);
    EXPECT_EQ(mManager->mKeyDown[17], 1);
    EXPECT_EQ(mManager->mKeyDown[9], 0);
    mManager->KeyDown(9);
    mManager->KeyDown(65);
    mManager->KeyDown(300);
    mLog.clear();
    // Losing the window focus releases the keys still down, so that none stays stuck while another
    // window gets the input. The field hears this for Ctrl and 65, in rising order of key, and
    // before its own "unfocus".
    mManager->LostFocus();
    EXPECT_EQ(mLog, (std::vector<std::string>{"field keyup 17", "field keyup 65", "field unfocus"}))
        << "Tab released with Ctrl held reaches nobody";
    for (uint8_t down : mManager->mKeyDown)
        EXPECT_EQ(down, 0);
    EXPECT_EQ(mManager->mFocusWidget, field) << "it stays the focus widget";
    mLog.clear();
    mManager->GotFocus();
    // The second call changes nothing, so the field is told just once.
    mManager->GotFocus();
    EXPECT_EQ(mLog, (std::vector<std::string>{"field focus"}));
}

TEST_F(WidgetManagerTest, CtrlTabCharacterGoesToItsOwnWidget)
{
    auto field = Add("field", 0, 0, 50, 50);
    auto tabTarget = Add("tab", 60, 0, 50, 50);
    mManager->SetFocus(field);
    mManager->mDefaultTab = tabTarget;
    mLog.clear();
    mManager->KeyChar(u'a');
    mManager->KeyDown(17);
    // A tab character with Ctrl down goes to mDefaultTab, while the plain character and the Ctrl
    // key itself went to the focus widget.
    mManager->KeyChar(u'\t');
    EXPECT_EQ(mLog, (std::vector<std::string>{"field char 97", "field keydown 17", "tab char 9"}));
}

TEST_F(WidgetManagerTest, TabMovesTheFocusAlongTheNeighbours)
{
    // Plain widgets are used because the base KeyDown does the Tab handling, and the probe
    // overrides it without calling the base.
    Widget first;
    Widget second;
    mManager->AddWidget(&first);
    mManager->AddWidget(&second);
    first.mTabNext = &second;
    second.mTabPrev = &first;
    mManager->SetFocus(&first);
    mManager->KeyDown(9);
    EXPECT_EQ(mManager->mFocusWidget, &second);
    mManager->KeyUp(9);
    // Shift, key 16, turns the direction: Tab then follows mTabPrev instead of mTabNext.
    mManager->KeyDown(16);
    mManager->KeyDown(9);
    EXPECT_EQ(mManager->mFocusWidget, &first);
    mManager->RemoveAllChildren();
}

TEST_F(WidgetManagerTest, MapMouseToScreen)
{
    mManager->Resize(Rect(112, 84, 800, 600), Rect(0, 0, 800, 600));
    // The size includes equal margins on both sides: 800 + 2 * 112 = 1024 and 600 + 2 * 84 = 768.
    EXPECT_EQ(mManager->mWidth, 1024);
    EXPECT_EQ(mManager->mHeight, 768);
    int x = 0;
    int y = 0;
    mManager->MapMouseToScreen(x, y);
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 84);

    // The second rectangle is the source of the mapping, half as large as the first, so offsets
    // double: (301 - 100) * 800 / 400 = 402 and (201 - 50) * 600 / 300 = 302.
    mManager->Resize(Rect(0, 0, 800, 600), Rect(100, 50, 400, 300));
    x = 301;
    y = 201;
    mManager->MapMouseToScreen(x, y);
    EXPECT_EQ(x, 402);
    EXPECT_EQ(y, 302);

    // A source of width and height 0 would be the divisor here, so the mapping has to be skipped.
    mManager->Resize(Rect(0, 0, 800, 600), Rect(0, 0, 0, 0));
    x = 37;
    y = 41;
    mManager->MapMouseToScreen(x, y);
    EXPECT_EQ(x, 37) << "an empty source leaves the position alone";
    EXPECT_EQ(y, 41);
}

TEST_F(WidgetManagerTest, OverlaysDrawInPriorityOrder)
{
    auto screenImage = SolidImage(200, 150, 0xFF000000);
    mManager->mScreenImage = screenImage.get();
    auto low = Add("low", 0, 0, 50, 50);
    // Queued out of order on purpose. Overlay 1 must come before the widget of priority 3 is drawn
    // and overlay 5 after it, so overlays and widgets are merged by priority.
    low->mQueue = {5, 1};
    auto high = Add("high", 60, 0, 50, 50);
    high->mPriority = 3;
    mLog.clear();
    EXPECT_TRUE(mManager->DrawAllLayers());
    EXPECT_EQ(mLog, (std::vector<std::string>{"low draw", "low overlay 1", "high draw", "low overlay 5"}));
    mLog.clear();
    EXPECT_FALSE(mManager->DrawAllLayers()) << "nothing dirty, nothing drawn";
    EXPECT_TRUE(mLog.empty());
}

TEST_F(WidgetManagerTest, HiddenDirtyWidgetKeepsItsDirtyFlag)
{
    auto screenImage = SolidImage(200, 150, 0xFF000000);
    mManager->mScreenImage = screenImage.get();
    auto hidden = Add("hidden", 0, 0, 50, 50);
    hidden->mVisible = false;
    hidden->mDirty = true;
    EXPECT_FALSE(mManager->DrawAllLayers());
    // The flag survives the skipped frame, so the repaint the widget asked for is not lost while
    // it is hidden.
    EXPECT_TRUE(hidden->mDirty);
}

TEST_F(WidgetManagerTest, PressOutsideThePopupRemovesItFirst)
{
    Add("screen", 0, 0, 200, 150);
    auto popup = Add("popup", 10, 10, 30, 30);
    mManager->mPopupWidget = popup;
    // This press falls inside the popup, which covers 10 to 40 both ways, so it stays open.
    mManager->MouseDown(20, 20, 1);
    mManager->MouseUp(20, 20, 1);
    EXPECT_TRUE(mManager->ContainsChild(popup));
    mLog.clear();
    mManager->MouseDown(100, 100, 1);
    EXPECT_FALSE(mManager->ContainsChild(popup));
    EXPECT_EQ(mManager->mPopupWidget, nullptr);
    // The press that closes the popup is not swallowed: it goes on to the screen widget, after the
    // removal.
    EXPECT_EQ(mLog.back(), "screen down 100,100 1");
}

TEST_F(WidgetManagerTest, WheelGoesToTheFocusWidget)
{
    struct WheelWidget : Widget {
        void MouseWheel(int notches) override { mNotches += notches; }
        int mNotches = 0;
    } wheel;
    mManager->AddWidget(&wheel);
    // Nobody has the focus yet, so the notches are dropped. The pointer position plays no part in
    // who receives them.
    mManager->MouseWheel(2);
    EXPECT_EQ(wheel.mNotches, 0);
    mManager->SetFocus(&wheel);
    mManager->MouseWheel(-3);
    EXPECT_EQ(wheel.mNotches, -3);
    mManager->RemoveWidget(&wheel);
}

TEST_F(WidgetManagerTest, LeavingTheWindowLeavesTheOverWidget)
{
    auto a = Add("a", 0, 0, 50, 50);
    mManager->MouseMove(10, 10);
    mManager->MouseLeftWindow(-1, -1);
    EXPECT_FALSE(a->mIsOver);
    EXPECT_EQ(mLog, (std::vector<std::string>{"a enter", "a leave"}));
}

} // namespace
} // namespace Mivo::test
