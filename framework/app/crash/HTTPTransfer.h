#pragma once
// HTTPTransfer: one ready-made HTTP/1.x request, sent over a plain TCP connection on a
// worker thread, with the response body collected into `GetContent`.
//
// The owner hands over the address ("host", "host:port", "scheme://host:port/path") and
// the complete request text with `SendRequest`, then polls `UpdateStatus` and `GetResult`.
// The result is a code: 0 finished, 1 idle, 2 in progress, 3 status 404, 4 another status
// than 200, 5 aborted, 6 socket failure, 7 unresolvable host, 8 no connection, 9 sending
// failed, 10 the response ended early or its framing was unreadable. Only IPv4, no TLS.
//
// A connection not made within 20 seconds fails with 8; a server silent for 30 seconds
// while the request goes out gives 9, while the reply comes in 10. The reply's headers and
// body are bounded (see `HTTPResponseParser`).
//
// Demos: while a demo records, each change of the result is written to the demo stream
// (command 17 with this transfer's id, result and content); while one plays, no
// connection is made and the result comes from the stream. The stream is reached through
// the process-wide `DemoLink`; without one, transfers run live.
//
// Threads: the owner's thread calls every operation; the worker only touches the fields
// it shares through atomics and hands the content over before it publishes the result.
// `Abort` may be called from any thread.

#include <atomic>
#include <string>
#include <thread>

namespace Mivo {

class Buffer;

class HTTPTransfer {
public:
    enum Result {
        kFinished = 0,
        kIdle = 1,
        kInProgress = 2,
        kNotFound = 3,
        kBadStatus = 4,
        kAborted = 5,
        kSocketFailed = 6,
        kHostNotFound = 7,
        kConnectFailed = 8,
        kSendFailed = 9,
        kIncomplete = 10,
    };

    // The demo stream's recording and replay primitives, provided by the application.
    class DemoLink {
    public:
        virtual ~DemoLink() = default;
        virtual bool IsRecordingDemo() const = 0;
        virtual bool IsPlayingDemo() const = 0;
        // The event stream: written while recording, read while playing.
        virtual Buffer& GetDemoStream() = 0;
        // Writes the delta field of a new event (with fillers for long gaps).
        virtual void WriteDemoTimeStamp() = 0;
        // Reads the next header when one is needed; true when that event is due now.
        virtual bool ReadDemoEventHeader() = 0;
        // The pending header: true for the mouse short form; else the command number.
        virtual bool IsPendingDemoMouse() const = 0;
        virtual int GetPendingDemoCode() const = 0;
        // The pending event has been consumed; the next header must be read.
        virtual void SetDemoHeaderNeeded() = 0;
    };

    static constexpr int kDemoCommand = 17;

    HTTPTransfer();
    // Stops a running worker and waits for it.
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Shortens or lengthens the waits above for the next `SendRequest` (tests use it).
    void SetTimeouts(int connectMs, int idleMs);

    // The link every transfer uses for demos; null (the default) means no demo.
    static void SetDemoLink(DemoLink* link);

    // The parts of a server address as `SendRequest` reads them.
    struct Address {
        std::string scheme; // before "://", when the address has "//"
        std::string host;
        int port = 80;
        std::string path = "/";
    };
    static Address ParseAddress(const std::string& address);

    // Stops a running worker, then returns to idle with a new id and no content.
    void Reset();
    // Resets, parses `address`, takes `request` as the bytes to send and starts the worker
    // (not during demo playback, where the result comes from the demo). Result 2.
    void SendRequest(const std::string& address, const std::string& request);
    // Records or replays the result (demos); call before reading the result.
    void UpdateStatus();
    // Polls `UpdateStatus` every 20 ms until the request is over.
    void WaitFinished();
    // Asks a running worker to stop; it ends with result 5 within about 100 ms.
    void Abort();

    int GetResult() const { return mResult.load(); }
    // The response body; complete once the result is 0. Owner's thread only.
    const std::string& GetContent() const { return mContent; }
    int GetId() const { return mId; }
    bool IsBusy() const { return mBusy.load(); }
    const std::string& GetScheme() const { return mScheme; }
    const std::string& GetHost() const { return mHost; }
    int GetPort() const { return mPort; }
    const std::string& GetPath() const { return mPath; }

private:
    void Run();
    // The worker's steps; each false ends the request with the result it set.
    bool ConnectSocket();
    bool SendAll();
    void ReceiveResponse();
    // Waits for the socket as asked until stop is set; false on a failure (result 6) or
    // when `timeoutMs` pass (`timeoutResult`).
    bool WaitSocket(bool readable, bool writable, int timeoutMs, int timeoutResult);
    void Fail(int result);
    void JoinWorker();
    void RecordResult();
    void ReplayResult();

    int mId = 0;
    int mSocket = -1;
    std::string mRequest;
    std::string mUrl;
    std::string mScheme;
    std::string mHost;
    int mPort = 80;
    std::string mPath;
    int mConnectTimeoutMs = 20000;
    int mIoTimeoutMs = 30000;
    long long mContentLength = 0;
    std::string mContent;
    std::string mWorkerContent; // the worker's body, moved to mContent when it ends
    int mWorkerResult = kInProgress; // the worker's outcome until it publishes it
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mAborted{false};
    std::atomic<int> mResult{kIdle};
    int mRecordedResult = kIdle;
    std::thread mWorker;
};

} // namespace Mivo
