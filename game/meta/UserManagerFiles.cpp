// The profile files: the user list and one file per player, byte by byte.
//
// Every value is byte-aligned and little-endian, written one after the other from the start
// of a `Buffer`; there is no header, version or checksum. Strings are a 16-bit length and the
// bytes. Floats are stored as int32 hundredths ("scaled"). A player file, in order:
//   name | sfx, music volume (scaled) | lifetime, stage, board totals (5 scaled each) |
//   32 tip flags | 10 reward levels | 5 item lists (int32 k, k x (name, flagB, flagA, int32
//   placed, slot byte)) | reserved1 | stageIndex | reserved2 | boardsPlayed | gameRunning |
//   boardSaved | boardTime | reserved3 | tipsEnabled | secretPartsFound, secretMapIndex,
//   boardIndex (one byte each) | room, menu value (scaled) | money | int32 m, m extra values |
//   the field block (1130 bytes, only while a board is stored) | 8 bonus blocks (10 bytes).
#include "game/meta/UserManager.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Buffer.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/MetaInternal.h"
#include "game/meta/SavedBoardHost.h"
#include "game/meta/StageList.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

constexpr int kMinStringBytes = 2;
constexpr int kMinItemBytes = kMinStringBytes + 1 + 1 + 4 + 1;
constexpr int kInt32Bytes = 4;
// How many files of deleted players of one name are kept side by side.
constexpr int kMaxDeletedFiles = 1000;

float ReadScaled(meta::BoundedReader& in)
{
    return float(in.Int32()) * 0.01f;
}

// Hundredths truncated toward zero, except that a value which came from the file (so reads
// back exactly from one step further out) keeps that step: trunc(0.85f x 100) would give 84
// for the 85 it was read from, and every save would lose a hundredth.
int32_t ToScaled(float value)
{
    int32_t scaled = meta::TruncateToInt(double(value) * 100.0);
    // At int32's ends there is no step further out: the value is held there.
    bool inRange = value < 0 ? scaled > INT32_MIN : scaled < INT32_MAX;
    if (!inRange)
        return scaled;
    int32_t further = value < 0 ? scaled - 1 : scaled + 1;
    return float(further) * 0.01f == value ? further : scaled;
}

void WriteScaled(Buffer& buffer, float value)
{
    buffer.WriteInt32(ToScaled(value));
}

void WriteItemList(Buffer& buffer, const std::vector<ProfileItem>& items)
{
    buffer.WriteInt32(int32_t(items.size()));
    for (const ProfileItem& item : items) {
        buffer.WriteString(item.name);
        buffer.WriteBool(item.flagB);
        buffer.WriteBool(item.flagA);
        buffer.WriteInt32(item.placed);
        buffer.WriteByte(uint8_t(item.slot));
    }
}

void ReadItemList(meta::BoundedReader& in, std::vector<ProfileItem>& items)
{
    items.clear();
    int32_t count = in.Held(in.Int32(), kMinItemBytes);
    for (int32_t i = 0; i < count; ++i) {
        ProfileItem item;
        item.name = in.String();
        item.flagB = in.Bool();
        item.flagA = in.Bool();
        item.placed = in.Int32();
        item.slot = in.Byte();
        items.push_back(std::move(item));
    }
}

// A bonus as a new game leaves it: locked, not offered, no charge, never used.
void WriteDefaultBonuses(Buffer& buffer)
{
    for (int i = 0; i < kBonusCount; ++i) {
        buffer.WriteBool(true);
        buffer.WriteBool(false);
        buffer.WriteInt32(0);
        buffer.WriteInt32(0);
    }
}

enum class FileRead { Read, Missing, Unreadable };

// The whole file through the application, so that demos see it, read only once it is known
// to exist. A file that does not open is asked about again: only one that is not there at
// all is missing.
FileRead ReadExistingFile(const std::string& path, Buffer& buffer)
{
    if (!gMivoAppBase)
        return FileRead::Missing;
    if (gMivoAppBase->FileExists(path))
        return gMivoAppBase->ReadBufferFromFile(path, &buffer) ? FileRead::Read : FileRead::Unreadable;
    return gMivoAppBase->IsFileMissing(path) ? FileRead::Missing : FileRead::Unreadable;
}

