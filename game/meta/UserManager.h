#pragma once
// The players and the rules that move a game from board to board and stage to stage.
//
// `UserManager` owns the players (`UserRecord`) in list order; one of them may be current,
// and the current player's `ProgressRecord` is the state every screen reads and changes
// through it. Without a current player every getter gives 0, false or null, every setter
// does nothing, and `NextBoard` and `CheckStageGoals` give 1.
//
// Rules: `NextBoard` runs when a board starts (board counter, secret-map progress, stage
// advance with the restaurant resets on entering stages 5 and 10); `CheckStageGoals` runs
// when a board has been cleared (base furniture of the next restaurant after stages 4 and
// 9); `NewGame` resets the progress. They read the process-wide stage list, board layouts and
// secret maps. Stages 0-4, 5-9 and 10-14 are the three restaurants.
//
// Files: a user list ("users.dat": count, current index, names) and one file per player
// (name + ".dat", beside the list), written whole through the application object, so
// demos record them; the layouts are in UserManagerFiles.cpp. A player file embeds the board
// in progress and the bonuses through the registered `SavedBoardHost`. Only a missing file
// is a new one: a file that is there but cannot be read is never written over, so nothing
// that could still be rescued is lost. Every save's outcome is kept: when saves start to
// fail, `TakeSaveWarning` says once that the player should be told. A damaged list (a count
// its bytes cannot hold, or names that end early) names nobody: its bytes are kept as
// "users.dat.bad", `TakeDamagedListNotice` says so once, and each player comes back when the
// name is typed again, since the player files are all still there. A deleted player's file
// is kept as name + ".dat.deleted" (then ".deleted2" and on), which no typed name takes back.
//
// One process-wide manager (tests may make their own). `Load` runs on the loading thread
// before the main thread touches profiles; everything else runs on the main thread.

#include "game/meta/ProgressRecord.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mivo {

class Buffer;
class SavedBoardHost;

namespace meta {
class BoundedReader;
}

class UserManager {
public:
    // Results of `NextBoard` and `CheckStageGoals`.
    enum StageResult {
        STAGE_ADVANCED = 0, // NextBoard: a new stage; CheckStageGoals: goals met
        STAGE_SAME = 1,     // goals not met (or no current player)
        STAGE_ALL_DONE = 2, // the last stage's goals are met; the game is over
    };

    UserManager();
    ~UserManager();
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // The game's manager, created on first use (no users, none current).
    static UserManager& Instance();
    // Deletes the game's manager and every player record; the next `Instance` makes a new one.
    static void Destroy();

    // The board that saves its field and bonuses with the profile; null to unregister.
    // Not owned.
    void SetBoardHost(SavedBoardHost* host) { mBoardHost = host; }

    // -- Players and files (UserManager.cpp, UserManagerFiles.cpp) --
    // Remembers `listPath`, replaces the players with those of the list file and reads the
    // current player's file. False when the list cannot be read or is damaged (no players
    // then) or the current player's file cannot be read.
    bool Load(const std::string& listPath);
    // Reads the current player's file into its record unless `skip`; false when skipped,
    // without a current player, or when the file is missing, unreadable or its name refused.
    // A file that ends early, or holds a count its bytes cannot hold, still reads (the rest
    // as zeros): the log says so and a copy is kept as name + ".dat.bad". Values out of their
    // ranges are read as they are and logged.
    bool LoadCurrentUser(bool skip = false);
    // Writes the user list, then the current player's file, once `Load` has named the list.
    // Nothing is written while a player file is being read, nor over a file that is there
    // but could not be read. True when all of it was written; a save that writes nothing
    // for those reasons is a failed one, as is one of a player whose name cannot be a file.
    bool Save();
    // True once each time saves start to fail (a save failed, or a file was there but could
    // not be read, so it will not be saved over): the player should be told that progress
    // is not being saved. False again until a save has succeeded and a later one fails.
    bool TakeSaveWarning();
    // True once after `Load` found the list damaged: the player should be told to name the
    // players again.
    bool TakeDamagedListNotice();
    // Marks the board as no longer stored, then saves.
    bool SaveBoardFinished();
    // Replaces the players with those of a user list's bytes (count, current index, names),
    // each with default volumes and a new-game progress. False, with no players and none
    // current, when the list is damaged: a count below 0 or of more names than the bytes left
    // can hold (two bytes each at least), or names that end early.
    bool ReadUserList(Buffer& buffer);
    void WriteUserList(Buffer& buffer) const;
    // Appends the player file's bytes for `record`; false only for null.
    bool WriteUser(const UserRecord* record, Buffer& buffer);
    // Reads a player file's bytes into `record` and hands its volumes to the application;
    // always true. Fields past the end of the data read as 0. A stored name that cannot be
    // a player's (see `PlayerFilePath`), or that names another player of the list, leaves
    // the record's name as it was.
    bool ReadUser(UserRecord* record, Buffer& buffer);
    // The player file of `name`, or "" when the name cannot be one: empty in its 8-bit form,
    // "." or "..", holding '/', '\' or a control byte, or naming the user list itself.
    // `problem` (may be null) receives the reason.
    std::string PlayerFilePath(const std::wstring& name, std::string* problem = nullptr) const;

