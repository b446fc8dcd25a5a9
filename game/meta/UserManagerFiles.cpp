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
#include "game/meta/MetaInternal.h"
#include "game/meta/SavedBoardHost.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

constexpr int kMinStringBytes = 2;
constexpr int kMinItemBytes = kMinStringBytes + 1 + 1 + 4 + 1;
constexpr int kInt32Bytes = 4;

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
    int32_t count = in.Count(kMinItemBytes);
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

// The whole file through the application, so that demos see it, read only once it is known
// to exist.
bool ReadExistingFile(const std::string& path, Buffer& buffer)
{
    return gMivoAppBase && gMivoAppBase->FileExists(path) && gMivoAppBase->ReadBufferFromFile(path, &buffer);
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
    if (!ReadExistingFile(listPath, buffer))
        return false;
    if (!ReadUserList(buffer))
        meta::Log("Profiles: \"" + listPath + "\" ends early; the missing names read as empty");
    return LoadCurrentUser(false);
}

bool UserManager::ReadUserList(Buffer& buffer)
{
    mUsers.clear();
    meta::BoundedReader in(buffer);
    int32_t count = in.Count(kMinStringBytes);
    mCurrentIndex = in.Int32();
    for (int32_t i = 0; i < count; ++i) {
        auto user = std::make_unique<UserRecord>();
        user->name = StringToWString(in.String());
        mUsers.push_back(std::move(user));
    }
    return !in.RanShort();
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
    if (!ReadExistingFile(path, buffer))
        return false;
    if (!ReadWholeUser(record, buffer)) {
        meta::Log("Profiles: \"" + path + "\" ends early; the missing fields read as 0; a copy is kept as \"" +
                  path + ".bad\"");
        gMivoAppBase->WriteBufferToFile(path + ".bad", buffer);
    }
    return true;
}

bool UserManager::Save()
{
    if (mReading || mListPath.empty() || !gMivoAppBase)
        return false;
    Buffer list;
    WriteUserList(list);
    bool written = gMivoAppBase->WriteBufferToFile(mListPath, list);
    UserRecord* user = GetUser(mCurrentIndex);
    if (!user)
        return written;
    std::string path = CheckedPlayerPath(*user, "is not saved");
    if (path.empty())
        return false;
    Buffer file;
    WriteUser(user, file);
    written = gMivoAppBase->WriteBufferToFile(path, file) && written;
    AllowAllAccess(path);
    if (!written)
        meta::Log("Profiles: \"" + path + "\" or the player list could not be written");
    return written;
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

bool UserManager::ReadUser(UserRecord* record, Buffer& buffer)
{
    if (record)
        ReadWholeUser(*record, buffer);
    return true;
}

bool UserManager::ReadWholeUser(UserRecord& record, Buffer& buffer)
{
    // Loading the field reports its moves, and the board saves the profile on that report:
    // a save now would write the bonuses before they are read.
    bool wasReading = mReading;
    mReading = true;
    meta::BoundedReader in(buffer);
    ReadUserFields(record, in);
    mReading = wasReading;
    return !in.RanShort();
}

void UserManager::ReadUserFields(UserRecord& record, meta::BoundedReader& in)
{
    ProgressRecord& p = record.progress;
    record.name = StringToWString(in.String());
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
    int32_t extras = in.Count(kInt32Bytes);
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
