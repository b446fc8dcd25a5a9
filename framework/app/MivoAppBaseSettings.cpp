// Settings in the per-user store, files, the clipboard and web links: the outside input that a demo
// records and replays. While a demo plays and the program is closing, the operations
// return at once without asking the system.
#include "framework/app/MivoAppBase.h"

#include "framework/app/ProductVersion.h"
#include "framework/app/crash/CrashReporter.h"
#include "framework/app/demo/DemoCommand.h"
#include "framework/common/Buffer.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/resources/PakInterface.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/LinkOpener.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Mivo {

namespace {

// The store key and the value name of `name`: a part before its last backslash is a
// subkey of the application's key.
std::pair<std::string, std::string> SplitValueName(const std::string& appKey, const std::string& name)
{
    // Splitting at the last backslash lets a name carry several levels: "Options\Video\Gamma"
    // yields the value "Gamma" under the application key plus "\Options\Video". A name without a
    // backslash stays directly in the application's key.
    size_t slash = name.rfind('\\');
    if (slash == std::string::npos)
        return {appKey, name};
    return {appKey + "\\" + name.substr(0, slash), name.substr(slash + 1)};
}

// The fraction is dropped, so 85.5 is stored as 85. Going through int keeps negative values
// defined: -1.0 becomes 0xFFFFFFFF, which a reader casting to int32_t turns back into -1.
uint32_t ToDword(double value)
{
    return uint32_t(int(value));
}

} // namespace

std::string MivoAppBase::RegistryKeyPath() const
{
    return RemoveTrailingSlash("SOFTWARE\\" + mRegKey);
}

bool MivoAppBase::WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length)
{
    // Tested before the demo branch, so a call refused here neither records a result nor takes one
    // from a playing demo.
    if (mRegKey.empty())
        return false;
    // Playback leaves the store untouched and answers with the recorded result. `ReplayDemoResult`
    // is given no name, so calls must come in the order in which they were recorded. While
    // closing, success is reported without taking a result.
    if (mPlaying)
        return mClosing || ReplayDemoResult();
    auto [key, valueName] = SplitValueName(RegistryKeyPath(), name);
    platform::SettingValue value{type, std::vector<uint8_t>(data, data + length)};
    bool result = platform::WriteSetting(key, valueName, value);
    if (mRecording)
        RecordDemoResult(DEMO_REGISTRY_WRITE, result);
    return result;
}

// The bytes are stored without a terminating zero; a reader has to rely on the stored length.
bool MivoAppBase::WriteRegistryText(const std::string& name, const std::string& text)
{
    return WriteRegistryValue(name, platform::kSettingString, reinterpret_cast<const uint8_t*>(text.data()),
                              uint32_t(text.size()));
}

// `length` works both ways: on entry it is the room in `data`, on return the full stored size.
// With room for 4 bytes and a 10-byte value, 4 bytes are copied and 10 is reported, so a caller
// detects truncation by comparing the two.
bool MivoAppBase::ReadRegistryValue(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length)
{
    if (mRegKey.empty() || (mPlaying && mClosing))
        return false;
    if (mPlaying)
        return ReplayDemoRegistryRead(type, data, length);
    auto [key, valueName] = SplitValueName(RegistryKeyPath(), name);
    platform::SettingValue value;
    bool found = platform::ReadSetting(key, valueName, &value);
    // A failed lookup is recorded too, since playback has to repeat the miss. The value goes in
    // whole, before it is cut to the caller's room.
    if (mRecording)
        RecordDemoRegistryRead(found, value.type, value.data.data(), uint32_t(value.data.size()));
    if (!found)
        return false;
    std::copy_n(value.data.begin(), std::min<size_t>(*length, value.data.size()), data);
    *type = value.type;
    *length = uint32_t(value.data.size());
    return true;
}

bool MivoAppBase::ReadRegistryBool(const std::string& name, bool* value)
{
    uint32_t dword = 0;
    if (!ReadRegistryDword(name, &dword))
        return false;
    *value = dword != 0;
    return true;
}

