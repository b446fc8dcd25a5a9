/*
 * Checks the message that a storage error builds from a storage name, a file name, a code and a
 * mode, and the functions that give the text of a code or mode.
 */
#include "library/errStg_e.h"

#include <gtest/gtest.h>

namespace {

TEST(errStg_eTest, ComposesCodeStorageFileAndModeLines)
{
    // Mode 13 adds no line and no trailing line break, so the text ends with the file name.
    errStg_e read("c:\\game\\sounds", "a.wav", 15, 13);
    EXPECT_STREQ(read.what(), "Read error\r\nStorage name : c:\\game\\sounds\r\nFile name : a.wav");
    EXPECT_STREQ(read.Name(), "Storage Error");

    errStg_e argument("", "", 2, 8);
    EXPECT_STREQ(argument.what(), "Invalid argument\r\nStorage name : \r\nFile name : \r\nMode=ReadFile");

    // Unlike 13, an unknown mode such as 42 still adds the line break, with nothing after it.
    errStg_e noMode("s", "f", 22, 42);
    EXPECT_STREQ(noMode.what(), "Function is not realized\r\nStorage name : s\r\nFile name : f\r\n");
}

TEST(errStg_eTest, UnknownCodesAndEveryModeText)
{
    EXPECT_STREQ(errStg_e::CodeText(0), "Unknown error");
    EXPECT_STREQ(errStg_e::CodeText(23), "Unknown error");
    EXPECT_STREQ(errStg_e::CodeText(20), "File is already exist");
    const char* modes[] = {"Mode=TestFilePresent", "Mode=TestDirPresent", "Mode=seek", "Mode=size",
                           "Mode=openStg", "Mode=openFileRead", "Mode=openFileWrite", "Mode=CloseFile",
                           "Mode=ReadFile", "Mode=WriteFile", "Mode=CreateDir", "Mode=DeleteDir",
                           "Mode=DeleteFile"};
    for (int mode = 0; mode < 13; ++mode)
        EXPECT_STREQ(errStg_e::ModeText(mode), modes[mode]);
}

TEST(errStg_eTest, LongNamesAreKeptWhole)
{
    std::string longName(1000, 'x');
    errStg_e error(longName, longName, 10, 5);
    std::string text = error.what();
    EXPECT_NE(text.find("Storage name : " + longName + "\r\n"), std::string::npos);
    // 17 is the length of "Mode=openFileRead", so the mode line is still there after two
    // 1000-character names.
    EXPECT_EQ(text.substr(text.size() - 17), "Mode=openFileRead");
    errStg_e copy = error;
    EXPECT_STREQ(copy.what(), error.what());
}

} // namespace
