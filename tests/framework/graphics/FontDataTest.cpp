/*
 * Small font descriptions are written to a temporary folder, loaded through the real parser, and
 * the resulting layers, glyphs, defines and messages are compared with expected values. A
 * recording host supplies blank 64 by 32 pictures and collects error popups, while a subclass of
 * the font data collects the raw messages. Loading returning true only means that the description
 * was read; whether its commands succeeded is asked separately through IsLoaded. The last test
 * covers the older plain-text width files, which take their picture from the caller.
 */
#include "framework/graphics/FontData.h"

#include "FontTestSupport.h"
#include "tests/support/PlantedFiles.h"

#include <gtest/gtest.h>

using namespace Mivo;
using FontTest::RecordingHost;
using FontTest::TempFolder;

namespace {

struct Loaded {
    std::unique_ptr<FontData> data;
    RecordingHost host;
    std::string path;
    std::vector<std::wstring> messages;
};

// Keeps every message the font data reports, in order.
class MessageLog : public FontData {
public:
    // Forwards the base class's answer, so logging does not change whether parsing continues after
    // an error.
    bool Error(const std::wstring& message) override
    {
        messages.push_back(message);
        return FontData::Error(message);
    }
    std::vector<std::wstring> messages;
};

struct Described {
    MessageLog data;
    RecordingHost host;
};

// A failed assertion here leaves only this helper, not the calling test. The file name is fixed,
// so a second call with the same folder overwrites the first description.
void LoadText(Described& described, const TempFolder& folder, const std::string& text)
{
    std::string path = folder.Write("font.txt", text);
    ASSERT_TRUE(described.data.Load(&described.host, path));
}

// Searches the map directly, so callers give the name in capitals, as it is stored: a layer
// created as Main is found as MAIN. Returns null when there is no such layer.
FontLayer* Layer(FontData& data, const wchar_t* name)
{
    auto found = data.mFontLayerMap.find(name);
    return found == data.mFontLayerMap.end() ? nullptr : found->second;
}

} // namespace

TEST(FontData, FixtureFontUsesEveryCommand)
{
    FontData data;
    // No host is given here, so the picture has to be loaded without one.
    ASSERT_TRUE(data.Load(nullptr, FontTest::FixtureFolder() + "fixture.txt"));
    ASSERT_TRUE(data.IsLoaded()) << std::string(data.GetErrorText().begin(), data.GetErrorText().end());
    EXPECT_EQ(data.mDefaultPointSize, 12);
    ASSERT_EQ(data.mFontLayerList.size(), 3u);
    EXPECT_EQ(data.mImageMap.size(), 1u); // both layers naming the picture share one copy

    FontLayer* main = Layer(data, L"MAIN");
    FontLayer* shadow = Layer(data, L"SHADOW");
    FontLayer* glow = Layer(data, L"GLOW");
    ASSERT_TRUE(main && shadow && glow);
    EXPECT_EQ(main->mImage, shadow->mImage);
    EXPECT_EQ(main->mHeight, main->mImage->GetHeight());
    EXPECT_GT(main->FindChar('A')->mWidth, 0);
    EXPECT_EQ(main->FindChar('A')->mOffsetX, -1);
    EXPECT_EQ(main->FindChar('A')->GetKerning('V'), -1);
    // Kerning is stored per direction, which is why AV and VA are checked separately.
    EXPECT_EQ(main->FindChar('V')->GetKerning('A'), -1);
    EXPECT_EQ(main->FindChar('A')->GetKerning('B'), 0);
    EXPECT_EQ(main->FindChar('_')->mOrder, -1);
    EXPECT_EQ(main->mAscentPadding, 2);
    EXPECT_EQ(main->mLineSpacingOffset, 1);
    EXPECT_EQ(main->mMinPointSize, 1);
    EXPECT_EQ(main->mMaxPointSize, 200);

    // The shadow is a copy of the glyph layer with its own colour, offset and order.
    EXPECT_EQ(shadow->FindChar('A')->mImageRect, main->FindChar('A')->mImageRect);
    EXPECT_EQ(shadow->FindChar('A')->GetKerning('V'), -1);
    EXPECT_EQ(std::vector<int>(shadow->mColorMult, shadow->mColorMult + 4), (std::vector<int>{0, 0, 0, 127}));
    EXPECT_EQ(shadow->mOffsetX, 1);
    EXPECT_EQ(shadow->mOffsetY, 1);
    EXPECT_EQ(shadow->mBaseOrder, -1);
    EXPECT_EQ(shadow->mExcludedTags, std::vector<std::wstring>{L"NOSHADOW"});

    EXPECT_EQ(glow->mRequiredTags, std::vector<std::wstring>{L"GLOW"});
    EXPECT_EQ(glow->mDrawMode, 1);
    EXPECT_EQ(std::vector<int>(glow->mColorAdd, glow->mColorAdd + 4), (std::vector<int>{0, 0, 63, 0}));
    // One character remapped by the fixture, and one left alone that still maps to itself.
    EXPECT_EQ(data.mCharMap[0xA4], '$');
    EXPECT_EQ(data.mCharMap['a'], 'a');
}

