// Demo recording and playback: the event stream's primitives, the replay loop, the answers
// of the recorded value operations, the demo file, and playback control (keys, jumps and
// fast-forward).
//
// Update numbers are the logic-update counter: an event produced during update N, or
// between updates N and N+1, carries N. The loading thread records and replays its value
// operations too; during playback it waits until the value event it asks for is due, and
// the replay loop leaves such an event to it while it runs.
#include "framework/app/MivoAppBase.h"

#include "framework/app/MivoAppDemoLink.h"
#include "framework/app/demo/DemoFile.h"
#include "framework/app/demo/DemoStream.h"
#include "framework/common/Buffer.h"
#include "framework/common/MersenneTwister.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/sound/DSoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/File.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>

namespace Mivo {

using namespace platform;

namespace {

// Keys "4" to "9": how far before the end of the demo they jump, in ms.
constexpr std::array<int, 6> kJumpBackMs = {120000, 90000, 60000, 30000, 10000, 5000};

// A mouse message's button event: down flag and button code; none for plain moves.
struct ButtonCode {
    // Only messages listed in `kButtonCodes` produce a button event. The sign of `button` tells
    // left from right and its size a single from a double click, so a right double click is -2;
    // the middle button is 3.
    uint32_t message;
    bool down;
    int button;
};
constexpr ButtonCode kButtonCodes[] = {
    {WM_LBUTTONDOWN, true, 1},  {WM_LBUTTONUP, false, 1},  {WM_LBUTTONDBLCLK, true, 2},
    {WM_RBUTTONDOWN, true, -1}, {WM_RBUTTONUP, false, -1}, {WM_RBUTTONDBLCLK, true, -2},
    {WM_MBUTTONDOWN, true, 3},  {WM_MBUTTONUP, false, 3},
};

// Reads `length` recorded bytes; false, reading nothing, when the stream holds fewer.
bool ReadStreamBytes(Buffer& stream, uint32_t length, std::vector<uint8_t>& out)
{
    // Whole bytes that remain: with 20 bits left this gives 2. The comparison is made in 64 bits
    // and before `resize`, so a damaged length near 4 billion is refused instead of being
    // allocated.
    int64_t left = (int64_t(stream.GetBitLength()) - stream.GetReadBitPos()) / 8;
    if (int64_t(length) > left)
        return false;
    out.resize(length);
    stream.ReadBytes(out.data(), int(length));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Start-up and the demo file
// ---------------------------------------------------------------------------------------

void MivoAppBase::StartDemo()
{
    // Recording and playback both need the link, so it is made before the early return that ends a
    // recording's start-up.
    if (mRecording || mPlaying)
        mDemoLink = std::make_unique<MivoAppDemoLink>(*this);
    if (!mPlaying)
        return;
    std::string error;
    if (LoadDemo(error))
        return;
    // Playback ends before the popup and the exit, so that code testing `mPlaying` no longer asks
    // the stream for events that were not loaded.
    mPlaying = false;
    FatalErrorPopup(error);
    ExitProgram(1);
}

// Takes one event from the stream and reads two 8-bit values as its contents: the windowed flag,
// then the refresh rate. `SetHeaderNeeded` marks the header as used, so the next reader starts
// with a new one.
void MivoAppBase::ReadDemoDisplayMode()
{
    if (!mPlaying)
        return;
    std::lock_guard lock(mDemo->GetLock());
    ReadDemoEventHeader();
    mDemo->SetHeaderNeeded();
    Buffer& stream = mDemo->GetBuffer();
    mIsWindowed = stream.ReadBits(8, false) != 0;
    mRefreshRate = stream.ReadBits(8, false);
}

// Packs the recording together with the seed, the version and the bookmarks. The length is the
// update counter at the time of saving, and playback measures its jumps back from that number.
void MivoAppBase::SaveDemo()
{
    if (!mRecording)
        return;
    DemoFile file;
    file.mSeed = mRandSeed;
    file.mProductVersion = mProductVersion;
    file.mBookmarks = mDemoBookmarks;
    file.mDemoLength = mUpdateCount;
    {
        // The loading thread may still be adding value events, so the bytes are copied under the
        // lock. Building and writing the file works on the copy and needs no lock.
        std::lock_guard lock(mDemo->GetLock());
        const Buffer& stream = mDemo->GetBuffer();
        if (stream.GetBytes())
            file.mEvents.assign(stream.GetBytes(), stream.GetBytes() + stream.GetByteLength());
    }
    std::vector<uint8_t> bytes = file.Write();
    // On a first run the user data folder does not exist yet.
    MakeAllDirectories(GetFileDir(mDemoFileName));
    ReplaceFileContents(mDemoFileName, bytes.data(), bytes.size());
}

// Checks the size before allocating for it, then parses. The seed, bookmarks, length and events
// are taken over only after `DemoFile::Read` accepts the data, so a refused file leaves them as
// they were. On failure `error` holds the text that `StartDemo` shows.
bool MivoAppBase::LoadDemo(std::string& error)
{
    std::unique_ptr<File> input = File::OpenRead(mDemoFileName);
    std::optional<uint32_t> size = input ? input->Size() : std::nullopt;
    if (!size) {
        error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    if (!DemoFile::CheckSize(*size, error))
        return false;
    std::vector<uint8_t> bytes(*size);
    uint32_t read = 0;
    // A failed read counts as zero bytes and a short one as the bytes that arrived, so the parser
    // never sees the unfilled rest of the vector.
    if (!input->Read(bytes.data(), *size, read))
        read = 0;
    bytes.resize(read);
    DemoFile file;
    if (!file.Read(bytes.data(), bytes.size(), mProductVersion, error))
        return false;
    mRandSeed = file.mSeed;
    // Playback must draw the same random numbers as the recording did, or the replayed input would
    // meet a different program state.
    SeedRandom(file.mSeed);
    mDemoBookmarks = std::move(file.mBookmarks);
    mDemoLength = file.mDemoLength;
    mDemo->SetData(file.mEvents.data(), int(file.mEvents.size()));
    return true;
}

// ---------------------------------------------------------------------------------------
// Stream primitives
// ---------------------------------------------------------------------------------------

int MivoAppBase::DemoUpdateCount()
{
    // The loading thread reads the counter the main thread advances.
    return std::atomic_ref<int>(mUpdateCount).load();
}

void MivoAppBase::WriteDemoTimeStamp()
{
    mDemo->WriteTimeStamp(DemoUpdateCount());
}

bool MivoAppBase::ReadDemoEventHeader()
{
    return mDemo->ReadHeader(DemoUpdateCount());
}

// Writes only the event's header. A caller that adds contents holds the stream lock over both,
// otherwise an event of the other thread could land between them.
void MivoAppBase::RecordDemoCommand(int command)
{
    mDemo->WriteCommand(DemoUpdateCount(), DemoCommand(command));
}

// Waits until the next value event belongs to the calling thread, consumes its header and returns
// with the lock held, so the caller can read the contents that follow. The main thread does not
// wait, and while no primary thread id is set every caller counts as the main thread. Shutdown or
// the end of the stream also ends the wait.
std::unique_lock<std::recursive_mutex> MivoAppBase::TakeDemoValueEvent()
{
    std::unique_lock lock(mDemo->GetLock());
    bool mainThread = mPrimaryThreadId == std::thread::id() || std::this_thread::get_id() == mPrimaryThreadId;
    // The loading thread takes only a value event that the main thread has stopped before,
    // between two updates: one that comes due during an update is the main thread's own.
    while (!mainThread && !mShutdown && !(mDemo->IsHeaderNeeded() && mDemo->AtEnd())) {
        // `ReplayDemoEvents` sets this mark when it stops at a value event. Clearing it here makes
        // it good for one event, so the next operation of the loading thread waits again.
        if (mDemo->IsLeftForLoading()) {
            mDemo->SetLeftForLoading(false);
            break;
        }
        // The replay loop needs this lock to reach the event and set the mark; sleeping with it
        // held would block both threads.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // real time: the clock is the main thread's
        lock.lock();
    }
    ReadDemoEventHeader();
    // The caller reads the contents next, so the header is spent. Left pending, it would be taken
    // for the header of the event after this one.
    mDemo->SetHeaderNeeded();
    return lock;
}

// ---------------------------------------------------------------------------------------
// Value operations
// ---------------------------------------------------------------------------------------

void MivoAppBase::RecordDemoResult(int command, bool result)
{
    std::lock_guard lock(mDemo->GetLock());
    RecordDemoCommand(command);
    mDemo->GetBuffer().WriteBits(result ? 1 : 0, 1);
}

bool MivoAppBase::ReplayDemoResult()
{
    // The named lock lives until the return, which keeps the other thread out of the stream until
    // the result bit is read.
    auto lock = TakeDemoValueEvent();
    return mDemo->GetBuffer().ReadBits(1, false) != 0;
}

// Stores a found bit, then type, length and data. A value that was not found is the single bit 0,
// and `ReplayDemoRegistryRead` must read the fields in this same order.
void MivoAppBase::RecordDemoRegistryRead(bool found, uint32_t type, const uint8_t* data, uint32_t length)
{
    std::lock_guard lock(mDemo->GetLock());
    RecordDemoCommand(DEMO_REGISTRY_READ);
    Buffer& stream = mDemo->GetBuffer();
    stream.WriteBits(found ? 1 : 0, 1);
    if (!found)
        return;
    stream.WriteInt32(int32_t(type));
    stream.WriteInt32(int32_t(length));
    stream.WriteBytes(data, int(length));
}

// Answers a registry read from the stream instead of the registry. The outputs are written only
// after all the recorded bytes were read, so a false result leaves them unchanged.
bool MivoAppBase::ReplayDemoRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length)
{
    auto lock = TakeDemoValueEvent();
    Buffer& stream = mDemo->GetBuffer();
    if (stream.ReadBits(1, false) == 0)
        return false;
    uint32_t recordedType = uint32_t(stream.ReadInt32());
    uint32_t recordedLength = uint32_t(stream.ReadInt32());
    std::vector<uint8_t> bytes;
    if (!ReadStreamBytes(stream, recordedLength, bytes))
        return false;
    // `*length` is still the caller's capacity here and limits the copy, so it must not be
    // overwritten with the recorded length before this line.
    std::copy_n(bytes.begin(), std::min(*length, recordedLength), data);
    *type = recordedType;
    *length = recordedLength;
    return true;
}

void MivoAppBase::RecordDemoFileRead(bool found, const Buffer& buffer)
{
    std::lock_guard lock(mDemo->GetLock());
    RecordDemoCommand(DEMO_FILE_READ);
    Buffer& stream = mDemo->GetBuffer();
    stream.WriteBits(found ? 1 : 0, 1);
    if (!found)
        return;
    stream.WriteInt32(buffer.GetByteLength());
    stream.WriteBytes(buffer.GetBytes(), buffer.GetByteLength());
}

bool MivoAppBase::ReplayDemoFileRead(Buffer* buffer)
{
    auto lock = TakeDemoValueEvent();
    Buffer& stream = mDemo->GetBuffer();
    if (stream.ReadBits(1, false) == 0)
        return false;
    std::vector<uint8_t> bytes;
    // A negative recorded length turns into a huge unsigned one, -1 into 4294967295, and
    // `ReadStreamBytes` refuses it. The caller's buffer is cleared only after the read has
    // succeeded.
    if (!ReadStreamBytes(stream, uint32_t(stream.ReadInt32()), bytes))
        return false;
    buffer->Clear();
    buffer->SetData(bytes.data(), int(bytes.size()));
    return true;
}

// Keeps a value the same in recording and playback: recording stores the buffer, playback replaces
// its contents with the stored ones, and otherwise it stays as it is. Both runs must make these
// calls in the same order, since an event carries no name for its value.
void MivoAppBase::DemoPassBuffer(Buffer& buffer)
{
    if (mRecording) {
        std::lock_guard lock(mDemo->GetLock());
        RecordDemoCommand(DEMO_SYNC);
        Buffer& stream = mDemo->GetBuffer();
        stream.WriteInt32(buffer.GetByteLength());
        stream.WriteBytes(buffer.GetBytes(), buffer.GetByteLength());
        return;
    }
    if (!mPlaying || mClosing)
        return;
    auto lock = TakeDemoValueEvent();
    std::vector<uint8_t> bytes;
    // If the stream holds fewer bytes than the length says, `bytes` stays empty and the caller
    // gets an empty buffer, not its own value.
    ReadStreamBytes(mDemo->GetBuffer(), uint32_t(mDemo->GetBuffer().ReadInt32()), bytes);
    buffer.Clear();
    buffer.WriteBytes(bytes.data(), int(bytes.size()));
}

// Wraps the flag in a one-byte buffer, so recording and replay follow `DemoPassBuffer`. Outside
// both modes the byte comes back unchanged.
void MivoAppBase::DemoPassBool(bool& value)
{
    Buffer buffer;
    buffer.WriteByte(value ? 1 : 0);
    DemoPassBuffer(buffer);
    value = buffer.ReadByte() != 0;
}

void MivoAppBase::DemoPassString(std::string& text)
{
    Buffer buffer;
    buffer.WriteString(text);
    DemoPassBuffer(buffer);
    text = buffer.ReadString();
}

// ---------------------------------------------------------------------------------------
// Input: recording the queued messages, replaying them
// ---------------------------------------------------------------------------------------

void MivoAppBase::RecordDemoMessage(const QueuedWindowMessage& msg)
{
    std::lock_guard lock(mDemo->GetLock());
    Buffer& stream = mDemo->GetBuffer();
    // Taken once, so that the position and the button event of one mouse message carry the same
    // update number even if the counter advances in between.
    int count = DemoUpdateCount();
    switch (msg.mMessage) {
    case WM_ACTIVATEAPP:
        if (msg.mWindow != mMainWindow)
            return;
        RecordDemoCommand(DEMO_ACTIVATE_APP);
        stream.WriteBits(msg.mWParam != 0 ? 1 : 0, 1);
        return;
    case WM_SIZE:
        RecordDemoCommand(DEMO_MINIMIZE);
        stream.WriteBool(msg.mWParam == SIZE_MINIMIZED);
        return;
    case WM_CLOSE:
        if (msg.mWindow == mMainWindow || msg.mWindow == mInvisWindow)
            RecordDemoCommand(DEMO_CLOSE);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = msg.mMessage == WM_KEYDOWN || msg.mMessage == WM_SYSKEYDOWN;
        RecordDemoCommand(down ? DEMO_KEY_DOWN : DEMO_KEY_UP);
        stream.WriteBits(int32_t(msg.mWParam), 8);
        return;
    }
    case WM_CHAR:
        RecordDemoCommand(DEMO_KEY_CHAR);
        stream.WriteBits(1, 1);
        stream.WriteBits(int32_t(msg.mWParam), 16);
        return;
    case WM_MOUSEWHEEL:
        RecordDemoCommand(DEMO_MOUSE_WHEEL);
        // A notch of the wheel is 120 units: 240 is stored as 2 and -120 as -1. The division drops
        // the remainder, so a movement of 60 is stored as 0.
        stream.WriteBits(HighWordSigned(int64_t(msg.mWParam)) / WHEEL_DELTA, 8);
        return;
    default:
        break;
    }
    if (msg.mMessage < WM_MOUSEMOVE || msg.mMessage > WM_MBUTTONUP)
        return;
    // The position goes ahead of the button, because a replayed press or release happens at the
    // stream's current mouse position. A plain move matches no entry of the table and records the
    // position alone.
    mDemo->WriteMousePosition(count, LowWordSigned(msg.mLParam), HighWordSigned(msg.mLParam));
    for (const ButtonCode& code : kButtonCodes)
        if (code.message == msg.mMessage)
            mDemo->WriteMouseButton(count, code.down, code.button);
}

// Runs the events that carry the current update number, then returns. With the counter at 119 an
// event stamped 120 stays pending; once the counter is 120, all events with that stamp run in
// order. An open demo dialog holds everything back.
void MivoAppBase::ReplayDemoEvents()
{
    if (!mPlaying || mShutdown || mDemoDialogOpen)
        return;
    std::unique_lock lock(mDemo->GetLock());
    while (!mShutdown) {
        int count = mUpdateCount;
        if (count != mDemo->GetPendingStamp() || (mDemo->IsHeaderNeeded() && mDemo->AtEnd()))
            return;
        if (!ReadDemoEventHeader())
            return;
        bool loading = mLoadingThreadStarted && !mLoadingThreadCompleted;
        if (loading && !mDemo->IsPendingMouse() && IsDemoValueCommand(mDemo->GetPendingCode())) {
            // The return skips `SetHeaderNeeded`, so the header stays pending for
            // `TakeDemoValueEvent` on the loading thread.
            mDemo->SetLeftForLoading(true); // the loading thread's operation reads it
            return;
        }
        mDemo->SetHeaderNeeded();
        DemoInputEvent event = mDemo->ReadInputEvent();
        // The event runs without the lock, since a handler may take long and the loading thread
        // needs the stream meanwhile. The contents are already in `event`, and the loop looks at
        // the counter and the stream afresh afterwards.
        lock.unlock();
        ExecuteDemoEvent(event);
        lock.lock();
    }
}

// Passes a replayed event to the widgets or to the application state, as live input would be. In a
// mouse event code 0 is a move; otherwise `mA` tells down from up and `mB` is the button code from
// `kButtonCodes`.
void MivoAppBase::ExecuteDemoEvent(const DemoInputEvent& event)
{
    int x = mDemo->GetMouseX();
    int y = mDemo->GetMouseY();
    if (event.mMouse) {
        if (event.mCode == 0)
            mWidgetManager->MouseMove(x, y);
        else if (event.mA != 0)
            mWidgetManager->MouseDown(x, y, event.mB);
        else
            mWidgetManager->MouseUp(x, y, event.mB);
        return;
    }
    switch (event.mCode) {
    case DEMO_MOUSE_POSITION:
        mWidgetManager->MouseMove(x, y);
        break;
    case DEMO_ACTIVATE_APP:
        mActive = event.mA != 0;
        UpdateActiveState();
        if (mActive && !mIsWindowed)
            mWidgetManager->InvalidateAll();
        // Losing the activation while a URL is being opened counts as the sign that it was opened.
        if (mOpeningURL && !mActive)
            OnUrlOpened(mPendingURL);
        break;
    case DEMO_MINIMIZE:
        ReplayMinimize(event.mA != 0);
        break;
    case DEMO_KEY_DOWN:
        mWidgetManager->KeyDown(event.mA);
        break;
    case DEMO_KEY_UP:
        mWidgetManager->KeyUp(event.mA);
        break;
    case DEMO_KEY_CHAR:
        mWidgetManager->KeyChar(char16_t(event.mA));
        break;
    case DEMO_CLOSE:
        Shutdown();
        break;
    case DEMO_MOUSE_ENTER:
        mMouseInWindow = true;
        UpdateCursor();
        break;
    case DEMO_MOUSE_LEAVE:
        mWidgetManager->MouseLeftWindow(x, y);
        mMouseInWindow = false;
        UpdateCursor();
        break;
    case DEMO_LOADING_COMPLETE:
        mDemoLoadingDone = true;
        break;
    case DEMO_MOUSE_WHEEL:
        mWidgetManager->MouseWheel(event.mA);
        break;
    case DEMO_DISPLAY_MODE:
        mIsWindowed = event.mA != 0;
        mRefreshRate = event.mB;
        break;
    default:
        break;
    }
}

// Recording writes an event for each size message, so the same state can arrive several times.
// Only a change mutes or unmutes, which keeps the two calls paired.
void MivoAppBase::ReplayMinimize(bool minimized)
{
    if (!mShutdown && minimized != mMinimized) {
        mMinimized = minimized;
        if (minimized) {
            Mute(true);
        } else {
            Unmute(true);
            mWidgetManager->InvalidateAll();
        }
    }
    UpdateActiveState();
}

// ---------------------------------------------------------------------------------------
// Playback control
// ---------------------------------------------------------------------------------------

void MivoAppBase::DemoPlaybackKey(int key)
{
    switch (key) {
    case '+':
        // The factors of the two keys cancel out: one press of each brings the speed back to where
        // it was, apart from rounding.
        mSpeed *= 1.5;
        break;
    case '-':
        mSpeed *= 0.6666666666666666;
        break;
    case '=':
        mSpeed = 1.0;
        break;
    case '0':
        mJumpTarget = mDemoLength;
        break;
    case '4': case '5': case '6': case '7': case '8': case '9':
        // The table is in ms and the target in updates. For a demo of 60000 updates at 10 ms, key
        // 6 goes back 60000 / 10 = 6000 updates, to 54000. A target that is already behind the
        // counter starts no jump.
        mJumpTarget = mDemoLength - kJumpBackMs[size_t(key - '4')] / mUpdatePeriod;
        break;
    case 'J': case 'j':
        ShowJumpToTimeDialog();
        break;
    case 'L': case 'l':
        ShowMarkerListDialog();
        break;
    case 'M': case 'm':
        mFastForward = true;
        break;
    case 'N': case 'n':
        // A jump of one update; `mSingleStep` makes `RunDemoJump` leave the sound on and draw
        // right after it.
        mJumpTarget = mUpdateCount + 1;
        mSingleStep = true;
        break;
    case 'P': case 'p':
        mTimingPaused = !mTimingPaused;
        // Time gathered before or during the pause is dropped, otherwise the main loop would try
        // to make up for it with a burst of updates.
        mTimeAccumulator = 0;
        mAccumulatorTime = GetTickCount();
        break;
    case 'S': case 's':
        ToggleDemoSound();
        break;
    default:
        break;
    }
}

// Music and effects are handled separately: a volume above zero is remembered and silenced, a zero
// one gets its remembered value back.
void MivoAppBase::ToggleDemoSound()
{
    if (mMusicVolume != 0) {
        mDemoMusicVolume = mMusicVolume;
        SetMusicVolume(0);
    } else {
        SetMusicVolume(mDemoMusicVolume);
    }
    if (mSfxVolume != 0) {
        mDemoSfxVolume = mSfxVolume;
        SetSfxVolume(0);
    } else {
        SetSfxVolume(mDemoSfxVolume);
    }
}

// The text is the time left before the end, in parts split by colons. "1:30" gives 90 seconds; one
// more is added, so at 10 ms per update the target is 91 * 1000 / 10 = 9100 updates before the
// end. Parts that are not numbers count as 0.
void MivoAppBase::JumpToDemoTime(const std::string& text)
{
    int seconds = 0;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ':'))
        seconds = seconds * 60 + std::atoi(part.c_str());
    mJumpTarget = int(mDemoLength - int64_t(seconds + 1) * 1000 / mUpdatePeriod);
}