bool MivoAppBase::ReadRegistryDword(const std::string& name, uint32_t* value)
{
    uint8_t bytes[4] = {};
    uint32_t type = 0;
    uint32_t length = sizeof bytes;
    // A value of another type or size counts as absent and leaves `*value` alone. A longer value
    // is caught as well, because the reported length is the stored one and not the 4 bytes copied.
    if (!ReadRegistryValue(name, &type, bytes, &length) || type != platform::kSettingDword || length != 4)
        return false;
    *value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool MivoAppBase::WriteRegistryDword(const std::string& name, uint32_t value)
{
    // Low byte first, whatever the machine's own order, to match `ReadRegistryDword`: 300 is
    // stored as 2C 01 00 00.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return WriteRegistryValue(name, platform::kSettingDword, bytes, 4);
}

bool MivoAppBase::DeleteRegistryKey(const std::wstring& name)
{
    std::string narrow = WStringToString(name);
    // Only a direct subkey may be named. An empty name would leave just the application's own key
    // path with a backslash after it, and a separator would reach deeper levels.
    if (mRegKey.empty() || narrow.empty() || narrow.find_first_of("\\/") != std::string::npos)
        return false;
    if (mPlaying)
        return mClosing || ReplayDemoResult();
    bool result = platform::DeleteSettingsKey(RegistryKeyPath() + "\\" + narrow);
    if (mRecording)
        RecordDemoResult(DEMO_REGISTRY_ERASE, result);
    return result;
}

bool MivoAppBase::DeleteRegistryValue(const std::wstring& name)
{
    if (mRegKey.empty())
        return false;
    auto [key, valueName] = SplitValueName(RegistryKeyPath(), WStringToString(name));
    return platform::DeleteSetting(key, valueName);
}

void MivoAppBase::LoadSettings()
{
    mSettingsLoaded = true;
    // The current key serves as the fallback for the string lookup. This has to come before the
    // first read below, as each store path is built from `mRegKey`.
    mRegKey = WStringToString(GetString("RegistryKey", StringToWString(mRegKey)));
    if (mRegKey.empty())
        return;
    LoadCrashReportServer();
    // One variable serves all the reads; each member is assigned only after a successful read, so
    // a missing entry keeps the value the member already had. In playback the order of these reads
    // is what matches them to the recorded ones.
    uint32_t value = 0;
    if (ReadRegistryDword("MusicVolume", &value))
        mMusicVolume = int32_t(value) * 0.01;
    if (ReadRegistryDword("SfxVolume", &value))
        mSfxVolume = int32_t(value) * 0.01;
    if (ReadRegistryDword("Muted", &value))
        mMuteCount = int32_t(value);
    // Zero means windowed, the same sense in which `SaveSettings` writes it.
    if (ReadRegistryDword("ScreenMode", &value))
        mIsWindowed = value == 0;
    // Positions are signed: -8 is stored as 0xFFFFFFF8 and comes back as -8 through the cast.
    if (ReadRegistryDword("PreferredX", &value))
        mPreferredX = int32_t(value);
    if (ReadRegistryDword("PreferredY", &value))
        mPreferredY = int32_t(value);
    if (ReadRegistryDword("CustomCursors", &value)) {
        mCustomCursorsEnabled = value != 0;
        UpdateCursor();
    }
    if (ReadRegistryDword("WaitForVSync", &value))
        mWaitForVSync = value != 0;
    if (ReadRegistryDword("ExclusiveFullScreen", &value))
        mExclusiveFullScreen = value != 0;
    // Must be read before the write below sets it to 1. `SaveSettings` puts it back to 0, so a 1
    // found here means the last run that set it never got that far.
    if (ReadRegistryDword("InProgress", &value))
        mLastRunClean = value == 0;
    if (!mIsScreenSaver)
        WriteRegistryDword("InProgress", 1);
}

// The crash report goes nowhere unless the player configured an address: the value
// "CrashReportServer" (host, optionally ":port"). It is read straight from the store, not
// through the demo, as nothing in a session depends on it. An address that is not one plain
// host-and-port token is ignored, so it can never add lines to the request.
void MivoAppBase::LoadCrashReportServer()
{
    platform::SettingValue stored;
    if (!platform::ReadSetting(RegistryKeyPath(), "CrashReportServer", &stored) ||
        stored.type != platform::kSettingString || stored.data.empty())
        return;
    SetCrashReportServer(std::string(stored.data.begin(), stored.data.end()));
}

void MivoAppBase::SaveSettings()
{
    if (mRegKey.empty())
        return;
    WriteRegistryDword("MusicVolume", ToDword(mMusicVolume * 100));
    WriteRegistryDword("SfxVolume", ToDword(mSfxVolume * 100));
    // Automatic mutes are left out, so only the player's own mute survives a restart: a count of 3
    // with 1 automatic saves 1, while a count of 1 with 1 automatic saves 0.
    WriteRegistryDword("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    WriteRegistryDword("ScreenMode", mIsWindowed ? 0 : 1);
    WriteRegistryDword("PreferredX", uint32_t(mPreferredX));
    WriteRegistryDword("PreferredY", uint32_t(mPreferredY));
    WriteRegistryDword("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    WriteRegistryDword("InProgress", 0);
    WriteRegistryDword("WaitForVSync", mWaitForVSync ? 1 : 0);
}

bool MivoAppBase::ReadBufferFromFile(const std::string& fileName, Buffer* buffer, bool notRecorded)
{
    // `notRecorded` bypasses the demo in both directions. A call site must pass the same value
    // when recording and when playing, or the later results no longer line up.
    if (mPlaying && !notRecorded)
        return !mClosing && ReplayDemoFileRead(buffer);
    bool found = ReadWholeFile(fileName, buffer);
    if (mRecording && !notRecorded)
        RecordDemoFileRead(found, *buffer);
    return found;
}

bool MivoAppBase::ReadWholeFile(const std::string& fileName, Buffer* buffer)
{
    PakFilePtr file(OpenPakFile(fileName, "rb"));
    if (!file)
        return false;
    SeekPakFile(file.get(), 0, SEEK_END);
    int64_t size = TellPakFile(file.get());
    SeekPakFile(file.get(), 0, SEEK_SET);
    // A negative size is a failed position query, and the upper limit exists because `SetData`
    // takes its length as an int.
    if (size < 0 || size > INT32_MAX)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Fewer bytes than the size is a read error (a bad sector, a lost network folder): the
    // part read is no file the caller could tell from a shorter one.
    if (ReadPakFile(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    // The caller's buffer is replaced only once the whole file has been read; every failure above
    // leaves its contents as they were. An empty file succeeds and gives an empty buffer.
    buffer->Clear();
    buffer->SetData(bytes.data(), int(bytes.size()));
    return true;
}

bool MivoAppBase::FileExists(const std::string& fileName)
{
    if (mPlaying)
        return mClosing || ReplayDemoResult();
    // Existence is tested by opening the file for reading; the temporary pointer releases it at
    // the end of the statement.
    bool result = PakFilePtr(OpenPakFile(fileName, "rb")) != nullptr;
    if (mRecording)
        RecordDemoResult(DEMO_FILE_EXISTS, result);
    return result;
}

bool MivoAppBase::IsFileMissing(const std::string& fileName)
{
    // The recorded bit says "exists", so it is inverted on the way back: a missing file is
    // recorded as false and replayed as true. While closing, the file counts as present, in line
    // with `FileExists`.
    if (mPlaying)
        return !mClosing && !ReplayDemoResult();
    // Both tests must agree. A name the platform reports as missing may still open through the pak
    // interface, and then it is not missing.
    bool missing = platform::IsKnownMissing(fileName) && PakFilePtr(OpenPakFile(fileName, "rb")) == nullptr;
    // Recorded as a file test whose bit says the name exists.
    if (mRecording)
        RecordDemoResult(DEMO_FILE_EXISTS, !missing);
    return missing;
}

bool MivoAppBase::WriteBytesToFile(const std::string& fileName, const void* data, size_t length)
{
    if (mPlaying)
        return mClosing || ReplayDemoResult();
    // The result is not checked here: if a folder could not be made, the write that follows
    // reports the failure.
    MakeAllDirectories(GetFileDir(fileName));
    bool result = platform::ReplaceFileContents(fileName, data, length);
    if (mRecording)
        RecordDemoResult(DEMO_FILE_WRITE, result);
    return result;
}

bool MivoAppBase::WriteBufferToFile(const std::string& fileName, const Buffer& buffer)
{
    return WriteBytesToFile(fileName, buffer.GetBytes(), size_t(buffer.GetByteLength()));
}

bool MivoAppBase::RenameToNewName(const std::string& from, const std::string& to)
{
    if (mPlaying)
        return mClosing || ReplayDemoResult();
    bool result = platform::RenameToNewName(from, to);
    // Renames share the command of file writes.
    if (mRecording)
        RecordDemoResult(DEMO_FILE_WRITE, result);
    return result;
}

void MivoAppBase::CopyToClipboard(const std::string& text)
{
    if (!mPlaying)
        mWindows.SetClipboardText(text);
}

std::string MivoAppBase::ReadClipboardText()
{
    // Playback does not look at the real clipboard; it starts from an empty string and hands that
    // to the demo.
    std::string text = mPlaying ? std::string() : mWindows.GetClipboardText();
    DemoPassString(text);
    return text;
}

bool MivoAppBase::OpenURL(const std::string& url, bool shutdownAfter)
{
    // A repeated request for the address still being opened starts no second launch and keeps the
    // first request's shutdown choice.
    if (mOpeningURL && url == mPendingURL)
        return true;
    // The request is stored before the link is opened, because the two handlers below work on this
    // state.
    mShutdownAfterURL = shutdownAfter;
    mOpeningURL = true;
    mPendingURL = url;
    mURLOpenTick = platform::GetTickCount();
    if (platform::OpenLink(url))
        return true;
    OnUrlOpenError(url);
    return false;
}

std::string MivoAppBase::GetProductVersion(const std::string& path)
{
    return ReadProductVersion(path);
}

void MivoAppBase::OnUrlOpenError(const std::string&)
{
    // Clearing the flag lets the same address be tried again. The program keeps running even if a
    // shutdown was asked for; that follows only a successful opening.
    mOpeningURL = false;
}

void MivoAppBase::OnUrlOpened(const std::string&)
{
    mOpeningURL = false;
    if (mShutdownAfterURL)
        Shutdown();
}

} // namespace Mivo