// Values of a player file that no play can give, by name and value, or "" when there are
// none. Stage and board are checked against the loaded stage list and board layouts.
std::string OutOfRangeFields(const UserRecord& record)
{
    const ProgressRecord& p = record.progress;
    const int stages = StageList::Instance().Count();
    const int layouts = BoardLayouts::Instance().Count();
    std::string fields;
    auto check = [&](bool inRange, const char* name, auto value) {
        if (!inRange)
            fields += (fields.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(value);
    };
    check(record.sfxVolume >= 0 && record.sfxVolume <= 1, "sfxVolume", record.sfxVolume);
    check(record.musicVolume >= 0 && record.musicVolume <= 1, "musicVolume", record.musicVolume);
    check(p.stageIndex >= -1 && (stages == 0 || p.stageIndex < stages), "stageIndex", p.stageIndex);
    check(layouts == 0 || p.boardIndex < layouts, "boardIndex", p.boardIndex);
    check(p.boardsPlayed >= -1, "boardsPlayed", p.boardsPlayed);
    check(p.boardTime >= 0, "boardTime", p.boardTime);
    check(p.money >= 0, "money", p.money);
    return fields;
}

// A byte of a name that a file name cannot hold, or that would lead out of the folder.
bool IsForbiddenNameByte(char c)
{
    unsigned char byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string UserManager::PlayerFilePath(const std::wstring& name, std::string* problem) const
{
    std::string narrow = WStringToString(name);
    std::string reason;
    if (narrow.empty() || narrow == "." || narrow == "..")
        reason = "it is empty or a folder name";
    else if (std::any_of(narrow.begin(), narrow.end(), IsForbiddenNameByte))
        reason = "it holds '/', '\\' or a control character";
    else if (StringToLower(narrow + ".dat") == StringToLower(GetFileName(mListPath)))
        reason = "it is the name of the player list";
    if (problem)
        *problem = reason;
    return reason.empty() ? GetFileDir(mListPath, true) + narrow + ".dat" : std::string();
}

bool UserManager::Load(const std::string& listPath)
{
    mListPath = listPath;
    mUsers.clear();
    mCurrentIndex = -1;
    Buffer buffer;
    if (!ReadProfileFile(listPath, buffer))
        return false;
    if (!ReadUserList(buffer)) {
        KeepDamagedList(buffer);
        return false;
    }
    if (mCurrentIndex < -1 || mCurrentIndex >= GetUserCount())
        meta::Log("Profiles: \"" + listPath + "\" names player " + std::to_string(mCurrentIndex) + " of " +
                  std::to_string(GetUserCount()) + " as the current one; there is none");
    return LoadCurrentUser(false);
}

bool UserManager::ReadProfileFile(const std::string& path, Buffer& buffer)
{
    FileRead read = ReadExistingFile(path, buffer);
    if (read == FileRead::Unreadable)
        NeverSaveOver(path, "is there but cannot be read");
    if (read == FileRead::Read)
        mUnreadFiles.erase(StringToLower(path));
    return read == FileRead::Read;
}

void UserManager::NeverSaveOver(const std::string& path, const char* why)
{
    if (mUnreadFiles.insert(StringToLower(path)).second)
        NoteSaveOutcome("\"" + path + "\" " + why + "; it will not be saved over");
}

bool UserManager::ReadUserList(Buffer& buffer)
{
    mUsers.clear();
    meta::BoundedReader in(buffer);
    int32_t count = in.Int32();
    mCurrentIndex = in.Int32();
    count = in.Held(count, kMinStringBytes);
    for (int32_t i = 0; i < count && !in.RanShort(); ++i) {
        auto user = std::make_unique<UserRecord>();
        user->name = StringToWString(in.String());
        mUsers.push_back(std::move(user));
    }
    if (!in.RanShort() && !in.Damaged())
        return true;
    mUsers.clear();
    mCurrentIndex = -1;
    return false;
}

// Not one name of a damaged list can be trusted, but every player's file is still there and
// comes back when its name is typed again. The list's bytes are kept beside it before any
// save replaces them; where no copy can be made, the list is not saved over at all.
void UserManager::KeepDamagedList(const Buffer& buffer)
{
    const std::string copy = mListPath + ".bad";
    if (gMivoAppBase->WriteBufferToFile(copy, buffer))
        meta::Log("Profiles: \"" + mListPath + "\" is damaged; nobody is read from it; a copy is kept as \"" + copy +
                  "\"");
    else
        NeverSaveOver(mListPath, "is damaged and no copy of it could be kept");
    mListDamageNoticeDue = true;
}

bool UserManager::TakeDamagedListNotice()
{
    bool due = mListDamageNoticeDue;
    mListDamageNoticeDue = false;
    return due;
}

void UserManager::WriteUserList(Buffer& buffer) const
{
    buffer.WriteInt32(GetUserCount());
    buffer.WriteInt32(mCurrentIndex);
    for (const auto& user : mUsers)
        buffer.WriteString(WStringToString(user->name));
}

std::string UserManager::CheckedPlayerPath(const UserRecord& user, const char* refusal) const
{
    std::string problem;
    std::string path = PlayerFilePath(user.name, &problem);
    if (path.empty())
        meta::Log("Profiles: the player \"" + meta::Printable(WStringToString(user.name)) + "\" " + refusal + ": " +
                  problem);
    return path;
}

bool UserManager::LoadCurrentUser(bool skip)
{
    UserRecord* user = GetUser(mCurrentIndex);
    if (skip || !user)
        return false;
    std::string path = CheckedPlayerPath(*user, "has no file");
    return !path.empty() && ReadPlayerFile(*user, path);
}

bool UserManager::ReadPlayerFile(UserRecord& record, const std::string& path)
{
    Buffer buffer;
    if (!ReadProfileFile(path, buffer))
        return false;
    ReadFindings findings = ReadWholeUser(record, buffer);
    if (findings.damaged || findings.ranShort) {
        const char* what = findings.damaged ? "holds a count that its bytes cannot hold; the fields from there"
                                            : "ends early; the missing fields";
        meta::Log("Profiles: \"" + path + "\" " + what + " read as 0; a copy is kept as \"" + path + ".bad\"");
        gMivoAppBase->WriteBufferToFile(path + ".bad", buffer);
    }
    if (!findings.nameRefusal.empty())
        meta::Log("Profiles: \"" + path + "\" names its player \"" + meta::Printable(findings.storedName) + "\", " +
                  findings.nameRefusal + "; the player keeps the name of the list");
    if (std::string fields = OutOfRangeFields(record); !fields.empty())
        meta::Log("Profiles: \"" + path + "\" holds values out of range (" + fields + "); they are kept as read");
    return true;
}

// The file stays on the disk, but under a name that no player's file can have (each ends in
// ".dat"): the name typed again makes a new player instead of taking the deleted one back,
// and a later player of that name, deleted in turn, is kept under the next free name.
void UserManager::SetPlayerFileAside(const UserRecord& user)
{
    const std::string path = PlayerFilePath(user.name);
    if (path.empty() || !gMivoAppBase || gMivoAppBase->IsFileMissing(path))
        return;
    for (int n = 1; n <= kMaxDeletedFiles; ++n) {
        const std::string aside = path + ".deleted" + (n > 1 ? std::to_string(n) : "");
        if (gMivoAppBase->RenameToNewName(path, aside)) {
            mUnreadFiles.erase(StringToLower(path));
            meta::Log("Profiles: the deleted player's file \"" + path + "\" is kept as \"" + aside + "\"");
            return;
        }
        if (gMivoAppBase->IsFileMissing(aside))
            break; // the name was free: the file itself cannot be moved
    }
    meta::Log("Profiles: the deleted player's file \"" + path +
              "\" could not be set aside; typing the name again takes the player back");
}

bool UserManager::WriteUnlessUnread(const std::string& path, const Buffer& buffer)
{
    if (mUnreadFiles.count(StringToLower(path)) != 0)
        return false;
    return gMivoAppBase->WriteBufferToFile(path, buffer);
}

bool UserManager::Save()
{
    if (mReading || mListPath.empty() || !gMivoAppBase)
        return false;
    std::string failures;
    Buffer list;
    WriteUserList(list);
    if (!WriteUnlessUnread(mListPath, list))
        failures = "\"" + mListPath + "\" was not written";
    if (UserRecord* user = GetUser(mCurrentIndex)) {
        std::string failure = SavePlayer(*user);
        failures += (failures.empty() || failure.empty() ? "" : "; ") + failure;
    }
    NoteSaveOutcome(failures);
    return failures.empty();
}

std::string UserManager::SavePlayer(const UserRecord& user)
{
    std::string problem;
    std::string path = PlayerFilePath(user.name, &problem);
    if (path.empty())
        return "the player \"" + meta::Printable(WStringToString(user.name)) + "\" has no file: " + problem;
    Buffer file;
    WriteUser(&user, file);
    if (!WriteUnlessUnread(path, file))
        return "\"" + path + "\" was not written";
    AllowAllAccess(path);
    return {};
}

bool UserManager::TakeSaveWarning()
{
    bool due = mSaveWarningDue;
    mSaveWarningDue = false;
    return due;
}

// One line when saves start to fail and one when they work again: a full disk fails every
// save point of a board, and the first failure says what the later ones would.
void UserManager::NoteSaveOutcome(const std::string& failures)
{
    if (failures.empty()) {
        if (mSavesFailing)
            meta::Log("Profiles: saving works again");
        mSavesFailing = false;
        return;
    }
    if (!mSavesFailing) {
        meta::Log("Profiles: progress is not being saved: " + failures);
        mSaveWarningDue = true;
    }
    mSavesFailing = true;
}

bool UserManager::SaveBoardFinished()
{
    if (ProgressRecord* progress = GetProgress())
        progress->boardSaved = false;
    return Save();
}

bool UserManager::WriteUser(const UserRecord* record, Buffer& buffer)
{
    if (!record)
        return false;
    const ProgressRecord& p = record->progress;
    buffer.WriteString(WStringToString(record->name));
    WriteScaled(buffer, record->sfxVolume);
    WriteScaled(buffer, record->musicVolume);
    for (const auto* totals : {&p.lifetimeTotals, &p.stageTotals, &p.boardTotals}) {
        for (float total : *totals)
            WriteScaled(buffer, total);
    }
    for (bool shown : p.tipShown)
        buffer.WriteBool(shown);
    for (int32_t level : p.rewardLevels)
        buffer.WriteInt32(level);
    for (const auto& items : p.itemLists)
        WriteItemList(buffer, items);
    buffer.WriteInt32(int32_t(p.reserved1));
    buffer.WriteInt32(p.stageIndex);
    buffer.WriteInt32(p.reserved2);
    buffer.WriteInt32(p.boardsPlayed);
    buffer.WriteBool(p.gameRunning);
    buffer.WriteBool(p.boardSaved);
    buffer.WriteInt32(p.boardTime);
    buffer.WriteInt32(p.reserved3);
    buffer.WriteBool(p.tipsEnabled);
    buffer.WriteByte(uint8_t(p.secretPartsFound));
    buffer.WriteByte(uint8_t(p.secretMapIndex));
    buffer.WriteByte(uint8_t(p.boardIndex));
    WriteScaled(buffer, p.roomValue);
    WriteScaled(buffer, p.menuValue);
    buffer.WriteInt32(p.money);
    buffer.WriteInt32(int32_t(p.extraValues.size()));
    for (int32_t value : p.extraValues)
        buffer.WriteInt32(value);
    WriteBoardBlocks(p, buffer);
    return true;
}

void UserManager::WriteBoardBlocks(const ProgressRecord& progress, Buffer& buffer)
{
    if (progress.boardSaved) {
        if (mBoardHost) {
            mBoardHost->SaveField(buffer);
        } else {
            // Nothing stored yet (a board flagged but never laid out) is an empty field.
            std::vector<uint8_t> block = progress.storedFieldBlock;
            block.resize(kFieldBlockBytes);
            buffer.WriteBytes(block.data(), kFieldBlockBytes);
        }
    }
    if (mBoardHost)
        mBoardHost->SaveBonuses(buffer);
    else
        WriteDefaultBonuses(buffer);
}

// A damaged name would leave the player without a file to save to, and the name of another
// player of the list (a file copied from that player's) would list that player twice and
// save over the other's file: either way the name the player was listed under stays. A
// name only written differently is the player's own.
std::string UserManager::NameRefusal(const UserRecord& record, const std::wstring& storedName) const
{
    if (PlayerFilePath(storedName).empty())
        return "which cannot be a player's name";
    const std::wstring wanted = StringToLower(storedName);
    for (const auto& user : mUsers)
        if (user.get() != &record && StringToLower(user->name) == wanted)
            return "the name of another player of the list";
    return {};
}

bool UserManager::ReadUser(UserRecord* record, Buffer& buffer)
{
    if (record)
        ReadWholeUser(*record, buffer);
    return true;
}

UserManager::ReadFindings UserManager::ReadWholeUser(UserRecord& record, Buffer& buffer)
{
    // Loading the field reports its moves, and the board saves the profile on that report:
    // a save now would write the bonuses before they are read.
    bool wasReading = mReading;
    mReading = true;
    meta::BoundedReader in(buffer);
    ReadFindings findings;
    ReadUserFields(record, in, findings);
    mReading = wasReading;
    findings.ranShort = in.RanShort();
    findings.damaged = in.Damaged();
    return findings;
}

void UserManager::ReadUserFields(UserRecord& record, meta::BoundedReader& in, ReadFindings& findings)
{
    ProgressRecord& p = record.progress;
    findings.storedName = in.String();
    std::wstring storedName = StringToWString(findings.storedName);
    findings.nameRefusal = NameRefusal(record, storedName);
    if (findings.nameRefusal.empty())
        record.name = storedName;
    record.sfxVolume = ReadScaled(in);
    record.musicVolume = ReadScaled(in);
    if (gMivoAppBase) {
        gMivoAppBase->SetSfxVolume(record.sfxVolume);
        gMivoAppBase->SetMusicVolume(record.musicVolume);
    }
    for (auto* totals : {&p.lifetimeTotals, &p.stageTotals, &p.boardTotals}) {
        for (float& total : *totals)
            total = ReadScaled(in);
    }
    for (bool& shown : p.tipShown)
        shown = in.Bool();
    for (int32_t& level : p.rewardLevels)
        level = in.Int32();
    for (auto& items : p.itemLists)
        ReadItemList(in, items);
    p.reserved1 = uint32_t(in.Int32());
    p.stageIndex = in.Int32();
    p.stageReached = p.stageIndex;
    p.reserved2 = in.Int32();
    p.boardsPlayed = in.Int32();
    p.gameRunning = in.Bool();
    p.boardSaved = in.Bool();
    p.boardTime = in.Int32();
    p.reserved3 = in.Int32();
    p.tipsEnabled = in.Bool();
    p.secretPartsFound = in.Byte();
    p.secretMapIndex = in.Byte();
    // The byte keeps only the low bits; 255 is the -1 of a stage not yet begun.
    uint8_t boardIndex = in.Byte();
    p.boardIndex = boardIndex == 255 ? -1 : boardIndex;
    p.roomValue = ReadScaled(in);
    p.menuValue = ReadScaled(in);
    p.money = in.Int32();
    int32_t extras = in.Held(in.Int32(), kInt32Bytes);
    p.extraValues.assign(size_t(extras), 0);
    for (int32_t& value : p.extraValues)
        value = in.Int32();
    ReadBoardBlocks(p, in);
}

void UserManager::ReadBoardBlocks(ProgressRecord& progress, meta::BoundedReader& in)
{
    progress.storedFieldBlock.clear();
    if (progress.boardSaved) {
        if (mBoardHost) {
            in.ExpectBytes(kFieldBlockBytes);
            if (!mBoardHost->LoadField(in.Data()))
                progress.boardSaved = false;
        } else {
            progress.storedFieldBlock = in.Bytes(kFieldBlockBytes);
        }
    }
    in.ExpectBytes(kBonusCount * kBonusBlockBytes);
    if (mBoardHost)
        mBoardHost->LoadBonuses(in.Data());
}

} // namespace Mivo