// Lists the bookmarks still ahead, since playback cannot run backwards to the others. The time
// shown is what is left of the demo at the bookmark: at 10 ms, update 4000 of 10000 reads
// 00:01:00. The number in the pair is the update to jump to.
std::vector<std::pair<std::string, int>> MivoAppBase::DemoMarkerLines() const
{
    std::vector<std::pair<std::string, int>> lines;
    for (const DemoBookmark& bookmark : mDemoBookmarks) {
        if (bookmark.mUpdateNumber <= mUpdateCount)
            continue;
        int64_t t = int64_t(mDemoLength - bookmark.mUpdateNumber) * mUpdatePeriod;
        lines.emplace_back(bookmark.mName + FormatString(" (%02d:%02d:%02d)", int(t / 3600000),
                                                         int(t / 60000 % 60), int(t / 1000 % 60)),
                           bookmark.mUpdateNumber);
    }
    return lines;
}

bool MivoAppBase::IsDemoJumping() const
{
    return mUpdateCount < mJumpTarget || mFastForward;
}

// Returns true when no jump is under way and the caller can go on with normal pacing. Otherwise it
// runs updates without waiting for the clock, until the target, a drawing, a stalled counter or
// shutdown ends this step, and returns false.
bool MivoAppBase::RunDemoJump(double updatesPerFrame)
{
    if (!IsDemoJumping()) {
        EndDemoJumpMute();
        return true;
    }
    if (!mMutedForJump && !mSingleStep) {
        Mute(true);
        mMutedForJump = true;
    }
    while (IsDemoJumping() && !mShutdown) {
        // Reset on each pass, so that the real time the jump takes is not made up with extra
        // updates once normal pacing resumes.
        mTimeAccumulator = 0;
        mAccumulatorTime = GetTickCount();
        int before = mUpdateCount;
        ReplayDemoEvents();
        if (Update())
            RunJumpCatchUp(updatesPerFrame);
        // An update that does not advance the counter, for example while a dialog is open, would
        // keep this loop spinning; leaving it gives control back to the main loop.
        if (mUpdateCount == before)
            break;
        uint32_t now = GetTickCount();
        // A long jump shows a picture about once a second and leaves the loop then, so the window
        // stays responsive. The unsigned difference stays right when the tick count wraps around.
        if (now - mLastJumpDrawTick >= 1000 || mSingleStep) {
            mSingleStep = false;
            mLastJumpDrawTick = now;
            Draw();
            break;
        }
    }
    // The next step pumps the window and replays what came due.
    mUpdateState = 3;
    if (!IsDemoJumping())
        EndDemoJumpMute();
    return false;
}

void MivoAppBase::RunJumpCatchUp(double updatesPerFrame)
{
    mUpdateFraction += updatesPerFrame - 1.0;
    while (mUpdateFraction >= 1.0) {
        // Events are replayed before each single update, not once per frame, because an event is
        // only taken while the counter equals its stamp.
        ReplayDemoEvents();
        if (!Update())
            break;
        mUpdateFraction -= 1.0;
    }
    UpdateFraction(float(updatesPerFrame));
}

// Does nothing unless a jump has muted the sound, so it may be called on any frame. Sounds started
// during the jump are stopped before unmuting, otherwise their remains would be heard at once.
void MivoAppBase::EndDemoJumpMute()
{
    if (!mMutedForJump)
        return;
    mMutedForJump = false;
    if (mSoundManager)
        mSoundManager->StopAllSounds();
    Unmute(true);
}

} // namespace Mivo