TEST(FontData, ReportsEachFailureWithItsMessages)
{
    // Where two messages are listed, the inner cause comes first and the command's own complaint
    // second. Pictures are 64 wide, so a rectangle at 60 with width 8 ends at 68 and is refused.
    // Two spans of 2000000000 add up to 4000000000, beyond a 32-bit int. The repeated layer name
    // is the one case that reports a message and still counts as loaded.
    struct Case {
        const char* text;
        // Compared character for character, spelling included.
        std::vector<std::wstring> messages;
        bool loaded;
    } cases[] = {
        {"Bogus 1;", {L"Unknown Command"}, false},
        {"CreateLayer;", {L"Invalid Number of Parameters"}, false},
        {"Define ASC 10; CreateLayer A; LayerSetAscent A ASC;", {L"Invalid Paramater Type"}, false},
        {"LayerSetSpacing Nope 1;", {L"Undefined Layer", L"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetCharWidths A ('a' 'b') (1);", {L"List Size Mismatch"}, false},
        {"CreateLayer A; CreateLayer a; LayerSetSpacing A 1;", {L"Layer Already Exists"}, true},
        {"CreateLayer A; LayerSetImage A 'missing.png';", {L"Failed to Load Image"}, false},
        {"CreateLayer A; LayerSetImageMap A ('a') ((0 0 1 1));", {L"Layer image not set"}, false},
        {"CreateLayer A; LayerSetImage A 'p.png'; LayerSetImageMap A ('a') ((60 0 8 4));",
         {L"Image rectangle out of bounds"}, false},
        {"CreateLayer A; LayerSetImage A 'p.png'; LayerSetImageMap A ('a') ((10 0 -4 4));",
         {L"Image rectangle out of bounds"}, false},
        {"CreateLayer A; LayerSetDrawMode A 2;", {L"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetColorMult A (1 1 1);", {L"Invalid Paramater Type"}, false},
        // A word where a list is expected must name a define.
        {"CreateLayer A; LayerSetOffset A 3;", {L"Unable to Dereference \"3\"", L"Invalid Paramater Type"}, false},
        {"Define X (nothing);", {L"Unable to Dereference \"nothing\""}, false},
        {"Define 1x 3;", {L"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetCharWidths A (zz) (1);",
         {L"Unable to Dereference \"zz\"", L"Invalid Paramater Type"}, false},
        {"CreateLayer A; LayerSetCharWidths A ('a' 'bc') (1 2);", {L"Invalid Paramater Type"}, false},
        {"x(1);", {L"Unexpected List Start"}, false},
        {"CreateHorzSpanRectList Cells (0 0 0 15) (2000000000 2000000000);", {L"Number Out of Range"}, false},
        {"CreateHorzSpanRectList Cells (0 0 0 15) (-2000000000 -2000000000);", {L"Number Out of Range"}, false},
        {"(x) 1;", {L"Missing Command"}, false},
    };
    for (const Case& c : cases) {
        // The folder's name comes from the running test, so each round clears and recreates the
        // same folder. The font data is new as well, since messages and the loaded state would
        // otherwise carry over.
        TempFolder folder;
        Described described;
        LoadText(described, folder, c.text);
        EXPECT_EQ(described.data.messages, c.messages) << c.text;
        EXPECT_EQ(described.data.IsLoaded(), c.loaded) << c.text;
        // Each message must reach the host as exactly one popup.
        EXPECT_EQ(described.host.reports.size(), c.messages.size()) << c.text;
    }
}

TEST(FontData, ReportNamesFileLineAndCommand)
{
    TempFolder folder;
    Described described;
    std::string path = folder.Write("bad.txt", "CreateLayer A;\n# note\nLayerSetSpacing A\n   x;\nNever 1;");
    ASSERT_TRUE(described.data.Load(&described.host, path));
    ASSERT_EQ(described.host.reports.size(), 1u);
    EXPECT_EQ(described.host.reports[0],
              "Font Descriptor Error in " + path + "\r\nInvalid Paramater Type on Line 3:\r\n\r\nLayerSetSpacing A\nx");
    EXPECT_FALSE(described.data.IsLoaded());
    // The line number is back at 0 once loading has ended.
    EXPECT_EQ(described.data.GetCurrentLineNum(), 0);
}

TEST(FontData, FailedCommandsKeepEarlierEffects)
{
    TempFolder folder;
    Described described;
    // The spacing goes to 3, the duplicate name is reported without stopping, and the spacing
    // becomes 4. The char map then fails on 'bc', so the final spacing of 9 is never applied.
    LoadText(described, folder,
             "createlayer Main; LayerSetSpacing MAIN 3; CreateLayer main; LayerSetSpacing Main 4;"
             "SetCharMap ('a' 'bc' 'd') ('x' 'y' 'z'); LayerSetSpacing Main 9;");
    FontLayer* main = Layer(described.data, L"MAIN");
    ASSERT_NE(main, nullptr);
    // The second layer of the same name stays unnamed; the name keeps the first layer.
    EXPECT_EQ(described.data.mFontLayerList.size(), 2u);
    // The name must still lead to the first layer, and the spacing of 4 set after the duplicate
    // must have landed there.
    EXPECT_EQ(main, described.data.mFontLayerList[0].get());
    EXPECT_EQ(main->mSpacing, 4);
    // The valid pairs of a failing char map are applied; nothing after the failure runs.
    EXPECT_EQ(described.data.mCharMap['a'], 'x');
    EXPECT_EQ(described.data.mCharMap['d'], 'z');
    EXPECT_FALSE(described.data.IsLoaded());
}

TEST(FontData, DefinesRectListsAndColours)
{
    TempFolder folder;
    Described described;
    LoadText(described, folder,
             "CreateHorzSpanRectList R (0, 0, 0, 20) (5, 7);"
             "Define Copy R; Define Word 'quoted';"
             "CreateLayer L; LayerSetColorMult L (1, 0.5, 0.5, 1); LayerSetColorAdd L (0 0.1 0 -1);");
    ASSERT_TRUE(described.data.IsLoaded());
    // Each span starts where the previous one ended and adds its width to the base rectangle's 0:
    // x 0 width 5, then x 5 width 7. Looking up r for a define named R shows that case is ignored.
    EXPECT_EQ(DescParserW::FormatValue(*described.data.LookupDefine(L"r")), L"((0, 0, 5, 20), (5, 0, 7, 20))");
    EXPECT_EQ(DescParserW::FormatValue(*described.data.LookupDefine(L"COPY")), L"((0, 0, 5, 20), (5, 0, 7, 20))");
    // A quoted string keeps its quotes when formatted, which tells it from a bare word.
    EXPECT_EQ(DescParserW::FormatValue(*described.data.LookupDefine(L"word")), L"'quoted'");
    FontLayer* layer = Layer(described.data, L"L");
    // Fractions are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(std::vector<int>(layer->mColorMult, layer->mColorMult + 4), (std::vector<int>{255, 127, 127, 255}));
    // 0.1 gives 25.5 and so 25, and -1 gives -255: negative amounts are kept, not held at 0.
    EXPECT_EQ(std::vector<int>(layer->mColorAdd, layer->mColorAdd + 4), (std::vector<int>{0, 25, 0, -255}));
}

TEST(FontData, PerCharacterCommands)
{
    TempFolder folder;
    Described described;
    LoadText(described, folder,
             "CreateLayer L; LayerSetImage L 'pics/glyphs.png'; CreateLayer M; LayerSetImage M 'pics/glyphs.png';"
             "LayerSetImageMap L ('a' 'b') ((0 0 4 10) (4 0 6 12));"
             "LayerSetCharOffsets L ('b') ((1 5));"
             "LayerSetCharWidths L ('a') (3);"
             "LayerSetKerningPairs L ('ab' 'ba' 'zq' 'aa') (-2 300 1 1);"
             "LayerSetCharOrders L ('a') (200);");
    ASSERT_TRUE(described.data.IsLoaded());
    FontLayer* layer = Layer(described.data, L"L");
    EXPECT_EQ(layer->FindChar('b')->mImageRect, Rect(4, 0, 6, 12));
    // The taller of the two glyphs, 10 and 12 high, sets the layer height of 12. Counting this
    // offset of 5 would have made it 17.
    EXPECT_EQ(layer->FindChar('b')->mOffsetY, 5);
    // The height is recomputed only by the image map, before the offset was set.
    EXPECT_EQ(layer->mHeight, 12);
    // The explicit width stands although the glyph's rectangle is 4 wide.
    EXPECT_EQ(layer->FindChar('a')->mWidth, 3);
    EXPECT_EQ(layer->FindChar('a')->GetKerning('b'), -2);
    EXPECT_EQ(layer->FindChar('b')->GetKerning('a'), 300 - 256); // the low 8 bits, signed
    // The pair starting with 'z' has data in its block, so it applies too; none is missing.
    EXPECT_EQ(layer->FindChar('z')->GetKerning('q'), 1);
    EXPECT_EQ(layer->FindChar('a')->mOrder, 200);
    // The picture is found next to the description and loaded once for both layers.
    ASSERT_EQ(described.host.loadedPaths.size(), 1u);
    // Dropping the last 8 characters removes "font.txt" and leaves the folder with its separator.
    EXPECT_EQ(described.host.loadedPaths[0], described.data.mSourceFile.substr(0, described.data.mSourceFile.size() - 8) +
                                                 "pics/glyphs.png");
    EXPECT_EQ(Layer(described.data, L"M")->mImage, layer->mImage);
}

// The second pair starts with a character whose block has no data, which ends the command quietly.
// Its 'a' is written as \x0061 because a plain a would be taken as another hex digit of the escape
// before it.
TEST(FontData, KerningStopsAtAPairWithoutData)
{
    TempFolder folder;
    Described described;
    // The file is 8-bit: the character 0x4E2D cannot be written, so use a second block
    // through a UTF-16 file.
    std::wstring text = L"CreateLayer L; LayerSetCharWidths L ('a' 'b') (1 1);"
                        L"LayerSetKerningPairs L ('ab' '\x4e2d\x0061' 'ba' 'x') (1 2 3 4);";
    // The byte order mark for little-endian UTF-16, so each character follows with its low byte
    // first: 0x4E2D becomes 2D 4E. Two bytes are enough because no character here lies above
    // 0xFFFF.
    std::string bytes = "\xFF\xFE";
    for (wchar_t ch : text) {
        bytes += char(ch & 0xFF);
        bytes += char(ch >> 8);
    }
    LoadText(described, folder, bytes);
    ASSERT_TRUE(described.data.IsLoaded()) << described.data.messages.size();
    FontLayer* layer = Layer(described.data, L"L");
    EXPECT_EQ(layer->FindChar('a')->GetKerning('b'), 1);
    EXPECT_EQ(layer->FindChar('b')->GetKerning('a'), 0); // dropped with the pairs after the gap
    // The last entry, 'x', is not a pair at all, yet nothing is reported, because the command
    // stopped before reaching it.
    EXPECT_TRUE(described.data.messages.empty());
}

TEST(FontData, LegacyWidthFiles)
{
    TempFolder folder;
    // The layer points at this very picture instead of a copy, so it is declared before the font
    // data and outlives it.
    MemoryImage picture;
    picture.CreateBlank(40, 9);

    FontData data;
    // The first line gives the width of the space and the ascent; each further line gives a
    // character and its width. Glyphs lie side by side in file order at full picture height, so
    // the third starts at 4 + 6 = 10.
    ASSERT_TRUE(data.LoadLegacyWidths(&picture, folder.Write("w.txt", "5 12\na 4\nb 6\n\xE9 3\n")));
    EXPECT_TRUE(data.IsLoaded());
    FontLayer* layer = Layer(data, L"");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->mImage, &picture);
    EXPECT_EQ(layer->mAscent, 12);
    EXPECT_EQ(layer->mHeight, 9);
    EXPECT_EQ(layer->FindChar(' ')->mWidth, 5);
    EXPECT_EQ(layer->FindChar('a')->mImageRect, Rect(0, 0, 4, 9));
    EXPECT_EQ(layer->FindChar('b')->mImageRect, Rect(4, 0, 6, 9));
    EXPECT_EQ(layer->FindChar(0xE9)->mImageRect, Rect(10, 0, 3, 9)); // high bytes index the page unsigned
    // A capital without a glyph is mapped to its small letter when that one has a glyph. Neither C
    // nor c is listed, so C keeps mapping to itself.
    EXPECT_EQ(data.mCharMap['A'], 'a');
    EXPECT_EQ(data.mCharMap['B'], 'b');
    EXPECT_EQ(data.mCharMap['C'], 'C');
    // Font data that is already loaded refuses a second widths file.
    EXPECT_FALSE(data.LoadLegacyWidths(&picture, folder.Write("w2.txt", "1 1\n")));

    FontData negative;
    EXPECT_FALSE(negative.LoadLegacyWidths(&picture, folder.Write("neg.txt", "5 12\na -4\n")));
    EXPECT_FALSE(negative.IsLoaded());
    FontData huge;
    // The two widths add up to 4000000000, which does not fit a 32-bit int, so the file must be
    // refused instead of the position wrapping round.
    EXPECT_FALSE(huge.LoadLegacyWidths(&picture, folder.Write("huge.txt", "5 12\na 2000000000\nb 2000000000\n")));

    FontData missing;
    // Writing an empty file and adding to its path gives a name in an existing folder where no
    // file is.
    EXPECT_FALSE(missing.LoadLegacyWidths(&picture, folder.Write("x", "") + ".absent"));
    EXPECT_FALSE(missing.IsLoaded());

    // A pipe, folder or device under the name is no widths file, and reading it never waits.
    const std::string path = folder.Write("planted", "");
    for (const test::Planted& planted : test::NonRegularFiles()) {
        // Clears what the previous round planted, so that the name is free for the next kind.
        std::filesystem::remove_all(path);
        // Planting must succeed, because a name with nothing behind it is refused too and the
        // check below would then prove nothing.
        ASSERT_TRUE(planted.make(path)) << planted.what;
        // Set up after planting and before loading, so that it is in place while the load runs.
        test::PipeWatch watch(path);
        FontData none;
        EXPECT_FALSE(none.LoadLegacyWidths(&picture, path)) << planted.what;
        EXPECT_EQ(watch.Waiters(), 0) << planted.what;
    }
}