    int GetUserCount() const { return int(mUsers.size()); }
    // Null when out of range.
    UserRecord* GetUser(int index);
    int GetCurrentIndex() const { return mCurrentIndex; }
    // Unchecked: an index out of range leaves no current player.
    void SetCurrentUser(int index) { mCurrentIndex = index; }
    // Whether a player has this name, compared in lower case.
    bool HasUser(const std::wstring& name) const;
    // Appends the player and makes it current.
    void AddUser(std::unique_ptr<UserRecord> record);
    // Removes a player and asks the application to delete the player's settings key; its
    // file is kept on disk under a name that no typed name takes back (see above), and
    // nothing is saved. The same player stays current; removing the current one makes the
    // next one current (none after the last) and reads its file, so that the next save cannot
    // write another player's file with the removed player's data.
    void DeleteUser(int index);
    // The current player's progress, or null.
    ProgressRecord* GetProgress();

    // -- Progress rules (UserManagerRules.cpp) --
    // Starts a new game: the progress is reset, the first restaurant's base furniture placed
    // and the bonuses locked again. False, with nothing changed and the reason in `problem`
    // (may be null) and the log, without a current player or when the game data cannot carry
    // a game (see `CheckGameData`).
    bool NewGame(std::string* problem = nullptr);
    // What keeps the loaded data from carrying a game: no stages, a stage without item sets,
    // no board layouts, secret maps or puzzle sets. Empty when nothing does.
    static std::string CheckGameData();
    // Every field to its new-game value; reserved1 keeps its bits.
    static void ResetProgress(ProgressRecord& progress);
    // When a board starts: the counters step, and a stage whose goals are met advances.
    StageResult NextBoard();
    // When a board has been cleared: whether the stage's goals are met. Changes no stage or
    // total; hands out the next restaurant's base furniture after stages 4 and 9.
    StageResult CheckStageGoals();

    // -- Totals, money and flags (UserManager.cpp); `category` is an `ItemCategory` --
    void AddTotal(int category, float amount);
    void AddStageBoardTotal(int category, float amount);
    float GetStageTotal(int category);
    float GetBoardTotal(int category);
    // Drink + Eat + Stuff of the stage.
    float GetStageTotalSum();
    void ResetBoardTotals();
    // Drink, Eat and Stuff of the stage to 0; categories 3 and 4 keep theirs.
    void ResetStageGoalTotals();
    int GetMoney();
    // Adds (or with a negative amount takes) money; never below 0.
    void AddMoney(int amount);
    float GetRoomValue();
    void SetRoomValue(float value);
    float GetMenuValue();
    void SetMenuValue(float value);
    int GetBoardIndex();
    int GetStageReached();
    bool IsGameStarted();
    bool IsBoardSaved();
    // Game running and board stored (a board starts).
    void SetGameFlags();
    void ClearGameFlags();

