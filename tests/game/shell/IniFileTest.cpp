/*
 * Checks how an ini text becomes sections, keys and comments, how typed values are read from it,
 * and how it is written back to disk. The parsing tests turn the model into one line of text with
 * Dump and compare that with the expected line, so a single string covers names, order, values and
 * comments. The disk tests work in a scratch folder and also load from a pack file.
 */
#include "game/shell/IniFile.h"

#include "framework/resources/PakInterface.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace Mivo {
namespace {

// Makes line ends visible in expected strings. Only the CR LF pair becomes '|'; a lone CR or LF
// stays, which keeps the two cases apart.
std::string Shown(std::string text)
{
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, "|");
    return text;
}

// "(comment)[Section] (comment)key=value ..." with sections joined by " / ", CR LF as '|'.
std::string Dump(IniFile& ini)
{
    // The walk follows the model's order, which is sorted by name and not the order in the text.
    std::string out;
    for (auto s = ini.FirstSection(); s != ini.EndSection(); s = IniFile::NextSection(s)) {
        const IniSection& section = IniFile::SectionOf(s);
        out += out.empty() ? "" : " / ";
        if (!section.GetComment().empty())
            out += "(" + Shown(section.GetComment()) + ")";
        out += "[" + IniFile::SectionName(s) + "]";
        for (auto k = section.FirstKey(); k != section.EndKey(); k = IniSection::NextKey(k)) {
            const std::string& comment = k->second.comment;
            out += " " + (comment.empty() ? "" : "(" + Shown(comment) + ")") + IniSection::KeyName(k) + "=" +
                   Shown(IniSection::KeyValue(k));
        }
    }
    return out;
}

std::string ParseAndDump(const std::string& text)
{
    // The size is passed along, so a zero byte inside the text reaches the parser.
    IniFile ini;
    ini.Parse(text.data(), text.size());
    return Dump(ini);
}

