#pragma once
// The meta screens' tests run on the game itself, headless, in the committed content: the
// "Init" and "Game" resource groups extracted, the settings, dictionary and catalogues read,
// one player, and every sound of the meta screens recorded by name. The named effects find
// their paths in the content's trajectory set and their pictures by resource id name. Screens and dialogs are
// driven update by update and drawn into a picture of the screen's size.

#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/TrajectorySet.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/PuzzleSetList.h"
#include "game/meta/RecipeCatalog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "platform/CRandom.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo::test {

class MetaScreenFixture : public GameFixture {
protected:
    MetaScreenFixture()
    {
        UseContentFolder(MIVO_CONTENT_DIR);
        TestGameApp& game = StartGame();
        // Screens call their own smooth step from their update, one per update.
        game.mRefreshRateMode = false;
        ResourceManager& resources = *game.mResourceManager;
        EXPECT_TRUE(resources.LoadManifest("properties/resources.xml"));
        EXPECT_TRUE(resources.LoadGroup("Init"));
        EXPECT_TRUE(resources.LoadGroup("Game"));
        ExtractInitResources(&resources);
        ExtractGameResources(&resources);
        GetSettingsFile().Load("data/settings.txt");
        Termins::Instance().Load("data/termins.txt");
        SecretMapCatalogue::Instance().Load("data/secretmaps.txt");
        PuzzleSetList::Instance().Load("data/puzzles.txt");
        RecipeCatalog::Instance().Load("data/recipies.txt");
        game.SetupRewards();
        EXPECT_TRUE(mTrajectories.Load("data/Trajectories.dat", true));
        TrajectorySet::SetShared(&mTrajectories);
        SetResourcePictureLookup(GamePicture);
        auto player = std::make_unique<UserRecord>();
        player->name = L"Tess";
        player->progress.tipsEnabled = false;
        UserManager::Instance().AddUser(std::move(player));
        UserManager::Instance().SetCurrentUser(0);
        SetSoundObserver([this](const std::string& name) { mSounds.push_back(name); });
        platform::CSrand(1);
    }
    ~MetaScreenFixture() override
    {
        SetSoundObserver(nullptr);
        SetResourcePictureLookup(nullptr);
        TrajectorySet::SetShared(nullptr);
        ImageSheetCache::Get().DeleteAll();
        UserManager::Destroy();
        SecretMapCatalogue::Instance().Clear();
        PuzzleSetList::Instance().Clear();
        RecipeCatalog::Instance().Clear();
    }

    ProgressRecord& Progress() { return *UserManager::Instance().GetProgress(); }

    // How often `name` sounded since the last `ClearSounds`.
    int Heard(const std::string& name) const { return int(std::count(mSounds.begin(), mSounds.end(), name)); }
    void ClearSounds() { mSounds.clear(); }

    // `widget` drawn on black into a picture of the screen's size.
    template <typename W>
    std::unique_ptr<MemoryImage> Snapshot(W& widget)
    {
        auto frame = std::make_unique<MemoryImage>();
        frame->CreateBlank(1024, 768);
        Graphics g(frame.get());
        g.SetColor(Color(0, 0, 0, 255));
        g.FillRect(0, 0, 1024, 768);
        g.Translate(widget.mX, widget.mY);
        widget.Draw(&g);
        return frame;
    }
    template <typename W>
    void ExpectLooksLike(W& widget, const std::string& golden)
    {
        ExpectMatchesGolden(*Snapshot(widget), std::string(MIVO_TEST_DATA_DIR) + "/game/meta/" + golden);
    }

    std::vector<std::string> mSounds;
    TrajectorySet mTrajectories;

private:
    static bool GamePicture(const std::string& name, Image*& image)
    {
        const int id = GetResourceIdByName(name);
        if (id == RESOURCE_ID_MAX)
            return false;
        image = GetResourceById(id).image;
        return true;
    }
};

} // namespace Mivo::test
