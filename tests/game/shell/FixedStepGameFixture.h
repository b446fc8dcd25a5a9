#pragma once
// The shell's screen and dialog tests on the whole loaded game (start-up run to the end of
// loading on the build's packed content) under fixed steps: each update moves the screens
// by 1.0, as without refresh-rate updates.

#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {

class FixedStepGameFixture : public GameFixture {
protected:
    void SetUp() override
    {
        mLoaded = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(mLoaded, nullptr);
        mLoaded->mRefreshRateMode = false;
    }

    TestGameApp* mLoaded = nullptr;
};

} // namespace Mivo::test
