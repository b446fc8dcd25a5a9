#pragma once
// What the meta model tests share: a scratch folder, an application object for the file
// operations the models use, data files parsed from text, and the process-wide catalogues
// emptied after every test.

#include "framework/app/MivoAppBase.h"
#include "framework/common/Buffer.h"
#include "framework/graphics/DDInterface.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/CommentCatalog.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/PuzzleSetList.h"
#include "game/meta/RecipeCatalog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"
#include "game/shell/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Mivo::test {

// An INI text with its lines joined by CR LF, as the data files keep them.
inline std::string CrLf(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

inline void ParseIni(IniFile& ini, const std::string& text)
{
    ini.Parse(text.data(), text.size());
}

inline std::vector<uint8_t> BytesOf(const Buffer& buffer)
{
    const uint8_t* bytes = buffer.GetBytes();
    return bytes ? std::vector<uint8_t>(bytes, bytes + buffer.GetByteLength()) : std::vector<uint8_t>();
}

// `count` layouts with every cell of kind 1 and nothing else.
inline void InstallLayouts(int count)
{
    Buffer file;
    file.WriteInt32(count);
    for (int board = 0; board < count; ++board) {
        for (int i = 0; i < kBoardCells; ++i)
            file.WriteByte(1);
        for (int i = 0; i < 2 * kBoardCells; ++i)
            file.WriteInt32(0);
        for (int i = 0; i < kBoardCells; ++i)
            file.WriteByte(0);
    }
    BoardLayouts::Instance().Load(file);
}

// A game of `stages` stages ("S00", "S01", ...), each with goals drink/eat/stuff and one item
// set; `layouts` board layouts; `maps` secret maps of `parts` parts each; one puzzle set.
inline void InstallGame(int stages, int drink, int eat, int stuff, int layouts = 3, int maps = 3, int parts = 2)
{
    std::string text;
    for (int i = 0; i < stages; ++i) {
        std::string name = (i < 10 ? "S0" : "S") + std::to_string(i);
        text += "[" + name + "]\r\nBoards=0,1\r\nItems0=0;100;0,1,2,3,4\r\nDrinkCount=" +
                std::to_string(drink) + "\r\nEatCount=" + std::to_string(eat) + "\r\nStuffCount=" +
                std::to_string(stuff) + "\r\n";
    }
    IniFile stageFile;
    ParseIni(stageFile, text);
    StageList::Instance().Load(stageFile);
    InstallLayouts(layouts);
    std::string mapText;
    std::string items;
    for (int p = 0; p < parts; ++p)
        items += (p ? ";" : "") + std::string("part,1,2");
    for (int m = 0; m < maps; ++m)
        mapText += "[M" + std::to_string(m) + "]\r\nItems=" + items + "\r\n";
    IniFile mapFile;
    ParseIni(mapFile, mapText);
    SecretMapCatalogue::Instance().Load(mapFile);
    IniFile puzzleFile;
    ParseIni(puzzleFile, CrLf({"[P]"}));
    PuzzleSetList::Instance().Load(puzzleFile);
}

class MetaTest : public ::testing::Test {
protected:
    MetaTest()
    {
        // Pictures are made on the display, as in the game, where the catalogues load after it.
        mApp.mDDInterface = new DDInterface(&mApp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() /
                  ("mivo_meta_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "Users");
    }
    ~MetaTest() override
    {
        StageList::Instance().Clear();
        BoardLayouts::Instance().Clear();
        SecretMapCatalogue::Instance().Clear();
        PuzzleSetList::Instance().Clear();
        RecipeCatalog::Instance().Clear();
        CommentCatalog::Instance().Clear();
        ItemCatalog::Instance().Clear();
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    std::string PathOf(const std::string& name) const { return (mFolder / name).string(); }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path p = mFolder / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    std::vector<uint8_t> ReadFile(const std::string& name) const
    {
        std::ifstream in(mFolder / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(mFolder / name); }

    MivoAppBase mApp; // the file operations of the models go through the application object
    std::filesystem::path mFolder;
};

} // namespace Mivo::test
