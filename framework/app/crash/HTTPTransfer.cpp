/*
 * Sends one prepared request over TCP on a worker thread and brings the outcome back to the owner
 * through atomics. SendRequest resets the object, splits the address and starts Run, which
 * connects, sends, and feeds what it receives to an HTTPResponseParser. A step that fails records
 * its code with Fail and raises the stop flag that the loops watch. The owner must keep calling
 * UpdateStatus, which joins the finished worker and moves its body to mContent; with a demo link
 * set it also records the result or replays it from the stream.
 */
#include "framework/app/crash/HTTPTransfer.h"

#include "framework/app/crash/HTTPResponseParser.h"
#include "framework/common/Buffer.h"
#include "platform/CrashCatcher.h"
#include "platform/Socket.h"

#include <chrono>
#include <cstdlib>

namespace Mivo {

namespace {

std::atomic<int> gNextTransferId{1};
std::atomic<HTTPTransfer::DemoLink*> gDemoLink{nullptr};

// How long one socket wait lasts before the stop flag is looked at again.
constexpr int kWaitSliceMs = 100;
constexpr auto kTransferPollPeriod = std::chrono::milliseconds(20);
constexpr size_t kReceiveSize = 256;

int TakeNextId()
{
    // fetch_add returns the value before the addition, so the first id is 1 and two threads cannot
    // draw the same one.
    return gNextTransferId.fetch_add(1);
}

int ResultFor(HTTPResponseParser::Outcome outcome)
{
    switch (outcome) {
    case HTTPResponseParser::Outcome::Finished: return HTTPTransfer::kFinished;
    case HTTPResponseParser::Outcome::NotFound: return HTTPTransfer::kNotFound;
    case HTTPResponseParser::Outcome::BadStatus: return HTTPTransfer::kBadStatus;
    case HTTPResponseParser::Outcome::Incomplete: return HTTPTransfer::kIncomplete;
    // NeedMore has no final code. It becomes kInProgress, which ReceiveResponse reads as no
    // verdict from the parser, as when a wait timed out and has already recorded its own failure.
    case HTTPResponseParser::Outcome::NeedMore: break;
    }
    return HTTPTransfer::kInProgress;
}

} // namespace

HTTPTransfer::HTTPTransfer() : mId(TakeNextId()) {}

HTTPTransfer::~HTTPTransfer()
{
    // The join must follow the abort, or it could last as long as the network waits. Destroying a
    // std::thread that is still joinable would end the program.
    Abort();
    JoinWorker();
}

void HTTPTransfer::SetTimeouts(int connectMs, int idleMs)
{
    mConnectTimeoutMs = connectMs;
    mIoTimeoutMs = idleMs;
}

void HTTPTransfer::SetDemoLink(DemoLink* link)
{
    gDemoLink.store(link);
}

void HTTPTransfer::Abort()
{
    // mStop ends the loops and is also raised by Fail; mAborted is what lets Run tell a requested
    // stop from a failure.
    mStop.store(true);
    mAborted.store(true);
}

void HTTPTransfer::JoinWorker()
{
    // There is no thread to join before the first request, during demo playback, or once
    // UpdateStatus has joined it, and join on such a thread would throw.
    if (mWorker.joinable())
        mWorker.join();
}

void HTTPTransfer::Reset()
{
    if (mRunning.load())
        Abort();
    // The worker has to be gone before the fields below are cleared, because it still writes
    // mResult, mBusy and mWorkerContent at its end and would overwrite the idle state.
    JoinWorker();
    mBusy.store(false);
    mId = TakeNextId();
    mResult.store(kIdle);
    mRecordedResult = kIdle;
    mContent.clear();
    mWorkerContent.clear();
    mStop.store(false);
    mAborted.store(false);
    mUrl.clear();
    mRequest.clear();
    mPath.clear();
}

void HTTPTransfer::SendRequest(const std::string& address, const std::string& request)
{
    Reset();
    // Reset has already drawn an id, so each request uses up two: the first transfer gets 1 when
    // constructed, 2 in Reset and 3 here if no other transfer draws between. Playback matches
    // events by this id, so it depends on transfers being created, reset and sent in the same
    // order as while recording.
    mId = TakeNextId();
    mUrl = address;
    mContentLength = 0;
    Address parts = ParseAddress(address);
    mScheme = parts.scheme;
    mHost = parts.host;
    mPort = parts.port;
    mPath = parts.path;
    mRequest = request;
    mResult.store(kInProgress);
    mBusy.store(true);
    DemoLink* link = gDemoLink.load();
    // No worker runs during playback; mBusy stays true until ReplayResult meets this transfer's
    // final event.
    if (link != nullptr && link->IsPlayingDemo())
        return;
    // Set before the thread starts, so that a Reset right afterwards sees a running worker and
    // aborts it instead of waiting for the request to end.
    mRunning.store(true);
    mWorker = std::thread(&HTTPTransfer::Run, this);
}

HTTPTransfer::Address HTTPTransfer::ParseAddress(const std::string& address)
{
    Address parts;
    size_t hostStart = 0;
    size_t slashes = address.find("//");
    if (slashes != std::string::npos) {
        // The scheme is what precedes "//" less its ":".
        parts.scheme = address.substr(0, slashes > 0 ? slashes - 1 : 0);
        hostStart = slashes + 2;
    }
    size_t pathStart = address.find('/', hostStart);
    std::string hostPart = address.substr(hostStart, pathStart == std::string::npos ? std::string::npos
                                                                                        : pathStart - hostStart);
    if (pathStart != std::string::npos)
        parts.path = address.substr(pathStart);
    size_t colon = hostPart.find(':');
    if (colon != std::string::npos) {
        parts.port = std::atoi(hostPart.c_str() + colon + 1);
        hostPart.resize(colon);
    }
    parts.host = hostPart;
    return parts;
}

void HTTPTransfer::UpdateStatus()
{
    if (mResult.load() != kInProgress && mWorker.joinable()) {
        // The worker published its result last, so its body is complete.
        mWorker.join();
        mContent = std::move(mWorkerContent);
        mWorkerContent.clear();
    }
    DemoLink* link = gDemoLink.load();
    if (link == nullptr)
        return;
    if (link->IsPlayingDemo())
        ReplayResult();
    else if (link->IsRecordingDemo())
        RecordResult();
}

void HTTPTransfer::WaitFinished()
{
    // mBusy drops only after the worker has stored its result, so the call after the loop finds
    // that result and collects the body if no earlier call did.
    while (mBusy.load()) {
        UpdateStatus();
        std::this_thread::sleep_for(kTransferPollPeriod);
    }
    UpdateStatus();
}

void HTTPTransfer::RecordResult()
{
    int result = mResult.load();
    // One event is written per change of result. mRecordedResult starts at kIdle, so a transfer
    // that was never sent writes nothing.
    if (result == mRecordedResult)
        return;
    DemoLink* link = gDemoLink.load();
    Buffer& stream = link->GetDemoStream();
    link->WriteDemoTimeStamp();
    stream.WriteBits(0, 1);
    stream.WriteBits(kDemoCommand, 5);
    // Id, result byte and content must keep this order, since ReplayResult reads them back the
    // same way. The content is left empty while the request is in progress.
    stream.WriteInt32(mId);
    stream.WriteByte(static_cast<uint8_t>(result));
    stream.WriteString(result == kInProgress ? std::string() : mContent);
    mRecordedResult = result;
}

void HTTPTransfer::ReplayResult()
{
    DemoLink* link = gDemoLink.load();
    if (!link->ReadDemoEventHeader() || link->IsPendingDemoMouse() || link->GetPendingDemoCode() != kDemoCommand)
        return;
    Buffer& stream = link->GetDemoStream();
    int mark = stream.GetReadBitPos();
    if (stream.ReadInt32() != mId) {
        // Another transfer's event: leave it for that transfer.
        stream.SetReadBitPos(mark);
        return;
    }
    int result = stream.ReadByte();
    mContent = stream.ReadString();
    mResult.store(result);
    mRecordedResult = result;
    link->SetDemoHeaderNeeded();
    if (result != kInProgress)
        mBusy.store(false);
}

void HTTPTransfer::Fail(int result)
{
    // The first failure wins. When a wait ends with kSocketFailed, the kConnectFailed that
    // ConnectSocket reports next does not replace it.
    if (mWorkerResult == kInProgress)
        mWorkerResult = result;
    mStop.store(true);
}

void HTTPTransfer::Run()
{
    platform::PrepareThreadForCrashes();
    mWorkerResult = kInProgress;
    mWorkerContent.clear();
    mSocket = platform::CreateTcpSocket();
    if (mSocket == platform::kNoSocket)
        Fail(kSocketFailed);
    // If no socket was made, Fail has raised mStop and no step runs; otherwise each step runs only
    // if the one before returned true.
    if (!mStop.load() && ConnectSocket() && SendAll())
        ReceiveResponse();
    platform::CloseSocket(mSocket);
    mSocket = platform::kNoSocket;
    // Still kInProgress here means that no step called Fail. A noted abort overrides whichever
    // result was reached.
    int result = mWorkerResult == kInProgress ? kFinished : mWorkerResult;
    if (mAborted.load()) {
        result = kAborted;
        mStop.store(true);
    }
    // The result goes out first: the owner takes the body once it sees it.
    mResult.store(result);
    mBusy.store(false);
    mRunning.store(false);
}

bool HTTPTransfer::ConnectSocket()
{
    uint32_t address = 0;
    if (!platform::ResolveIPv4(mHost, address)) {
        Fail(kHostNotFound);
        return false;
    }
    platform::ConnectResult connected = platform::Connect(mSocket, address, mPort);
    if (connected == platform::ConnectResult::Failed) {
        Fail(kConnectFailed);
        return false;
    }
    if (connected == platform::ConnectResult::InProgress) {
        // A refused connection shows as writable with an error pending on the socket.
        if (!WaitSocket(false, true, mConnectTimeoutMs, kConnectFailed) || mStop.load() ||
            !platform::ConnectSucceeded(mSocket)) {
            Fail(kConnectFailed);
            return false;
        }
    }
    return !mStop.load();
}

bool HTTPTransfer::SendAll()
{
    size_t sentTotal = 0;
    while (sentTotal < mRequest.size() && !mStop.load()) {
        // Each wait gets a new deadline, so mIoTimeoutMs limits the silence between two sends and
        // not the whole transmission.
        if (!WaitSocket(false, true, mIoTimeoutMs, kSendFailed))
            return false;
        if (mStop.load())
            break;
        long sent = platform::SendBytes(mSocket, mRequest.data() + sentTotal, mRequest.size() - sentTotal);
        if (sent < 0) {
            Fail(kSendFailed);
            return false;
        }
        // A send may take only part of the bytes; the next round goes on from sentTotal.
        sentTotal += static_cast<size_t>(sent);
    }
    return !mStop.load();
}

void HTTPTransfer::ReceiveResponse()
{
    HTTPResponseParser parser;
    char bytes[kReceiveSize];
    while (!mStop.load() && parser.GetOutcome() == HTTPResponseParser::Outcome::NeedMore) {
        if (!WaitSocket(true, false, mIoTimeoutMs, kIncomplete) || mStop.load())
            break;
        long received = platform::ReceiveBytes(mSocket, bytes, sizeof bytes);
        // The value -2 means try again; 0 and other negative values count as the end of the
        // connection, and the parser decides whether the body was complete by then.
        if (received == -2)
            continue;
        if (received < 1)
            parser.FinishAtClose();
        else
            parser.Feed(bytes, static_cast<size_t>(received));
        mContentLength = parser.GetContentLength();
    }
    int result = ResultFor(parser.GetOutcome());
    if (result != kFinished && result != kInProgress)
        Fail(result);
    // The body is handed over only on success; after a failure mWorkerContent stays empty.
    if (result == kFinished)
        mWorkerContent = parser.GetContent();
}

bool HTTPTransfer::WaitSocket(bool readable, bool writable, int timeoutMs, int timeoutResult)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!mStop.load()) {
        platform::WaitResult waited = platform::WaitSocket(mSocket, readable, writable, kWaitSliceMs);
        if (waited == platform::WaitResult::Ready)
            return true;
        if (waited == platform::WaitResult::Failed) {
            Fail(kSocketFailed);
            return false;
        }
        // The deadline is checked after a slice, so a wait can overrun by about one slice: with
        // 250 ms and slices that use their full 100 ms, it fails at about 300 ms.
        if (std::chrono::steady_clock::now() >= deadline) {
            Fail(timeoutResult);
            return false;
        }
    }
    return true;
}

} // namespace Mivo
