#pragma once
// The game, headless, for tests: the real `GameApp` on the test window system, a virtual
// clock, the in-memory test display and the test audio output, with its settings, user data
// and single-instance lock in a temporary folder of its own.
//
// [X] the real main loop: step by step (`RunUpdates`) or whole (`Start`, ended by a script
//     action that shuts the game down)
// [X] a script of input (move, press, release, key, text) and actions at given updates;
//     input goes through the window procedure and the application's input queue like a
//     player's, and reaches the widgets in the update it is given for
// [X] the presented frame as a picture, compared with golden PNGs (GoldenImage.h)
// [X] the game's start-up sequence (logos, title, loading), when a test asks for it with
//     `mStartUp`; without it the game starts with no screen, for tests that place their own
// [X] a content folder (loose files or a main.pak) that becomes the working folder and
//     holds the sound library's storages; without one, nothing of the build's content is
//     seen
// [ ] 3D: off unless a test switches automatic 3D back on before `StartGame`
// [ ] the sound mixer thread: the sound library's work is pumped by hand (silent)

#include "framework/common/Paths.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"
#include "framework/resources/PakInterface.h"
#include "framework/widgets/Widget.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UIStyleCatalog.h"
#include "library/SoundDevice_t.h"
#include "library/Stg_t.h"
#include "platform/AudioOutput.h"
#include "platform/CommandLine.h"
#include "platform/DisplaySurface.h"
#include "platform/SettingsStore.h"
#include "platform/WindowMessages.h"
#include "platform/test/TestAudioOutput.h"
#include "platform/test/TestDisplay.h"
#include "platform/test/TestWindowSystem.h"
#include "platform/test/VirtualClock.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestGameApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Mivo::test {

class GameFixture : public ::testing::Test {
protected:
    // A move to (x, y), a press and a release there, in three updates.
    static void Click(TestGameApp& game, int x, int y) { game.Click(x, y); }

    // The centre of `child`, a widget placed directly in `parent`, on the screen.
    static Point CentreOf(const Widget& parent, const Widget& child)
    {
        return Point(parent.mX + child.mX + child.mWidth / 2, parent.mY + child.mY + child.mHeight / 2);
    }