    // -- Item lists (UserManager.cpp); `list` is a `ProfileList`. A returned entry stays
    // valid until its list next grows or is reset. --
    int GetItemCount(int list);
    // Null when out of range.
    ProfileItem* GetItem(int index, int list);
    // The first entry of exactly that name (case counts), or null.
    ProfileItem* FindItem(const std::string& name, int list);
    // The first entry of that name, appended new when missing; null only without a progress.
    ProfileItem* FindOrAddItem(const std::string& name, int list);
    // Appends the names of the entries in use (placed 1), in list order.
    void CollectPlacedNames(std::vector<std::string>& out, int list);

private:
    // A field of the current progress, or its type's zero without one; setting does nothing
    // without one.
    template <typename T>
    T Read(T ProgressRecord::*field);
    template <typename T>
    void Write(T ProgressRecord::*field, T value);
    // The totals array of the current progress for a valid category, or null.
    float* Total(std::array<float, NUM_CATEGORIES> ProgressRecord::*totals, int category);
    std::vector<ProfileItem>* List(int list);
    // Places the named furniture (found or added) in its room.
    void PlaceFurniture(std::initializer_list<const char*> names);
    bool GoalsMet(const ProgressRecord& progress) const;
    // What reading a player file found amiss, for the log.
    struct ReadFindings {
        bool ranShort = false;   // the data ended early
        bool damaged = false;    // a count could not be held
        std::string nameRefusal; // why the stored name was not taken; "" when it was
        std::string storedName;
    };
    // Why `storedName`, read from `record`'s file, cannot become its name: it cannot be a
    // player's, or it names another player of the list; "" when it can.
    std::string NameRefusal(const UserRecord& record, const std::wstring& storedName) const;
    // Reads a player file's bytes with saving held off.
    ReadFindings ReadWholeUser(UserRecord& record, Buffer& buffer);
    void ReadUserFields(UserRecord& record, meta::BoundedReader& in, ReadFindings& findings);
    void ReadBoardBlocks(ProgressRecord& progress, meta::BoundedReader& in);
    void WriteBoardBlocks(const ProgressRecord& progress, Buffer& buffer);
    // The player file of `user`, or "" with a log line saying the player `refusal`.
    std::string CheckedPlayerPath(const UserRecord& user, const char* refusal) const;
    // Reads the player file at `path` into the current record.
    bool ReadPlayerFile(UserRecord& record, const std::string& path);
    // Reads the whole file at `path`; false when it is missing or cannot be read, and then,
    // for a file that is there, it is marked never to be written over.
    bool ReadProfileFile(const std::string& path, Buffer& buffer);
    // Marks the file at `path` never to be written over, and tells why once.
    void NeverSaveOver(const std::string& path, const char* why);
    // Keeps the bytes of a damaged list beside it and notes that the player is to be told.
    void KeepDamagedList(const Buffer& buffer);
    // Moves the file of a player being deleted to a name no player's file has.
    void SetPlayerFileAside(const UserRecord& user);
    // Writes `buffer` as the file at `path` unless that file could not be read.
    bool WriteUnlessUnread(const std::string& path, const Buffer& buffer);
    // Writes the player's file; what went wrong, or "" when it was written.
    std::string SavePlayer(const UserRecord& user);
    // Keeps a save's outcome for `TakeSaveWarning`: what went wrong, or "" for a success.
    void NoteSaveOutcome(const std::string& failures);

    std::vector<std::unique_ptr<UserRecord>> mUsers;
    int mCurrentIndex = -1;
    std::string mListPath;
    SavedBoardHost* mBoardHost = nullptr;
    bool mReading = false; // a player file is being read: saving would write half a record
    // Files that are there but could not be read (paths in lower case): never written over.
    std::set<std::string> mUnreadFiles;
    bool mSavesFailing = false;        // the last save failed, or a file could not be read
    bool mSaveWarningDue = false;      // saves started failing since `TakeSaveWarning` last said so
    bool mListDamageNoticeDue = false; // `Load` found the list damaged since the notice was taken
};

} // namespace Mivo
