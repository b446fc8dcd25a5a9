// Settings, files, the command line and the string table of the application object, on a
// settings store and a user data folder in a temporary folder.
#include "AppTestSupport.h"

#include "framework/common/Buffer.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "platform/AtomicFile.h"
#include "platform/LinkOpener.h"
#include "platform/SettingsStore.h"
#include "tests/support/PlantedFiles.h"

#include <fstream>
#include <sstream>

namespace Mivo::test {
namespace {

// Works on application objects that have not been through `Init`, so each test decides when
// settings are loaded and can set fields before that. The store lives on disk between two such
// objects, which is how one test can play several runs of the program.
class SettingsTest : public AppTest {
protected:
    SettingsTest()
    {
        mFolder = mRuntime / "settings-test";
        std::filesystem::create_directories(mFolder / "store");
        std::filesystem::create_directories(mFolder / "data");
        platform::SetSettingsRoot((mFolder / "store").string());
        SetUserDataFolder((mFolder / "data").string());
    }
    // The two folders are set outside the application object and would otherwise stay in force for
    // the tests that follow.
    ~SettingsTest() override
    {
        platform::SetSettingsRoot("");
        SetUserDataFolder("");
    }
    // A fresh application object, as a new run of the program would make.
    std::unique_ptr<TestApp> NewRun(const std::string& regKey = "Maker\\Game")
    {
        // Nothing is loaded here: the object holds its built-in defaults until the test calls
        // `LoadSettings`.
        auto app = std::make_unique<TestApp>(*mClock);
        app->mRegKey = regKey;
        return app;
    }
    // Reads the store without going through the application, so a mistake made alike in its
    // reading and writing cannot hide. The four bytes are joined lowest first: 2D 00 00 00 gives
    // 45. A missing value or one of another length gives 0xdeadbeef, which fails the comparison.
    uint32_t StoredDword(const std::string& name)
    {
        platform::SettingValue value;
        EXPECT_TRUE(platform::ReadSetting("SOFTWARE\\Maker\\Game", name, &value)) << name;
        return value.data.size() == 4 ? value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                                            uint32_t(value.data[3]) << 24
                                      : 0xdeadbeef;
    }
    std::filesystem::path mFolder;
};

TEST_F(SettingsTest, SavedSettingsComeBackInTheNextRun)
{
    auto first = NewRun();
    // Volumes are stored as whole percents, cut and not rounded: 0.456 is stored as 45 and comes
    // back as 0.45, and 0.999 as 99 rather than 100.
    first->mMusicVolume = 0.456;
    first->mSfxVolume = 0.999;
    // The mute count is stored only as a flag, so three mutes come back as one.
    first->mMuteCount = 3;
    first->mAutoMuteCount = 1;
    first->mIsWindowed = false;
    // A negative position must survive being stored in an unsigned 32-bit value; -40 is held as
    // 0xFFFFFFD8.
    first->mPreferredX = -40;
    first->mPreferredY = 300;
    first->mCustomCursorsEnabled = true;
    first->mWaitForVSync = true;
    first->SaveSettings();
    first.reset();

    EXPECT_EQ(StoredDword("MusicVolume"), 45u);
    EXPECT_EQ(StoredDword("SfxVolume"), 99u);
    EXPECT_EQ(StoredDword("Muted"), 1u);
    EXPECT_EQ(StoredDword("ScreenMode"), 1u);
    // Saving clears the mark and loading sets it, as the last check of this test shows. A run that
    // finds it still set knows that the one before never saved.
    EXPECT_EQ(StoredDword("InProgress"), 0u);

    auto second = NewRun();
    second->LoadSettings();
    EXPECT_TRUE(second->mSettingsLoaded);
    EXPECT_DOUBLE_EQ(second->mMusicVolume, 0.45);
    EXPECT_DOUBLE_EQ(second->mSfxVolume, 0.99);
    EXPECT_EQ(second->mMuteCount, 1);
    EXPECT_FALSE(second->mIsWindowed);
    EXPECT_EQ(second->mPreferredX, -40);
    EXPECT_EQ(second->mPreferredY, 300);
    EXPECT_TRUE(second->mCustomCursorsEnabled);
    EXPECT_TRUE(second->mWaitForVSync);
    EXPECT_TRUE(second->mLastRunClean);
    EXPECT_EQ(StoredDword("InProgress"), 1u);
}

// Follows the mark over several runs: the first leaves it set, the second finds it and clears it
// by saving, and the third finds a clean state.
TEST_F(SettingsTest, InProgressMarksARunThatEndedWithoutSaving)
{
    auto crashed = NewRun();
    crashed->LoadSettings();
    crashed->mSettingsLoaded = false; // dies before Shutdown could save
    crashed.reset();
    auto crashedBefore = NewRun();
    crashedBefore->LoadSettings();
    // The flag describes the run before this one, so it has to be taken from the store before
    // loading sets the mark again.
    EXPECT_FALSE(crashedBefore->mLastRunClean);
    crashedBefore->SaveSettings();
    auto cleanBefore = NewRun();
    cleanBefore->LoadSettings();
    EXPECT_TRUE(cleanBefore->mLastRunClean);

    // A screensaver run leaves the mark as it found it.
    cleanBefore->SaveSettings();
    auto saver = NewRun();
    // Must be set before loading, since that is where an ordinary run would change the mark from 0
    // to 1.
    saver->mIsScreenSaver = true;
    saver->LoadSettings();
    EXPECT_EQ(StoredDword("InProgress"), 0u);
}

// Without a key there is no place in the store that belongs to the program, so each call must fail
// or do nothing, and the volume set by hand stays as it was.
TEST_F(SettingsTest, AnEmptyRegistryKeyReadsAndWritesNothing)
{
    auto app = NewRun("");
    app->mMusicVolume = 0.3;
    app->LoadSettings();
    app->SaveSettings();
    EXPECT_DOUBLE_EQ(app->mMusicVolume, 0.3);
    EXPECT_FALSE(app->WriteRegistryText("Name", "x"));
    bool flag = false;
    EXPECT_FALSE(app->ReadRegistryBool("Muted", &flag));
    EXPECT_FALSE(app->DeleteRegistryKey(L"Test3D"));
    // Not even an empty folder for a key may have been created.
    EXPECT_TRUE(std::filesystem::is_empty(mFolder / "store"));
}

// A setting is taken only if both its type and its length are right. Text under a volume's name
// and a two-byte value marked as a DWORD are ignored, so both volumes keep their default of 0.85.
TEST_F(SettingsTest, OnlyDwordValuesChangeSettings)
{
    auto writer = NewRun();
    EXPECT_TRUE(writer->WriteRegistryText("MusicVolume", "10"));
    const uint8_t shortValue[2] = {1, 0};
    EXPECT_TRUE(writer->WriteRegistryValue("SfxVolume", platform::kSettingDword, shortValue, 2));
    // Unlike what saving writes, a count above 1 is possible in the store and is taken as it
    // stands, so it needs three calls of `Unmute`.
    EXPECT_TRUE(writer->WriteRegistryDword("Muted", 3));

    auto app = NewRun();
    app->LoadSettings();
    EXPECT_DOUBLE_EQ(app->mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app->mSfxVolume, 0.85);
    ASSERT_EQ(app->mMuteCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(app->mMuteCount, 0);
        app->Unmute(false);
    }
    EXPECT_EQ(app->mMuteCount, 0);
}

TEST_F(SettingsTest, ValueNamesWithABackslashLiveInASubkey)
{
    // The backslash at the end of the key must not lead to an empty level in the path: the value
    // is found under the plain key below.
    auto app = NewRun("Maker\\Game\\");
    // The part before the backslash becomes a subkey and the rest the value's name.
    ASSERT_TRUE(app->WriteRegistryDword("Test3D\\RuntimeError", 1));
    platform::SettingValue value;
    EXPECT_TRUE(platform::ReadSetting("SOFTWARE\\Maker\\Game\\Test3D", "RuntimeError", &value));

    uint8_t bytes[2] = {};
    // `length` goes in as the buffer's size and comes out as the value's size. The buffer is
    // smaller than a DWORD on purpose, and the read still succeeds with the low bytes copied.
    uint32_t type = 0, length = sizeof bytes;
    ASSERT_TRUE(app->ReadRegistryValue("Test3D\\RuntimeError", &type, bytes, &length));
    EXPECT_EQ(type, platform::kSettingDword);
    EXPECT_EQ(length, 4u); // the value's own length, though only two bytes were copied
    EXPECT_EQ(bytes[0], 1);

    // Deleting is meant for subkeys below the program's own key, so an empty name, a step upwards
    // and forward slashes are all refused.
    for (const wchar_t* refused : {L"", L"Test3D\\..", L"../Game", L"a/b"})
        EXPECT_FALSE(app->DeleteRegistryKey(refused)) << WStringToString(refused);
    // Removes the subkey together with the value in it, as the failing read afterwards shows.
    EXPECT_TRUE(app->DeleteRegistryKey(L"Test3D"));
    EXPECT_FALSE(app->ReadRegistryValue("Test3D\\RuntimeError", &type, bytes, &length));

    ASSERT_TRUE(app->WriteRegistryDword("Is3D", 1));
    EXPECT_TRUE(app->DeleteRegistryValue(L"Is3D"));
    bool is3D = false;
    EXPECT_FALSE(app->ReadRegistryBool("Is3D", &is3D));
}

// The table's entry wins over the key set on the object, and it does so before the first access:
// the mark is found under the new key.
TEST_F(SettingsTest, AStringTableEntryReplacesTheRegistryKey)
{
    auto app = NewRun("Other\\Key");
    app->SetString("RegistryKey", L"Maker\\Game");
    app->LoadSettings();
    EXPECT_EQ(app->mRegKey, "Maker\\Game");
    EXPECT_EQ(StoredDword("InProgress"), 1u);
}

// -- Files --

TEST_F(SettingsTest, FilesAreWrittenWholeOrNotAtAll)
{
    auto app = NewRun();
    // Neither of the two inner folders exists yet, so the write has to create them.
    std::string name = (mFolder / "data" / "deep" / "er" / "save.dat").string();
    ASSERT_TRUE(app->WriteBytesToFile(name, "first", 5));
    EXPECT_TRUE(app->FileExists(name));

    Buffer buffer;
    ASSERT_TRUE(app->ReadBufferFromFile(name, &buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetBytes()), size_t(buffer.GetByteLength())), "first");

