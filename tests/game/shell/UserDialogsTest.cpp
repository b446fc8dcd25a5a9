// The new-player window and the player list on the loaded game.
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/ScrollbuttonWidget.h"
#include "game/meta/UserManager.h"
#include "game/shell/ChangeUserDialog.h"
#include "game/shell/EditDialog.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"
#include "platform/AtomicFile.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Mivo::test {
namespace {

constexpr int kNewUserId = 101;

class UserDialogsTest : public GameFixture {
protected:
    void SetUp() override
    {
        mLoaded = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(mLoaded, nullptr);
    }
    // Answers the next message box with Enter (Ok) once it has flown in a little.
    void AnswerNextBox() { mLoaded->mScript.Key(mLoaded->mUpdateCount + 20, platform::VK_RETURN); }
    // Runs until the new-player window has reported and is gone.
    void RunUntilNameWindowGone()
    {
        ASSERT_TRUE(RunUntil(*mLoaded, [&] { return mLoaded->FindDialog(kNewUserId) == nullptr; }));
    }
    ChangeUserDialog* OpenPlayerList()
    {
        auto* list = new ChangeUserDialog("UI/ChangeUser.txt", mLoaded);
        mLoaded->AddDialog(list);
        return list;
    }
    static std::vector<std::wstring> Lines(ChangeUserDialog& dialog) { return dialog.GetList()->mLines; }
    // Makes a player through the player list's name window, as typed.
    void TypeNewPlayer(ChangeUserDialog& list, const std::wstring& name)
    {
        list.OnListLineClicked(0, 0, 1);
        auto* window = dynamic_cast<EditDialog*>(mLoaded->FindDialog(kNewUserId));
        ASSERT_NE(window, nullptr);
        window->mEdit->SetText(name);
        window->OnButtonClicked(EditDialog::kOkButton);
        RunUntilNameWindowGone();
    }
    // Runs the game a while, noting the text of a message box that shows and answering it.
    void RunNotingBoxes(std::vector<std::wstring>& told)
    {
        mLoaded->mScript.At(mLoaded->mUpdateCount + 20, [&](TestGameApp& game) {
            if (auto* box = dynamic_cast<MessageDialog*>(game.FindDialog(0))) {
                told.push_back(dynamic_cast<ButtonWidget*>(box->mMessage)->mLabel);
                box->KeyUp(platform::VK_RETURN);
            }
        });
        mLoaded->RunUpdates(80);
        EXPECT_EQ(mLoaded->FindDialog(0), nullptr);
    }
    std::vector<uint8_t> PlayerFileBytes(const std::string& name) const
    {
        std::ifstream in(GetUserDataFolder() + "Users/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TestGameApp* mLoaded = nullptr;
    ReportLog mLog;
};

TEST_F(UserDialogsTest, TheNameFieldTakesWhatAPlayerListStores)
{
    const std::pair<wchar_t, bool> cases[] = {
        {L'a', true},   {L' ', true},    {wchar_t(0xE9), true},  {wchar_t(0xFF), true},  {wchar_t(0x100), false},
        {L'/', false},  {L'\\', false},  {wchar_t(0x1F), false}, {wchar_t(0x7F), false}, {wchar_t(0x9F), false},
        {L'\t', false}, {wchar_t(0x20AC), false},
    };
    for (auto [character, allowed] : cases)
        EXPECT_EQ(EditDialog::IsNameChar(character), allowed) << int(character);

    EditDialog* window = mLoaded->ShowNewUserDialog(&mLog, 0);
    const int at = mLoaded->mUpdateCount + 2;
    mLoaded->mScript.Text(at, L"ABCDEFGHIJKLMNO/P\x100Q");
    mLoaded->RunUpdates(4);
    EXPECT_EQ(window->mEdit->mString, L"ABCDEFGHIJKLMNO") << "15 at most, and only 8-bit name characters";
    EXPECT_FALSE(window->AcceptEditedText(0, L"a/b"));
}

TEST_F(UserDialogsTest, OkTrimsTheNameAndNeedsOne)
{
    EditDialog* window = mLoaded->ShowNewUserDialog(&mLog, 7);
    window->mEdit->SetText(L"   ");
    window->OnButtonClicked(EditDialog::kOkButton);
    EXPECT_NE(window->mState, FlyWindow::kFlyingOut) << "a blank name is ignored";
    window->mEdit->SetText(L"  Ann ");
    window->OnButtonClicked(EditDialog::kOkButton);
    EXPECT_EQ(window->GetName(), L"Ann");
    EXPECT_EQ(window->mState, FlyWindow::kFlyingOut);
    ASSERT_TRUE(RunUntil(*mLoaded, [&] { return !mLog.mReports.empty(); }));
    EXPECT_EQ(mLog.mReports, std::vector<std::string>{"101:1"});
    EXPECT_EQ(window->mTag, 7);

    EditDialog* cancelled = mLoaded->ShowNewUserDialog(&mLog, 0);
    cancelled->OnButtonClicked(2);
    EXPECT_EQ(cancelled->mState, FlyWindow::kFlyingOut) << "Cancel closes with any name";
}

TEST_F(UserDialogsTest, ThePlayerListAddsRefusesDuplicatesAndDeletes)
{
    ChangeUserDialog* list = OpenPlayerList();
    EXPECT_EQ(Lines(*list).size(), 1u);
    UILayout* layout = list->GetLayout();
    EXPECT_TRUE(layout->GetWidget("Select")->mDisabled);
    EXPECT_TRUE(layout->GetWidget("Delete")->mDisabled);

    // A new player through the first line; blanks around the name go before the check.
    list->OnListLineClicked(0, 0, 1);
    auto* window = dynamic_cast<EditDialog*>(mLoaded->FindDialog(kNewUserId));
    ASSERT_NE(window, nullptr);
    window->mEdit->SetText(L" Ann  ");
    window->OnButtonClicked(EditDialog::kOkButton);
    RunUntilNameWindowGone();
    EXPECT_EQ(Lines(*list), (std::vector<std::wstring>{Lines(*list)[0], L"Ann"}));
    EXPECT_EQ(list->GetList()->mSelectIdx, 1);
    EXPECT_FALSE(layout->GetWidget("Select")->mDisabled);

    // The same name again: the wrong-name box, then the window asks again.
    list->OnListLineClicked(0, 0, 1);
    window = dynamic_cast<EditDialog*>(mLoaded->FindDialog(kNewUserId));
    window->mEdit->SetText(L"Ann ");
    window->OnButtonClicked(EditDialog::kOkButton);
    AnswerNextBox();
    ASSERT_TRUE(RunUntil(*mLoaded, [&] { return mLoaded->FindDialog(kNewUserId) != window &&
                                                 mLoaded->FindDialog(kNewUserId) != nullptr; }));
    EXPECT_EQ(UserManager::Instance().GetUserCount(), 1);
    mLoaded->CloseDialog(kNewUserId);

    // Names the profile store cannot write a file under are refused the same way.
    for (const wchar_t* name : {L".", L"..", L"users", L"USERS"}) {
        list->OnListLineClicked(0, 0, 1);
        window = dynamic_cast<EditDialog*>(mLoaded->FindDialog(kNewUserId));
        window->mEdit->SetText(name);
        window->OnButtonClicked(EditDialog::kOkButton);
        AnswerNextBox();
        ASSERT_TRUE(RunUntil(*mLoaded, [&] { return mLoaded->FindDialog(kNewUserId) != window &&
                                                     mLoaded->FindDialog(kNewUserId) != nullptr; }));
        EXPECT_EQ(UserManager::Instance().GetUserCount(), 1) << name;
        mLoaded->CloseDialog(kNewUserId);
    }

    // Deleting the last player leaves nothing selected and nothing to select, and takes the
    // player's settings key along.
    ASSERT_TRUE(mLoaded->WriteRegistryDword("Ann\\Seen", 1));
    // The warning at rest: Delete, which cannot be undone, red; Keep green.
    mLoaded->mScript.At(mLoaded->mUpdateCount + 18,
                        [&](TestGameApp&) { ExpectFrameMatches("game/shell/delete_warning.png"); });
    AnswerNextBox();
    list->OnButtonClicked(ChangeUserDialog::kDelete);
    EXPECT_EQ(UserManager::Instance().GetUserCount(), 0);
    uint32_t seen = 0;
    EXPECT_FALSE(mLoaded->ReadRegistryDword("Ann\\Seen", &seen));
    EXPECT_EQ(Lines(*list).size(), 1u);
    EXPECT_EQ(list->GetList()->mSelectIdx, -1);
    EXPECT_TRUE(layout->GetWidget("Select")->mDisabled);
    EXPECT_TRUE(layout->GetWidget("Delete")->mDisabled);
}

TEST_F(UserDialogsTest, ANewPlayerIsSavedAtOnce)
{
    ChangeUserDialog* list = OpenPlayerList();
    list->OnListLineClicked(0, 0, 1);
    auto* window = dynamic_cast<EditDialog*>(mLoaded->FindDialog(kNewUserId));
    ASSERT_NE(window, nullptr);
    window->mEdit->SetText(L"Ann");
    window->OnButtonClicked(EditDialog::kOkButton);
    RunUntilNameWindowGone();

    // What a restart reads.
    UserManager& users = UserManager::Instance();
    ASSERT_TRUE(users.Load(GetUserDataFolder() + "Users/users.dat"));
    ASSERT_EQ(users.GetUserCount(), 1);
    EXPECT_EQ(users.GetUser(0)->name, L"Ann");
    EXPECT_EQ(users.GetCurrentIndex(), 0);
}

TEST_F(UserDialogsTest, SelectActsOnAPlayerLineOnly)
{
    EditDialog::AddUser(L"Ann");
    EditDialog::AddUser(L"Bob");
    ChangeUserDialog* list = OpenPlayerList();
    EXPECT_EQ(list->GetList()->mSelectIdx, 2) << "the current player's line";

    list->GetList()->SelectLine(-1);
    list->OnButtonClicked(ChangeUserDialog::kSelect);
    EXPECT_NE(list->mState, FlyWindow::kFlyingOut);
    list->OnListLineClicked(0, 0, 2);
    EXPECT_EQ(UserManager::Instance().GetCurrentIndex(), 1) << "a double click on the first line selects nobody";

    list->OnListLineClicked(0, 1, 2);
    EXPECT_EQ(UserManager::Instance().GetCurrentIndex(), 0);
    EXPECT_EQ(list->mState, FlyWindow::kFlyingOut);
}

// The bar beside the list shows only when the players do not fit on its page; when it
// shows, it scrolls by the list's page and has its arrows at both ends.
TEST_F(UserDialogsTest, ThePlayerListScrollsOnlyWhenItOverflows)
{
    EditDialog::AddUser(L"Ann");
    ChangeUserDialog* shortList = OpenPlayerList();
    ScrollbarWidget* bar = shortList->GetList()->mScrollbar;
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->mVisible) << "two lines fit";
    const double page = shortList->GetList()->mPageSize;
    EXPECT_EQ(bar->mPageSize, page);
    mLoaded->CloseDialog(shortList->mId);

    for (int i = 0; i < int(page); ++i)
        EditDialog::AddUser(L"Player" + std::to_wstring(i));
    ChangeUserDialog* longList = OpenPlayerList();
    bar = longList->GetList()->mScrollbar;
    ASSERT_GT(double(Lines(*longList).size()), page);
    EXPECT_TRUE(bar->mVisible);
    EXPECT_EQ(bar->mPageSize, page);
    EXPECT_EQ(bar->mMaxValue, double(Lines(*longList).size()));
    EXPECT_EQ(bar->mUpButton->mY, 0);
    EXPECT_EQ(bar->mDownButton->mY + bar->mDownButton->mHeight, bar->mHeight);
    EXPECT_EQ(bar->mDownButton->mWidth, ChangeUserDialog::kScrollbarWidth);
}

// A player list that was zeroed or emptied forgets its players, not their files: the name
// typed again takes the player's file back, progress, volumes and the name as the file
// spells it, and the file stays as it was instead of a new profile being saved over it. (An
// emptied list is a damaged one, and the player is told so first.)
TEST_F(UserDialogsTest, ANameWhoseFileIsThereTakesThatPlayerBack)
{
    UserManager& users = UserManager::Instance();
    EditDialog::AddUser(L"Ann");
    users.AddMoney(598);
    users.FindOrAddItem("wall100", LIST_FURNITURE)->placed = 1;
    users.GetProgress()->stageIndex = 3;
    users.GetUser(0)->musicVolume = 0.25f;
    ASSERT_TRUE(users.Save());
    const std::vector<uint8_t> saved = PlayerFileBytes("Ann.dat");
    const std::string listPath = GetUserDataFolder() + "Users/users.dat";

    for (const std::string& list : {std::string(8, '\0'), std::string()}) {
        std::ofstream(listPath, std::ios::binary) << list;
        users.Load(listPath); // as the next start reads it
        ASSERT_EQ(users.GetUserCount(), 0);
        if (list.empty())
            AnswerNextBox();
        mLoaded->SetMusicVolume(0.9);

        ChangeUserDialog* dialog = OpenPlayerList();
        TypeNewPlayer(*dialog, L"ann");
        EXPECT_EQ(Lines(*dialog).back(), L"Ann");
        EXPECT_EQ(users.GetMoney(), 598);
        EXPECT_EQ(users.GetItemCount(LIST_FURNITURE), 1);
        EXPECT_EQ(users.GetProgress()->stageIndex, 3);
        EXPECT_FLOAT_EQ(float(mLoaded->GetMusicVolume()), 0.25f);
        EXPECT_EQ(PlayerFileBytes("Ann.dat"), saved);
        mLoaded->CloseDialog(dialog->mId);
    }
}

// A player deleted through the list stays deleted: the name typed again is a new player with
// a new game, whom Play takes to the comic without a "Welcome back!", and the deleted
// player's file is kept where no typed name finds it. A player whose list was lost comes
// back with the name typed again, progress and all, and Play welcomes the player back.
TEST_F(UserDialogsTest, ADeletedPlayerStaysDeletedAndALostOneComesBack)
{
    UserManager& users = UserManager::Instance();
    // A game under way, saved.
    auto playSome = [&](int coins) {
        users.AddMoney(coins);
        users.GetProgress()->gameRunning = true;
        ASSERT_TRUE(users.Save());
    };
    EditDialog::AddUser(L"Ann");
    playSome(598);
    const std::vector<uint8_t> deleted = PlayerFileBytes("Ann.dat");
    // The menu shows only while there are players: without any it asks for one itself.
    auto& menu = *dynamic_cast<MainMenuScreen*>(mLoaded->mMainMenuScreen);

    ChangeUserDialog* list = OpenPlayerList();
    AnswerNextBox();
    list->OnButtonClicked(ChangeUserDialog::kDelete);
    ASSERT_EQ(users.GetUserCount(), 0);
    TypeNewPlayer(*list, L"Ann");
    mLoaded->CloseDialog(list->mId);
    EXPECT_EQ(users.GetMoney(), 0) << "the deleted player came back";
    EXPECT_FALSE(users.IsGameStarted());
    EXPECT_EQ(PlayerFileBytes("Ann.dat.deleted"), deleted) << "the deleted player's file is kept";
    mLoaded->SwitchScreen(ScreenSwitch::kMainMenuFromTitle);
    menu.OnButtonClicked(MainMenuScreen::kPlay);
    EXPECT_EQ(mLoaded->FindDialog(MainMenuScreen::kSelectGameDialogId), nullptr) << "welcomed back";
    EXPECT_EQ(mLoaded->mNewScreen, mLoaded->mComixScreen) << "a new game begins with the comic";

    playSome(7);
    const std::string listPath = GetUserDataFolder() + "Users/users.dat";
    std::ofstream(listPath, std::ios::binary) << std::string(8, '\0');
    users.Load(listPath); // as the next start reads a lost list
    ASSERT_EQ(users.GetUserCount(), 0);
    list = OpenPlayerList();
    TypeNewPlayer(*list, L"ann");
    mLoaded->CloseDialog(list->mId);
    EXPECT_EQ(users.GetMoney(), 7) << "the player of the lost list did not come back";
    mLoaded->SwitchScreen(ScreenSwitch::kBack);
    ASSERT_EQ(mLoaded->mNewScreen, mLoaded->mMainMenuScreen);
    menu.OnButtonClicked(MainMenuScreen::kPlay);
    EXPECT_NE(mLoaded->FindDialog(MainMenuScreen::kSelectGameDialogId), nullptr) << "not welcomed back";
    EXPECT_EQ(PlayerFileBytes("Ann.dat.deleted"), deleted);
}

// Saves that fail are told once, in the game's message box with the dictionary's text; the
// saves after it are tried all the same, and once one has succeeded a new failure is told
// again.
TEST_F(UserDialogsTest, FailingSavesAreToldOnceInTheGamesMessageBox)
{
    EditDialog::AddUser(L"Ann");
    UserManager& users = UserManager::Instance();
    std::vector<std::wstring> told;
    auto save = [&](bool failing) {
        platform::InjectWriteFailureAfter(failing ? 0 : -1);
        EXPECT_EQ(users.Save(), !failing);
        platform::InjectWriteFailureAfter(-1);
        RunNotingBoxes(told);
    };
    save(true);
    EXPECT_EQ(told.size(), 1u);
    save(true);
    save(false);
    EXPECT_EQ(told.size(), 1u) << "told once while saves fail, and nothing when they work again";
    save(true);
    const std::wstring text = Termins::Instance().Lookup("ProgressNotSaved");
    EXPECT_NE(text, L"ProgressNotSaved") << "the dictionary has the text";
    EXPECT_EQ(told, (std::vector<std::wstring>{text, text}));
}

// A damaged player list is told once, in the game's message box with the dictionary's text,
// and its bytes are kept beside it; a list read whole is not told about.
TEST_F(UserDialogsTest, ADamagedListIsToldOnceInTheGamesMessageBox)
{
    UserManager& users = UserManager::Instance();
    const std::string listPath = GetUserDataFolder() + "Users/users.dat";
    const std::string damaged("\xFF\xFF\xFF\x7F\0\0\0\0\x03\0Ann", 13);
    std::vector<std::wstring> told;
    for (const std::string& list : {damaged, std::string(8, '\0'), damaged}) {
        std::ofstream(listPath, std::ios::binary) << list;
        users.Load(listPath); // as the next start reads it
        EXPECT_EQ(users.GetUserCount(), 0);
        RunNotingBoxes(told);
    }
    const std::wstring text = Termins::Instance().Lookup("PlayerListDamaged");
    EXPECT_NE(text, L"PlayerListDamaged") << "the dictionary has the text";
    EXPECT_EQ(told, (std::vector<std::wstring>{text, text}));
    EXPECT_EQ(PlayerFileBytes("users.dat.bad"), std::vector<uint8_t>(damaged.begin(), damaged.end()));
}

} // namespace
} // namespace Mivo::test
