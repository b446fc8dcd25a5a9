#pragma once
// The headless game with what the room screen needs from the game's content: the manifest's
// "Init" and "Game" pictures and fonts, the dictionary, settings and widget styles, the shop
// and menu catalogues, one player saved in a temporary folder, and the room screen made and
// given its slot in the application. Effects are counted through a `RoomEffects` that makes
// the usual ones and remembers them.

#include "framework/common/Buffer.h"
#include "framework/resources/ResourceManager.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/RoomDialog.h"
#include "game/meta/RoomEffects.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/board/BoardScreen.h"
#include "game/shell/Termins.h"
#include "game/shell/UIStyleCatalog.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace Mivo::test {

// The effects the room asks for, by kind: "star", "scene <file>", "flight".
class CountedEffects : public RoomEffects {
public:
    std::unique_ptr<Effect> MakeRatingStar(Point from, Point to, EffectListener* listener) override
    {
        mMade.push_back("star");
        return RoomEffects::MakeRatingStar(from, to, listener);
    }
    std::unique_ptr<Effect> MakeScene(const std::string& file, float width, float height, float x, float y) override
    {
        mMade.push_back("scene " + file);
        return RoomEffects::MakeScene(file, width, height, x, y);
    }
    std::unique_ptr<EffectSinus> MakeDishFlight(float fromX, float fromY, float toX, float toY, int phase,
                                                SinusListener* listener) override
    {
        mMade.push_back("flight");
        return RoomEffects::MakeDishFlight(fromX, fromY, toX, toY, phase, listener);
    }

    std::vector<std::string> mMade;
};

class RoomFixture : public GameFixture {
protected:
    RoomFixture()
    {
        CopyContentFrom(MIVO_CONTENT_DIR);
        TestGameApp& game = StartGame();
        ResourceManager& resources = *game.mResourceManager;
        EXPECT_TRUE(resources.LoadManifest("properties/resources.xml"));
        EXPECT_TRUE(resources.LoadGroup("Init") && ExtractInitResources(&resources));
        EXPECT_TRUE(resources.LoadGroup("Game") && ExtractGameResources(&resources));
        Termins::Instance().Load("data/termins.txt");
        GetSettingsFile().Load("data/settings.txt");
        UIStyleCatalog::Instance().Load("ui/interf.txt");
        for (const char* file : {"data/shop.1", "data/shop.2", "data/shop.3"})
            EXPECT_TRUE(ShopCatalogue::Instance().Load(file));
        for (const char* file : {"data/menu.1", "data/menu.2", "data/menu.3"})
            EXPECT_TRUE(MenuCatalog::Instance().Load(file));
        ShopCatalogue::Instance().ResolveImageIds();
        MenuCatalog::Instance().SetCellImages();

        std::filesystem::create_directories(mFolder / "users");
        UserManager& users = UserManager::Instance();
        users.Load((mFolder / "users" / "users.dat").string());
        auto player = std::make_unique<UserRecord>();
        player->name = L"Tester";
        users.AddUser(std::move(player));
        Progress().stageIndex = 0;
        Progress().boardsPlayed = 0;

        game.mRoomDialog = new RoomDialog(&mEffects);
        game.mBoardScreen = new BoardScreen();
    }
    ~RoomFixture() override
    {
        mGame.reset();
        UserManager::Destroy();
        ShopCatalogue::Instance().Clear();
        MenuCatalog::Instance().Clear();
        Termins::Destroy();
    }

    RoomDialog& Room() { return *static_cast<RoomDialog*>(mGame->mRoomDialog); }
    ProgressRecord& Progress() { return *UserManager::Instance().GetProgress(); }

    // Furniture and dishes owned, by name; `placed` as the profile keeps it.
    static void Own(int list, const std::string& name, int placed = 1)
    {
        UserManager::Instance().FindOrAddItem(name, list)->placed = placed;
    }
    static int Placed(int list, const std::string& name)
    {
        const ProfileItem* item = UserManager::Instance().FindItem(name, list);
        return item ? item->placed : -1;
    }

    // Enters the room as the board's level-complete dialog does, and lets it settle.
    void EnterRoom()
    {
        mGame->SwitchScreen(ScreenSwitch::kRoomFromBoard);
        mGame->RunUpdates(1);
    }

    // The screen centre of the strip cell holding `name`, scrolled into view with "Next"
    // when needed; (-1, -1) when there is none.
    Point StripCell(const std::string& name)
    {
        ItemGrid& strip = Room().mStrip;
        for (size_t k = 0; k < strip.mRows[0].mCells.size(); ++k) {
            if (strip.mRows[0].mCells[k].mItem->name != name)
                continue;
            for (;;) {
                int x = int(strip.mX + float(k * 110) - (strip.mContentWidth - strip.mViewWidth) * strip.mScrollX);
                if (x + 110 <= int(strip.mX + strip.mViewWidth) || strip.mScrollX >= 1.0f)
                    return Point(x + 55, int(strip.mY) + 55);
                Room().OnButtonClicked(4);
            }
        }
        return Point(-1, -1);
    }

    // The screen centre of the menu cell holding `name`, or (-1, -1).
    Point MenuCell(const std::string& name)
    {
        MenuGrid& menu = Room().mMenu;
        for (size_t j = 0; j < menu.mRows.size(); ++j) {
            for (size_t k = 0; k < menu.mRows[j].mCells.size(); ++k) {
                if (menu.mRows[j].mCells[k].mDish->name == name)
                    return Point(int(menu.mX) + int(k) * 110 + 55, int(menu.mY) + int(j) * 110 + 55);
            }
        }
        return Point(-1, -1);
    }

    // A left click at `at`, pressed and released in the next update.
    void Click(Point at)
    {
        int now = mGame->mUpdateCount + 1;
        mGame->mScript.Move(now, at.mX, at.mY).Press(now, at.mX, at.mY).Release(now, at.mX, at.mY);
        mGame->RunUpdates(2);
    }

    // The player file's bytes, and what the profile writer makes of the current player.
    std::vector<uint8_t> PlayerFile() const
    {
        std::ifstream in(mFolder / "users" / "Tester.dat", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<uint8_t> WrittenPlayer()
    {
        UserManager& users = UserManager::Instance();
        Buffer buffer;
        users.WriteUser(users.GetUser(users.GetCurrentIndex()), buffer);
        return std::vector<uint8_t>(buffer.GetBytes(), buffer.GetBytes() + buffer.GetByteLength());
    }

    CountedEffects mEffects;
};

} // namespace Mivo::test