    // Breaks off the second write. The file must keep its first content, five bytes, because the
    // new bytes may replace it only once they are complete; -1 turns the injected failure off
    // again.
    platform::InjectWriteFailureAfter(3);
    EXPECT_FALSE(app->WriteBytesToFile(name, "second", 6));
    platform::InjectWriteFailureAfter(-1);
    ASSERT_TRUE(app->ReadBufferFromFile(name, &buffer));
    EXPECT_EQ(buffer.GetByteLength(), 5);
    // Looks at every entry of the folder, since an interrupted write could leave its temporary
    // file beside the real one.
    for (const auto& entry : std::filesystem::directory_iterator(mFolder / "data" / "deep" / "er"))
        EXPECT_EQ(entry.path().filename(), "save.dat") << "a temporary file stayed behind";

    std::string missing = (mFolder / "data" / "missing.dat").string();
    EXPECT_FALSE(app->FileExists(missing));
    EXPECT_FALSE(app->ReadBufferFromFile(missing, &buffer));
}

// Only a name with nothing behind it is missing; what is there but will not open is not,
// so that nobody makes a new file over it.
TEST_F(SettingsTest, OnlyANameWithNothingBehindItIsMissing)
{
    auto app = NewRun();
    const std::filesystem::path data = mFolder / "data";
    std::filesystem::create_directories(data / "folder.dat");
    // A link that points to itself can never be opened, but the name is taken, so it does not
    // count as missing.
    std::filesystem::create_symlink("loop.dat", data / "loop.dat");
    // An ordinary file used as a folder in a path: nothing can exist below it, so "file/below.dat"
    // is missing.
    std::ofstream(data / "file") << "not a folder";
    ASSERT_TRUE(app->WriteBytesToFile((data / "Save.dat").string(), "x", 1));
    // The 5000-letter name is longer than a file system accepts, so nothing can be behind it.
    // "SAVE.DAT" finds the file written as "Save.dat", because names are matched without regard to
    // case.
    const std::pair<std::string, bool> cases[] = {
        {"missing.dat", true},          {"no/such/folder.dat", true}, {"file/below.dat", true},
        {std::string(5000, 'n'), true}, {"folder.dat", false},        {"loop.dat", false},
        {"SAVE.DAT", false},
    };
    for (const auto& [name, missing] : cases) {
        std::string path = (data / name).string();
        EXPECT_EQ(app->IsFileMissing(path), missing) << name;
        Buffer buffer;
        // Existing and being readable are tested together: only the regular file passes, while the
        // folder and the looping link are neither missing nor readable.
        EXPECT_EQ(app->FileExists(path) && app->ReadBufferFromFile(path, &buffer), name == "SAVE.DAT") << name;
    }
    // Anything but a regular file is there but will not open, and opening never waits on it.
    for (const Planted& planted : NonRegularFiles()) {
        const std::filesystem::path at = data / "planted.dat";
        // Clears away what the previous round planted, as all of them use the same name.
        std::filesystem::remove_all(at);
        ASSERT_TRUE(planted.make(at)) << planted.what;
        // Set up after the file is planted and before the three calls, so that it can tell whether
        // one of them waited.
        PipeWatch watch(at);
        Buffer buffer;
        EXPECT_FALSE(app->IsFileMissing(at.string())) << planted.what;
        EXPECT_FALSE(app->FileExists(at.string())) << planted.what;
        EXPECT_FALSE(app->ReadBufferFromFile(at.string(), &buffer)) << planted.what;
        EXPECT_EQ(watch.Waiters(), 0) << "opening waited on " << planted.what;
    }
}

// -- Command line --

class OptionRecorder : public TestApp {
public:
    using TestApp::TestApp;
    // Records the options instead of applying them, so the splitting can be tested by itself with
    // names the application would refuse.
    void ApplyCommandLineOption(const std::string& name, const std::string& value) override
    {
        mOptions.emplace_back(name, value);
    }
    std::vector<std::pair<std::string, std::string>> mOptions;
};

// Covers one line of text that still has to be split. Quotes group characters and are dropped, and
// a closing quote also ends an option, so "-a" directly followed by -b gives two. Only the first
// '=' separates name and value; a later one is lost, which turns -y=1=2 into the value 12.
TEST_F(SettingsTest, ArgumentTextSplitsIntoOptions)
{
    using Options = std::vector<std::pair<std::string, std::string>>;
    const std::pair<const char*, Options> cases[] = {
        {"-play", {{"-play", ""}}},
        {"-record -recnum=3", {{"-record", ""}, {"-recnum", "3"}}},
        {"-demofile=\"a b.dmo\"", {{"-demofile", "a b.dmo"}}},
        {"\"-changedir=c:\\my games\" -play", {{"-changedir", "c:\\my games"}, {"-play", ""}}},
        {"-a  -b", {{"-a", ""}, {"-b", ""}}},
        {"\"-a\"-b", {{"-a", ""}, {"-b", ""}}},
        {"-x= -y=1=2", {{"-x", ""}, {"-y", "12"}}},
        {"=v -n", {}}, // no name yet: everything goes on into the value
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        OptionRecorder app(*mClock);
        app.SplitCommandLine(text);
        EXPECT_EQ(app.mOptions, expected) << text;
    }
}

// Arguments from the process are already separated, so spaces and quotes inside one never start
// another option: the text -crash within the file name stays part of the value. Empty arguments
// are skipped, and one that begins with '=' is taken whole as a name.
TEST_F(SettingsTest, EachArgumentIsOneOptionWhateverItHolds)
{
    using Options = std::vector<std::pair<std::string, std::string>>;
    const std::pair<std::vector<std::string>, Options> cases[] = {
        {{"-demofile=my\" -crash \"x.dmo"}, {{"-demofile", "my -crash x.dmo"}}},
        {{"-play -crash"}, {{"-play -crash", ""}}},
        {{"-changedir=/my games", "", "-play"}, {{"-changedir", "/my games"}, {"-play", ""}}},
        {{"=v", "-n"}, {{"=v", ""}, {"-n", ""}}},
    };
    for (const auto& [arguments, expected] : cases) {
        OptionRecorder app(*mClock);
        // The first argument is the program's own name and must not appear among the options.
        std::vector<std::string> line = {"game"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        platform::SetProcessArguments(line);
        app.ParseCommandLine();
        EXPECT_EQ(app.mOptions, expected) << arguments[0];
    }
    // The arguments belong to the process and not to the object, so they are cleared for later
    // tests.
    platform::SetProcessArguments({});
}

// Only the options of the list are taken; the debug output is echoed to the terminal by
// the environment (MIVO_DEBUG_STDERR), not by an option.
TEST_F(SettingsTest, AnUnknownOptionIsFatalWithAFailingExitCode)
{
    struct Case {
        const char* line;
        const char* refused;
        bool playing; // the options before the refused one were taken
    };
    // Options are applied one after another as they are found, so -play has taken effect before
    // -foo is refused. Names are compared with their case, which is why -Play is unknown.
    const Case cases[] = {
        {"-play -foo=bar", "-foo", true},
        {"-stderr", "-stderr", false},
        {"-Play", "-Play", false},
    };
    for (const auto& [line, refused, playing] : cases) {
        auto app = NewRun();
        // The test application reports an exit as an exception; reaching the line after the call
        // means that the option was accepted.
        try {
            app->SplitCommandLine(line);
            ADD_FAILURE() << line << ": no exit";
        } catch (const ExitCalled& exit) {
            EXPECT_EQ(exit.code, 1) << line;
        }
        ASSERT_EQ(app->mFatalTexts.size(), 1u) << line;
        EXPECT_EQ(app->mFatalTexts[0], std::string("Invalid command line parameter: ") + refused);
        // The boxes of all cases collect in one list, so only the last one belongs to this case,
        // and the list must not be empty before it is read.
        ASSERT_FALSE(mWindows.mBoxes.empty());
        EXPECT_EQ(mWindows.mBoxes.back().caption, "FATAL ERROR");
        EXPECT_EQ(app->mPlaying, playing) << line;
    }
}

TEST_F(SettingsTest, DemoOptionsChooseTheDemoFile)
{
    // The folder's name is joined directly with file names below, so it has to end with a
    // separator.
    std::string data = GetUserDataFolder();
    auto app = NewRun();
    // A plain file name is placed in the user data folder, while the absolute one below is kept
    // unchanged.
    app->SplitCommandLine("-demofile=\"a b.dmo\"");
    EXPECT_EQ(app->mDemoFileName, data + "a b.dmo");
    app->SplitCommandLine("-demofile=/var/x.dmo -screensaver -changedir=/tmp");
    EXPECT_EQ(app->mDemoFileName, "/var/x.dmo");
    EXPECT_TRUE(app->mIsScreenSaver);
    EXPECT_EQ(app->mStartFolder, "/tmp");

    for (int n : {2, 3, 4, 5, 6})
        std::ofstream(data + "mivoapp" + std::to_string(n) + ".dmo") << n;
    // Without a number, -recnum records to the one after the highest present: 2 to 6 exist, so it
    // takes 7. File 2 is deleted and 3 stays, which leaves the five numbers 3 to 7. It also
    // overrides the -play before it.
    app->SplitCommandLine("-play -recnum");
    EXPECT_EQ(app->mDemoFileName, data + "mivoapp7.dmo");
    EXPECT_TRUE(app->mRecording);
    EXPECT_FALSE(app->mPlaying);
    EXPECT_FALSE(std::filesystem::exists(data + "mivoapp2.dmo"));
    EXPECT_TRUE(std::filesystem::exists(data + "mivoapp3.dmo"));
}

TEST_F(SettingsTest, DemoNumbersAreRangeChecked)
{
    std::string data = GetUserDataFolder();
    for (int n : {3, 4, 5})
        std::ofstream(data + "mivoapp" + std::to_string(n) + ".dmo") << n;
    // The number counts back from the next free one, here 6: 2 gives 6 - 2 = 4. Anything below 1
    // is raised to 1 and gives the newest, 5. The largest int gives 6 - 2147483647 = -2147483641,
    // so the subtraction stays in range.
    const std::pair<const char*, const char*> played[] = {
        {"-playnum=-2147483648", "mivoapp5.dmo"},
        {"-playnum=2147483647", "mivoapp-2147483641.dmo"},
        {"-playnum=2", "mivoapp4.dmo"},
    };
    for (const auto& [option, file] : played) {
        auto app = NewRun();
        app->SplitCommandLine(option);
        EXPECT_EQ(app->mDemoFileName, data + file) << option;
    }
    // These do not fit into an int. They are refused with a failing exit code rather than cut to
    // the nearest limit.
    for (const char* option : {"-playnum=2147483648", "-recnum=-99999999999999999999"}) {
        auto app = NewRun();
        try {
            app->SplitCommandLine(option);
            ADD_FAILURE() << "no exit: " << option;
        } catch (const ExitCalled& exit) {
            EXPECT_EQ(exit.code, 1) << option;
        }
    }
}

// -- Clipboard and web links --

TEST_F(SettingsTest, ClipboardTextGoesOutAndComesBackUnlessADemoPlays)
{
    auto app = NewRun();
    // The byte 0xE9 is not valid UTF-8 by itself, so this also checks that the text returns byte
    // for byte.
    app->CopyToClipboard("caf\xe9 menu");
    EXPECT_EQ(app->ReadClipboardText(), "caf\xe9 menu");
    // During playback both directions are shut off, since a demo must not depend on the clipboard
    // of the machine it plays on. The earlier text is still there afterwards, so the ignored copy
    // did not touch it.
    app->mPlaying = true;
    app->CopyToClipboard("ignored");
    EXPECT_EQ(app->ReadClipboardText(), "");
    app->mPlaying = false;
    EXPECT_EQ(app->ReadClipboardText(), "caf\xe9 menu");
}

TEST_F(SettingsTest, OnlyWebLinksAreOpenedAndOnlyOnce)
{
    std::vector<std::string> opened;
    // Stands in for the browser and reports success, so the test sees exactly which links would
    // have been opened.
    platform::SetLinkHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto app = NewRun();
    EXPECT_TRUE(app->OpenURL("https://example.org/a b;$(x)", true));
    EXPECT_TRUE(app->OpenURL("https://example.org/a b;$(x)", true)); // still pending
    // Other schemes, a line break inside the link, a leading dash and an empty text are refused. A
    // refused call also leaves no link pending, although one was pending before the loop.
    for (const char* refused : {"file:///etc/passwd", "javascript:x", "http://a\nb", "-https://x", ""}) {
        EXPECT_FALSE(app->OpenURL(refused)) << refused;
        EXPECT_FALSE(app->mOpeningURL) << refused;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b;$(x)"}));

    // The second argument asks the program to end once the link is open. That happens only when
    // the program loses its activation, so the next two lines supply that step.
    EXPECT_TRUE(app->OpenURL("http://example.org", true));
    app->mActive = false; // the browser takes the activation
    app->UpdateActiveState();
    EXPECT_FALSE(app->mOpeningURL);
    EXPECT_TRUE(app->mShutdown);
    // The handler refers to the local list `opened`, so it has to be removed before the test
    // returns.
    platform::SetLinkHandler(nullptr);
}

// -- String table and fatal errors --

TEST_F(SettingsTest, StringTableHoldsTheBuiltInTextsAndTakesReplacements)
{
    auto app = NewRun();
    EXPECT_EQ(app->mStringTable.size(), 8u);
    EXPECT_EQ(app->GetString("DIALOG_BUTTON_OK", L""), L"OK");
    // Only the first 36 characters are compared, which is why the expected text breaks off inside
    // a word.
    EXPECT_EQ(app->GetString("NEW_VERSION_BODY", L"").substr(0, 36), L"There is an update available for thi");
    // This name is not in the table, so the caller's fallback is returned.
    EXPECT_EQ(app->GetString("YOU_NEED_DIRECTX", L"fallback"), L"fallback");
    app->SetString("DIALOG_BUTTON_OK", L"Fine");
    // This entry supplies the caption of the error box, so replacing it changes what the popup
    // below shows. The popup itself returns to its caller, unlike the refused command line options
    // above, which end the program.
    app->SetString("FATAL_ERROR", L"Oops");
    EXPECT_EQ(app->GetString("DIALOG_BUTTON_OK", L""), L"Fine");
    app->FatalErrorPopup("broken");
    ASSERT_FALSE(mWindows.mBoxes.empty());
    EXPECT_EQ(mWindows.mBoxes.back().caption, "Oops");
    EXPECT_EQ(mWindows.mBoxes.back().text, "broken");
    EXPECT_TRUE(mWindows.mBoxes.back().error);
}

} // namespace
} // namespace Mivo::test