    GameFixture()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() /
                  ("mivo-game-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(mFolder);
        for (const char* sub : {"run", "data", "config", "settings", "program"})
            std::filesystem::create_directories(mFolder / sub);
        SetEnv("XDG_RUNTIME_DIR", "run");
        SetEnv("XDG_DATA_HOME", "data");
        SetEnv("XDG_CONFIG_HOME", "config");
        platform::SetSettingsRoot((mFolder / "settings").string());
        // Init reads the process's arguments, which here are the test runner's.
        platform::SetProcessArguments({"mivo_test"});
        platform::SetActiveWindowSystem(&mWindows);
        platform::SetActiveDisplayBackend(&mScreen);
        platform::SetActiveAudioOutput(&mAudio);
        Sound::SoundDevice_t::SetManualPump(true);
        mContentFolder = mFolder / "program";
        mOldWorkingFolder = std::filesystem::current_path();
        mOldUserDataFolder = GetUserDataFolder();
    }
    ~GameFixture() override
    {
        EndGame();
        Sound::SoundDevice_t::SetManualPump(false);
        platform::SetActiveAudioOutput(nullptr);
        platform::SetActiveDisplayBackend(nullptr);
        platform::SetActiveWindowSystem(nullptr);
        platform::SetSettingsRoot("");
        SetUserDataFolder(mOldUserDataFolder);
        std::filesystem::current_path(mOldWorkingFolder);
        for (const auto& [name, value] : mSavedEnv) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    // Deletes the game (a recorded demo is written then) and what it left process-wide, so
    // that another game can start, in this test or the next.
    void EndGame()
    {
        mGame.reset();
        // The next game mounts its own content and extracts its own resources.
        gPakInterface->UnmountAll();
        ClearResourcePointers();
        UIStyleCatalog::Instance().Clear();
    }

    // A content folder to run the game in: its loose files and its "main.pak" are what the
    // game reads, and its "sounddescr" and "sounds" folders are the sound library's. Call
    // before `StartGame`.
    void UseContentFolder(const std::filesystem::path& folder) { mContentFolder = folder; }

    // The build's own content: its "main.pak" and sound folders (beside the program in
    // `folder`) are copied into the content folder. Call before `StartGame`.
    void UseBuiltContent(const std::filesystem::path& folder)
    {
        std::filesystem::copy_file(folder / "main.pak", mContentFolder / "main.pak",
                                   std::filesystem::copy_options::overwrite_existing);
        for (const char* sub : {"sounddescr", "sounds"})
            std::filesystem::copy(folder / sub, mContentFolder / sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
    }

    // Copies the files of `source` (a fixture folder below tests/data) into the content
    // folder, keeping their relative paths and bytes.
    void CopyContentFrom(const std::filesystem::path& source)
    {
        std::filesystem::copy(source, mContentFolder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // Writes a data file below the content folder, making its folders; each LF of `text`
    // becomes the CR LF that the game's data files have.
    void WriteContentFile(const std::string& relativePath, const std::string& text)
    {
        const std::filesystem::path path = mContentFolder / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::string bytes;
        for (char c : text)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Writes `image` as a PNG file below the content folder, making its folders.
    void WriteContentPicture(const std::string& relativePath, MemoryImage& image)
    {
        const std::filesystem::path path = mContentFolder / relativePath;
        std::filesystem::create_directories(path.parent_path());
        ImageLib::Image picture;
        picture.mWidth = image.GetWidth();
        picture.mHeight = image.GetHeight();
        picture.mBits = image.GetPixels();
        ImageLib::WritePngImage(path.string(), picture);
        picture.mBits = nullptr; // lent by the image
    }

    // Makes the game, applies `prepare`, runs `Init` and shows the window. Automatic 3D is
    // off unless `prepare` turns it on.
    template <typename Prepare>
    TestGameApp& StartGame(Prepare prepare)
    {
        mGame = std::make_unique<TestGameApp>(*mClock);
        TestGameApp& game = *mGame;
        game.mAutoEnable3D = false;
        game.mStartFolder = mContentFolder.string() + "/";
        for (auto [storage, name] : {std::pair{&game.mSoundDescrStorage, "sounddescr"}, {&game.mSoundWaveStorage, "sounds"}}) {
            if (*storage)
                (*storage)->Release();
            *storage = OpenStorage((mContentFolder / name).string(), 0);
        }
        prepare(game);
        game.Init();
        platform::ActiveWindowSystem().ShowWindow(game.mMainWindow, platform::SW_SHOW);
        return game;
    }
    TestGameApp& StartGame()
    {
        return StartGame([](TestGameApp&) {});
    }

    // Runs updates until `done` holds (or the game shut down, or a minute of real time went
    // by, since the loading thread works in real time); whether it holds.
    template <typename Done>
    bool RunUntil(TestGameApp& game, Done done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && !game.mShutdown && std::chrono::steady_clock::now() < limit) {
            game.RunUpdates(1);
            // The loading thread works in real time: while it runs, updates that race ahead
            // of it only draw the same progress again and take its processor.
            if (game.mLoadingThreadStarted && !game.mLoadingThreadCompleted)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                std::this_thread::yield();
        }
        return done();
    }

    // The game on the build's content (`UseBuiltContent`), its logos skipped by a press,
    // run until loading has ended and the title waits for the player. Null when loading
    // did not end.
    TestGameApp* StartLoadedGame(const std::filesystem::path& builtContent)
    {
        UseBuiltContent(builtContent);
        TestGameApp& game = StartGame([](TestGameApp& app) { app.mStartUp = true; });
        game.mScript.Press(0, 1, 1).Release(1, 1, 1);
        return RunUntil(game, [&] { return game.mLoadingCompletionHandled; }) ? &game : nullptr;
    }

    // The last presented frame, opaque.
    std::unique_ptr<MemoryImage> PresentedFrame()
    {
        const int width = mScreen.GetPresentedWidth();
        const int height = mScreen.GetPresentedHeight();
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | mScreen.GetPresentedPixel(x, y);
        auto frame = std::make_unique<MemoryImage>();
        frame->SetPixels(pixels.data(), width, height, true);
        return frame;
    }
    // Compares the last presented frame with a golden picture below tests/data.
    void ExpectFrameMatches(const std::string& goldenName)
    {
        ExpectMatchesGolden(*PresentedFrame(), std::string(MIVO_TEST_DATA_DIR) + "/" + goldenName);
    }

    platform::InstallVirtualClock mClock;
    platform::TestWindowSystem mWindows;
    platform::TestDisplay mScreen;
    platform::TestAudioOutput mAudio;
    std::filesystem::path mFolder;
    std::filesystem::path mContentFolder;
    std::unique_ptr<TestGameApp> mGame;

private:
    void SetEnv(const std::string& name, const char* sub)
    {
        const char* old = std::getenv(name.c_str());
        mSavedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), (mFolder / sub).c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> mSavedEnv;
    std::filesystem::path mOldWorkingFolder;
    std::string mOldUserDataFolder;
};

} // namespace Mivo::test
