// The loading thread's progress and end, and widgets deleted once no running step can use
// them.
#include "AppTestSupport.h"

#include "framework/widgets/Widget.h"
#include "platform/System.h"

#include <thread>
#include <vector>

namespace Mivo::test {
namespace {

class LoadingApp : public TestApp {
public:
    using TestApp::TestApp;
    void OnLoadingDone() override
    {
        TestApp::OnLoadingDone();
        mLoadingDoneThread = std::this_thread::get_id();
    }
    std::thread::id mLoadingDoneThread;
};

class AppThreadsTest : public AppTest {};

TEST_F(AppThreadsTest, LoadingProgressFollowsTheCountsUntilTheEndIsHandled)
{
    auto app = MakeApp();
    app->mLoadingTotal = 4;
    app->mLoadingDone = 3;
    EXPECT_EQ(app->GetLoadingProgress(), 0.0) << "not started";
    app->LaunchLoadingThread();
    struct Case {
        int done, total;
        double expected;
    };
    for (Case c : {Case{3, 4, 0.75}, Case{5, 0, 0.0}, Case{0, 7, 0.0}, Case{9, 4, 1.0}}) {
        app->mLoadingDone = c.done;
        app->mLoadingTotal = c.total;
        EXPECT_EQ(app->GetLoadingProgress(), c.expected) << c.done << "/" << c.total;
    }
    app->ReleaseLoading();
    app->mLoadingDone = 0;
    app->mLoadingTotal = 0;
    EXPECT_EQ(app->GetLoadingProgress(), 0.0) << "finished but not yet handled";
    EXPECT_TRUE(app->Update());
    EXPECT_EQ(app->GetLoadingProgress(), 1.0);
}

TEST_F(AppThreadsTest, LoadingEndIsHandledOnceOnTheMainThread)
{
    LoadingApp app(*mClock);
    app.mAutoStartLoadingThread = false;
    app.Init();
    app.LaunchLoadingThread();
    app.LaunchLoadingThread(); // a second launch starts nothing
    app.Update();
    EXPECT_EQ(app.mLoadingDoneCalls, 0);
    app.ReleaseLoading();
    for (int i = 0; i < 3; ++i)
        app.Update();
    EXPECT_EQ(app.mLoadingDoneCalls, 1);
    EXPECT_EQ(app.mLoadingDoneThread, std::this_thread::get_id());
    EXPECT_FALSE(app.mYieldToLoading);
}

// Loading yields to the main thread by running below it; the main thread stays normal.
TEST_F(AppThreadsTest, TheLoadingThreadRunsBelowTheMainThread)
{
    struct NiceApp : TestApp {
        using TestApp::TestApp;
        void RunLoadingTasks() override { mLoadingNice = platform::GetCurrentThreadNice(); }
        int mLoadingNice = 0;
    };
    NiceApp app(*mClock);
    app.mAutoStartLoadingThread = false;
    app.Init();
    int mainNice = platform::GetCurrentThreadNice();
    app.LaunchLoadingThread();
    app.JoinLoadingThread();
    EXPECT_GT(app.mLoadingNice, mainNice);
    EXPECT_EQ(platform::GetCurrentThreadNice(), mainNice);
}

class CountedWidget : public Widget {
public:
    explicit CountedWidget(std::vector<int>& deleted, int id) : mDeleted(deleted), mId(id) {}
    ~CountedWidget() override { mDeleted.push_back(mId); }
    std::vector<int>& mDeleted;
    int mId;
};

// A modal run steps the loop inside an update: the outer step is at nesting 1, its nested
// steps at 2. What is closed anywhere inside waits until the outer update has returned.
TEST_F(AppThreadsTest, DeferredDeletesWaitUntilTheOuterUpdateHasUnwound)
{
    auto app = MakeApp();
    std::vector<int> deleted;
    app->QueueDeferredDelete(new CountedWidget(deleted, 0)); // outside any step

    app->mStepNesting = 1; // the outer update opens a modal dialog
    app->QueueDeferredDelete(new CountedWidget(deleted, 1));
    app->mStepNesting = 2; // a nested step closes the dialog
    app->QueueDeferredDelete(new CountedWidget(deleted, 2));
    app->ProcessDeferredDeletes();
    EXPECT_TRUE(deleted.empty()) << "the outer update still runs the dialog";
    app->mStepNesting = 3;
    app->QueueDeferredDelete(new CountedWidget(deleted, 3));
    app->ProcessDeferredDeletes();
    EXPECT_TRUE(deleted.empty());

    app->mStepNesting = 1; // the outer step's update has returned
    app->ProcessDeferredDeletes();
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
    app->mStepNesting = 0; // after the main loop everything goes
    app->ProcessDeferredDeletes();
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(AppThreadsTest, WidgetsStillWaitingGoWithTheApplication)
{
    std::vector<int> deleted;
    {
        auto app = MakeApp();
        app->mStepNesting = 2;
        app->QueueDeferredDelete(new CountedWidget(deleted, 7));
    }
    EXPECT_EQ(deleted, std::vector<int>{7});
}

} // namespace
} // namespace Mivo::test
