/*
 * Checks how the shared text dictionary is filled from sectioned files and what a lookup gives for
 * known and unknown keys. The tests write small files to a scratch folder and load them into the
 * single Termins instance, which is destroyed after each test.
 */
#include "game/shell/Termins.h"

#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

class TerminsTest : public Testing::ScratchFolderTest {
protected:
    void TearDown() override
    {
        // The instance outlives a test, so entries left in it would still be found by the next
        // one.
        Termins::Destroy();
        ScratchFolderTest::TearDown();
    }
};

TEST_F(TerminsTest, LaterSectionInNameOrderWins)
{
    WriteFile("termins.txt", "[zeta]\r\nTitle=from zeta\r\nOk=z\r\n[Alpha]\r\nTitle=from alpha\r\nOK=a\r\n"
                             "[beta]\r\nCafe=caf\xE9\r\n");
    Termins& dictionary = Termins::Instance();
    ASSERT_TRUE(dictionary.Load("termins.txt"));
    // Sections are merged as Alpha, beta, zeta and not in file order, so zeta's Title replaces
    // Alpha's. Ok and OK come from different sections and stay separate keys.
    EXPECT_EQ(dictionary.Lookup("Title"), L"from zeta");
    EXPECT_EQ(dictionary.Lookup("Ok"), L"z");
    EXPECT_EQ(dictionary.Lookup("OK"), L"a");
    EXPECT_EQ(dictionary.Lookup("Cafe"), L"caf\u00E9");
    EXPECT_EQ(dictionary.Lookup("NoSuchKey"), L"NoSuchKey");
    EXPECT_EQ(dictionary.Lookup(""), L"");
}

TEST_F(TerminsTest, OneSectionJoinsKeysDifferingInCase)
{
    WriteFile("t.txt", "[S]\r\nOk=first\r\nOK=second\r\n");
    ASSERT_TRUE(Termins::Instance().Load("t.txt"));
    // The first spelling names the entry and the last value fills it, so OK is an unknown key and
    // comes back as itself.
    EXPECT_EQ(Termins::Instance().Lookup("Ok"), L"second");
    EXPECT_EQ(Termins::Instance().Lookup("OK"), L"OK");
}

TEST_F(TerminsTest, FileWithoutSectionsChangesNothing)
{
    WriteFile("good.txt", "[S]\r\nkey=text\r\n");
    WriteFile("none.txt", "key=other\r\n");
    Termins& dictionary = Termins::Instance();
    ASSERT_TRUE(dictionary.Load("good.txt"));
    EXPECT_FALSE(dictionary.Load("none.txt"));
    EXPECT_FALSE(dictionary.Load("missing.txt"));
    EXPECT_EQ(dictionary.Lookup("key"), L"text");

    dictionary.GetOrAdd("new") = L"added";
    EXPECT_EQ(dictionary.Lookup("new"), L"added");
    EXPECT_EQ(dictionary.GetOrAdd("blank"), L"");
    Termins::Destroy();
    EXPECT_EQ(Termins::Instance().Lookup("key"), L"key");
}

} // namespace
} // namespace Mivo
