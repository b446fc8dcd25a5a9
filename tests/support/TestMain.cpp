// The main of every test program: GoogleTest's own, with a crash in a test ending the
// program at once, its stack printed.

#include "tests/support/TestCrashCatcher.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (Mivo::test::PrintCrashStackIfAsked(argc, argv))
        return 0;
    testing::InitGoogleTest(&argc, argv);
    // Static set-up has run by now, so the test catcher replaces the framework's.
    Mivo::test::InstallTestCrashCatcher();
    return RUN_ALL_TESTS();
}