// Spaces around a key go, but a tab and the spaces of a value stay. A repeated key keeps its first
// spelling and takes the last value, so K=1 then k=2 gives K=2. Keys before the first section are
// dropped, and an indented [X] is a key, not a section.
TEST(IniFile, ParsesLinesByTheFormat)
{
    // In the last case the length of 16 is given because the text holds a zero byte, at which a
    // plain literal would be cut. The parser stops at that byte, so b=2 is not read.
    struct Case {
        std::string text;
        const char* model;
    } cases[] = {
        {"[Main]\r\nSpeed=100\r\nSpeed = 5", "[Main] Speed= 5"},
        {"[A]\na=1\n", "[A]"}, // LF alone does not end a line
        {"[A]\r\na=1\rb=2\r\n", "[A] a=1\rb=2"},
        {"[S]\r\nkey=;note\r\nnext=1\r\n", "[S] (;note|)next=1"},
        {"[S]\r\n  [X]\r\n", "[S] [X]="},
        {"[Colors\r\nc=1\r\n", "[Colors] c=1"},
        {";top\r\n;two\r\n[S]\r\na=1\r\n;mid\r\nb=2\r\n", "(;top|;two|)[S] a=1 (;mid|)b=2"},
        {"[S]\r\n;lost\r\nalone\r\nb=2\r\n", "[S] alone= b=2"},
        {"[main]\r\na=1\r\n[MAIN]\r\nb=2\r\n", "[main] a=1 b=2"},
        {"[S]\r\n;c\r\n  key=v\r\n", "[S] (;c|)key=v"},
        {"[S]\r\n\tk =  v = w \r\n", "[S] \tk=  v = w "},
        {"[S]\r\n=empty key\r\n", "[S] =empty key"},
        {"[S]\r\nk=[T]\r\nx=1\r\n", "[S] / [T] x=1"},
        {"[[A]b]\r\n[]\r\nz=0\r\n", "[] z=0 / [A]"},
        {"k=before\r\n[S]\r\nK=1\r\nk=2\r\n", "[S] K=2"},
        {"[S]\r\na=1\r\n\r\n;c\r\n\r\nb=2\r\n", "[S] a=1 b=2"}, // an empty line drops a pending comment
        {std::string("[S]\r\na=1\0\r\nb=2\r\n", 16), "[S] a=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAndDump(c.text), c.model) << Shown(c.text);
}

TEST(IniFile, ParseOfNothingKeepsEvenWithClear)
{
    IniFile ini;
    ini.Parse("[S]\r\na=1", 9);
    // An empty input returns before the clearing, so the old model survives even though clearing
    // was asked for.
    ini.Parse("", 0, true);
    EXPECT_EQ(Dump(ini), "[S] a=1");
    ini.Parse("[T]", 3, false);
    EXPECT_EQ(Dump(ini), "[S] a=1 / [T]");
    ini.Parse("[U]", 3, true);
    EXPECT_EQ(Dump(ini), "[U]");
}

TEST(IniFile, NamesAreFoundIgnoringCase)
{
    IniFile ini;
    std::string text = "[Main]\r\nSpeed=7\r\n";
    ini.Parse(text.data(), text.size());
    IniSection& main = ini.GetSection("MAIN");
    EXPECT_TRUE(main.HasKey("speed"));
    EXPECT_EQ(main.GetInt("SPEED", 0), 7);
    // Setting through another spelling changes the value but not the stored name.
    main.Set("sPeed", "8");
    EXPECT_EQ(Dump(ini), "[Main] Speed=8");
    ini.GetSection("other");
    EXPECT_EQ(ini.SectionCount(), 2u); // asking adds
}

// The default is for a missing key. GetColor also falls back to it for text that is not
// hexadecimal, while GetInt gives 0 for "abc", reads the leading digits of "42x" and stops at
// INT_MAX for a number too large.
TEST(IniFile, TypedGetters)
{
    IniFile ini;
    std::string text = "[S]\r\nhex=0x80\r\nHEX2= FF\r\nbad=zz\r\nnum=42x\r\nneg=  -7\r\nnone=abc\r\n"
                       "big=99999999999\r\nf= 2.5e1\r\ns= text \r\n";
    ini.Parse(text.data(), text.size());
    const IniSection& s = ini.GetSection("S");
    EXPECT_EQ(s.GetColor("hex", -1), 128);
    EXPECT_EQ(s.GetColor("hex2", -1), 255);
    EXPECT_EQ(s.GetColor("bad", -1), -1);
    EXPECT_EQ(s.GetColor("missing", 5), 5);
    EXPECT_EQ(s.GetInt("num", -1), 42);
    EXPECT_EQ(s.GetInt("neg", -1), -7);
    EXPECT_EQ(s.GetInt("none", -1), 0);
    EXPECT_EQ(s.GetInt("big", -1), INT_MAX);
    EXPECT_EQ(s.GetInt("missing", 9), 9);
    EXPECT_FLOAT_EQ(s.GetFloat("f", 0), 25.0f);
    EXPECT_FLOAT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
    std::string out;
    s.GetString("s", "def", out);
    EXPECT_EQ(out, " text ");
    s.GetString("missing", "def", out);
    EXPECT_EQ(out, "def");
}

class IniFileDiskTest : public Testing::ScratchFolderTest {};

TEST_F(IniFileDiskTest, SaveWritesBackTheSameBytes)
{
    // Both texts are already in sorted order, since saving sorts; the second also keeps an empty
    // value and the spaces around x.
    for (std::string text : {std::string(";c\r\n[S]\r\na=1\r\n"),
                             std::string(";s\r\n[A]\r\n;k\r\nb=\r\nc= x \r\n[B]\r\n")}) {
        WriteFile("in.txt", text);
        IniFile ini;
        // The other letter case is deliberate: the file is found regardless of it.
        ASSERT_TRUE(ini.Load("IN.TXT"));
        ini.Save("out.txt");
        EXPECT_EQ(ReadFile("out.txt"), text);
    }
}

TEST_F(IniFileDiskTest, SaveSortsAndDropsEmptyKeys)
{
    IniFile ini;
    std::string text = "[b]\r\nz=1\r\n;gone\r\n=x\r\nA=2\r\n[A]\r\n";
    ini.Parse(text.data(), text.size());
    // Creates the folder in lower case first, so saving to "SUB\\out.txt" has to find that one and
    // accept the backslash.
    WriteFile("sub/other.txt", "");
    ini.Save("SUB\\out.txt");
    // The key with the empty name goes together with its comment, while section [A] is written
    // although it has no keys.
    EXPECT_EQ(ReadFile("sub/out.txt"), "[A]\r\n[b]\r\nA=2\r\nz=1\r\n");
}

TEST_F(IniFileDiskTest, LoadReadsPacksAndKeepsTheModelWhenMissing)
{
    WritePack("data.pak", {{"data\\settings.txt", "[Pack]\r\nv=1\r\n"}});
    PakInterface pak;
    ASSERT_TRUE(gPakInterface->MountPackFile("data.pak"));
    IniFile ini;
    // The pack's entry has a backslash and lower case; the request differs in both and must still
    // match.
    ASSERT_TRUE(ini.Load("Data/Settings.txt"));
    EXPECT_EQ(Dump(ini), "[Pack] v=1");
    // A failed load reports false and leaves the earlier model whole.
    EXPECT_FALSE(ini.Load("data/missing.txt"));
    EXPECT_EQ(Dump(ini), "[Pack] v=1");
}

TEST_F(IniFileDiskTest, AFolderNamedAsAFileReadsAsNothing)
{
    std::filesystem::create_directories("data/sheets");
    WriteFile("data/a.txt", "[A]\r\nk=1\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.Load("data/a.txt"));
    // The result is left unchecked, as only the unchanged model matters here.
    ini.Load("data/sheets"); // opens, but holds no bytes: no allocation of its reported size
    EXPECT_EQ(Dump(ini), "[A] k=1");
}

} // namespace
} // namespace Mivo
