/*
 * Owns the player records and gives checked access to the current player's progress. Both the
 * getters and the setters go through GetProgress, which looks up mCurrentIndex in mUsers, so
 * changing the index redirects them all to another record. Total and List add a range check on the
 * category or list and return null, which their callers turn into 0 or a skipped change. Changes
 * here stay in memory; only Save writes them to the player's file.
 */
#include "game/meta/UserManager.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Strings.h"

#include <algorithm>

namespace Mivo {
namespace {

// Instance and Destroy share this one pointer. As a function-local static it is built on the first
// call, whatever order other globals are initialized in.
std::unique_ptr<UserManager>& TheManager()
{
    static std::unique_ptr<UserManager> manager;
    return manager;
}

} // namespace

UserManager::UserManager() = default;
UserManager::~UserManager() = default;

// A reference kept from here dangles after Destroy, so fetch it anew rather than storing it.
UserManager& UserManager::Instance()
{
    std::unique_ptr<UserManager>& manager = TheManager();
    if (!manager)
        manager = std::make_unique<UserManager>();
    return *manager;
}

void UserManager::Destroy()
{
    TheManager().reset();
}

UserRecord* UserManager::GetUser(int index)
{
    return index >= 0 && index < GetUserCount() ? mUsers[size_t(index)].get() : nullptr;
}

bool UserManager::HasUser(const std::wstring& name) const
{
    std::wstring wanted = StringToLower(name);
    return std::any_of(mUsers.begin(), mUsers.end(),
                       [&](const auto& user) { return StringToLower(user->name) == wanted; });
}

// The record must not be null, since HasUser and the list writer dereference each entry. Duplicate
// names are not checked here; HasUser is the test for that.
void UserManager::AddUser(std::unique_ptr<UserRecord> record)
{
    mUsers.push_back(std::move(record));
    mCurrentIndex = GetUserCount() - 1;
}

void UserManager::DeleteUser(int index)
{
    if (!GetUser(index))
        return;
    // The player's own settings key goes with it (recorded in a demo like any setting).
    if (gMivoAppBase)
        gMivoAppBase->DeleteRegistryKey(mUsers[size_t(index)]->name);
    // Must come before the erase, which destroys the record whose name gives the file path.
    SetPlayerFileAside(*mUsers[size_t(index)]);
    mUsers.erase(mUsers.begin() + index);
    // With player 2 current, deleting player 0 shifts the rest down, so the index becomes 1 and
    // still means the same player.
    if (index < mCurrentIndex) {
        --mCurrentIndex;
    } else if (index == mCurrentIndex) {
        // Deleting the current player 2 of 3 leaves a count of 2, so nobody is current. Deleting
        // the current player 1 of 3 keeps index 1, which is now the former player 2.
        if (mCurrentIndex >= GetUserCount())
            mCurrentIndex = -1;
        LoadCurrentUser(false);
    }
}

ProgressRecord* UserManager::GetProgress()
{
    UserRecord* user = GetUser(mCurrentIndex);
    return user ? &user->progress : nullptr;
}

// The member pointer picks which of the totals arrays to use, so one check serves lifetime, stage
// and board. The result points into the record and dies with that player.
float* UserManager::Total(std::array<float, NUM_CATEGORIES> ProgressRecord::*totals, int category)
{
    ProgressRecord* progress = GetProgress();
    if (!progress || category < 0 || category >= NUM_CATEGORIES)
        return nullptr;
    return &(progress->*totals)[size_t(category)];
}

void UserManager::AddTotal(int category, float amount)
{
    if (float* total = Total(&ProgressRecord::lifetimeTotals, category))
        *total += amount;
}

void UserManager::AddStageBoardTotal(int category, float amount)
{
    // Both lookups apply the same checks, so the two totals change together or not at all.
    float* stage = Total(&ProgressRecord::stageTotals, category);
    float* board = Total(&ProgressRecord::boardTotals, category);
    if (stage && board) {
        *stage += amount;
        *board += amount;
    }
}

float UserManager::GetStageTotal(int category)
{
    float* total = Total(&ProgressRecord::stageTotals, category);
    return total ? *total : 0.0f;
}

float UserManager::GetBoardTotal(int category)
{
    float* total = Total(&ProgressRecord::boardTotals, category);
    return total ? *total : 0.0f;
}

float UserManager::GetStageTotalSum()
{
    return GetStageTotal(CATEGORY_DRINK) + GetStageTotal(CATEGORY_EAT) + GetStageTotal(CATEGORY_STUFF);
}

void UserManager::ResetBoardTotals()
{
    if (ProgressRecord* progress = GetProgress())
        progress->boardTotals.fill(0.0f);
}

void UserManager::ResetStageGoalTotals()
{
    for (int category : {CATEGORY_DRINK, CATEGORY_EAT, CATEGORY_STUFF}) {
        if (float* total = Total(&ProgressRecord::stageTotals, category))
            *total = 0.0f;
    }
}

template <typename T>
T UserManager::Read(T ProgressRecord::*field)
{
    // T() value-initializes, which gives 0, 0.0f or false.
    ProgressRecord* progress = GetProgress();
    return progress ? progress->*field : T();
}

template <typename T>
void UserManager::Write(T ProgressRecord::*field, T value)
{
    if (ProgressRecord* progress = GetProgress())
        progress->*field = value;
}

int UserManager::GetMoney() { return Read(&ProgressRecord::money); }
float UserManager::GetRoomValue() { return Read(&ProgressRecord::roomValue); }
void UserManager::SetRoomValue(float value) { Write(&ProgressRecord::roomValue, value); }
float UserManager::GetMenuValue() { return Read(&ProgressRecord::menuValue); }
void UserManager::SetMenuValue(float value) { Write(&ProgressRecord::menuValue, value); }
int UserManager::GetBoardIndex() { return Read(&ProgressRecord::boardIndex); }
int UserManager::GetStageReached() { return Read(&ProgressRecord::stageReached); }
bool UserManager::IsGameStarted() { return Read(&ProgressRecord::gameRunning); }
bool UserManager::IsBoardSaved() { return Read(&ProgressRecord::boardSaved); }

void UserManager::AddMoney(int amount)
{
    // The sum is made in 64 bits so it cannot overflow before the clamp: 50 with -80 gives 0, and
    // 2147483600 with 100 stays at 2147483647.
    if (ProgressRecord* progress = GetProgress())
        progress->money = int32_t(std::clamp<int64_t>(int64_t(progress->money) + amount, 0, INT32_MAX));
}

void UserManager::SetGameFlags()
{
    // While boardSaved is set, the player file also carries the field block.
    if (ProgressRecord* progress = GetProgress())
        progress->gameRunning = progress->boardSaved = true;
}

void UserManager::ClearGameFlags()
{
    if (ProgressRecord* progress = GetProgress())
        progress->gameRunning = progress->boardSaved = false;
}

std::vector<ProfileItem>* UserManager::List(int list)
{
    ProgressRecord* progress = GetProgress();
    if (!progress || list < 0 || list >= NUM_PROFILE_LISTS)
        return nullptr;
    return &progress->itemLists[size_t(list)];
}

int UserManager::GetItemCount(int list)
{
    std::vector<ProfileItem>* items = List(list);
    return items ? int(items->size()) : 0;
}

ProfileItem* UserManager::GetItem(int index, int list)
{
    std::vector<ProfileItem>* items = List(list);
    if (!items || index < 0 || index >= int(items->size()))
        return nullptr;
    return &(*items)[size_t(index)];
}

ProfileItem* UserManager::FindItem(const std::string& name, int list)
{
    std::vector<ProfileItem>* items = List(list);
    if (!items)
        return nullptr;
    auto found = std::find_if(items->begin(), items->end(), [&](const ProfileItem& item) { return item.name == name; });
    return found == items->end() ? nullptr : &*found;
}

// An out-of-range list gives null too, because both lookups go through List.
ProfileItem* UserManager::FindOrAddItem(const std::string& name, int list)
{
    if (ProfileItem* item = FindItem(name, list))
        return item;
    std::vector<ProfileItem>* items = List(list);
    if (!items)
        return nullptr;
    ProfileItem item;
    item.name = name;
    items->push_back(item);
    return &items->back();
}

void UserManager::CollectPlacedNames(std::vector<std::string>& out, int list)
{
    // Names are added to what out already holds, so one vector can gather several lists.
    if (std::vector<ProfileItem>* items = List(list)) {
        for (const ProfileItem& item : *items) {
            // Only exactly 1 counts; another nonzero value is passed over.
            if (item.placed == 1)
                out.push_back(item.name);
        }
    }
}

} // namespace Mivo
