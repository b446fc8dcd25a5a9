/*
 * Checks HTTP parsing on canned text, then whole transfers over real sockets, then how transfers
 * are recorded to and played from a demo stream. The socket tests start a LoopbackServer, send it
 * a request and let the transfer end before they read its result. The demo tests install a
 * DemoStub as the link that transfers share and move its update counter by hand. A recorded event
 * is a time gap, a mouse bit and a code, then the transfer's id, result and content, and reader
 * and writer must keep that order.
 */
#include "framework/app/crash/HTTPResponseParser.h"
#include "framework/app/crash/HTTPTransfer.h"
#include "framework/common/Buffer.h"
#include "tests/framework/app/crash/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace Mivo {
namespace {

using Outcome = HTTPResponseParser::Outcome;
using test::LoopbackServer;

// -- The response parser, fed whole and byte by byte --

struct ParseCase {
    const char* name;
    std::string reply;
    Outcome outcome;
    std::string content;
};

// Feeding stops once the parser has an outcome; FinishAtClose then stands for the closing
// connection, which settles replies without any other end. The "length" reply has 38 header bytes,
// so in pieces of 7 the last one starts at offset 42 and holds "o" together with "EXTRA", and the
// parser itself must drop the surplus.
Outcome FeedAll(HTTPResponseParser& parser, const std::string& reply, size_t piece)
{
    for (size_t i = 0; i < reply.size() && parser.GetOutcome() == Outcome::NeedMore; i += piece)
        parser.Feed(reply.data() + i, std::min(piece, reply.size() - i));
    return parser.FinishAtClose();
}

TEST(HTTPResponseParser, FramesBodiesAndJudgesStatus)
{
    // A length of 0 counts as no length, and an encoding of gzip is read as chunked while identity
    // is not. Chunk sizes are hexadecimal and may have a trailing blank, so "1A " announces the 26
    // letters. A length or size that is malformed or too large gives Incomplete; BadStatus is
    // about the status line.
    const ParseCase cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", Outcome::Finished, "hello"},
        {"close delimited", "HTTP/1.0 200 OK\r\n\r\nuntil the end", Outcome::Finished, "until the end"},
        {"length zero reads to close", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nab", Outcome::Finished, "ab"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1A \r\n"
                    "abcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
         Outcome::Finished, "helloabcdefghijklmnopqrstuvwxyz"},
        {"other encoding is chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         Outcome::Finished, "abc"},
        {"identity is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n3\r\nabc",
         Outcome::Finished, "3\r\nabc"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc", Outcome::NotFound, ""},
        {"server error", "HTTP/1.1 500 Oops\r\n\r\n", Outcome::BadStatus, ""},
        {"status line too short", "HTTP/1.1 20\r\n\r\n", Outcome::BadStatus, ""},
        {"short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", Outcome::Incomplete, "abc"},
        {"no zero chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", Outcome::Incomplete,
         "abc"},
        {"chunk size not a number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         Outcome::Incomplete, ""},
        {"chunk size too large", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFF\r\n",
         Outcome::Incomplete, ""},
        {"length too large", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
         Outcome::Incomplete, ""},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: -4\r\n\r\n", Outcome::Incomplete, ""},
        {"headers cut off", "HTTP/1.1 200 OK\r\nContent-Le", Outcome::Incomplete, ""},
        {"nothing at all", "", Outcome::Incomplete, ""},
    };
    for (const ParseCase& c : cases) {
        // Pieces of 1 split line ends and chunk sizes, 7 cuts at shifting places, and 4096 exceeds
        // the longest reply, which then arrives in one call.
        for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
            HTTPResponseParser parser;
            EXPECT_EQ(FeedAll(parser, c.reply, piece), c.outcome) << c.name << " in pieces of " << piece;
            if (c.outcome == Outcome::Finished) {
                EXPECT_EQ(parser.GetContent(), c.content) << c.name << " in pieces of " << piece;
            }
        }
    }
}

// -- Transfers against loopback servers --

TEST(HTTPTransfer, SendsTheRequestAndCollectsTheBody)
{
    // The server searches for exactly "Content-Length: " to learn that 4 bytes follow the blank
    // line; without it, the request would count as complete before "body" had arrived.
    const std::string request = "POST /x HTTP/1.1\r\nHost: here\r\nContent-Length: 4\r\n\r\nbody";
    struct Case {
        std::string reply;
        int result;
        std::string content;
    };
    // Failed transfers must show no content even if some arrived, as with "half", 4 of 9 promised
    // bytes.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", HTTPTransfer::kFinished, "ok"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", HTTPTransfer::kFinished, "ok"},
        {"HTTP/1.1 200 OK\r\n\r\nclosed", HTTPTransfer::kFinished, "closed"},
        {"HTTP/1.1 404 Not Found\r\n\r\ngone", HTTPTransfer::kNotFound, ""},
        {"HTTP/1.1 500 Internal Server Error\r\n\r\n", HTTPTransfer::kBadStatus, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", HTTPTransfer::kIncomplete, ""},
    };
    for (const Case& c : cases) {
        LoopbackServer server(c.reply);
        HTTPTransfer transfer;
        transfer.SendRequest(server.Address(), request);
        transfer.WaitFinished();
        EXPECT_EQ(transfer.GetResult(), c.result) << c.reply;
        EXPECT_EQ(transfer.GetContent(), c.content) << c.reply;
        // Request joins the server thread first, so the comparison does not race with the
        // receiving loop.
        EXPECT_EQ(server.Request(), request);
    }
}

TEST(HTTPTransfer, ReportsUnreachableServers)
{
    HTTPTransfer transfer;
    transfer.SendRequest("no-such-host.invalid", "GET / HTTP/1.0\r\n\r\n");
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kHostNotFound);

    // The same transfer is used again without Reset, so the new result must replace the earlier
    // failure.
    transfer.SendRequest("127.0.0.1:" + std::to_string(test::RefusingPort()), "GET / HTTP/1.0\r\n\r\n");
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kConnectFailed);
}

TEST(HTTPTransfer, AbortEndsASilentRequestQuickly)
{
    // The silent server's thread reads until the client closes, and its destructor joins that
    // thread. Declared before the transfer, the server is destroyed after it.
    LoopbackServer server("", true);
    HTTPTransfer transfer;
    transfer.SendRequest(server.Address(), "GET / HTTP/1.0\r\n\r\n");
    // Gives the worker time to connect and wait for the reply, so that Abort has to interrupt a
    // wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    transfer.Abort();
    while (transfer.IsBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto took = std::chrono::steady_clock::now() - start;
    transfer.UpdateStatus();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kAborted);
    EXPECT_LT(took, std::chrono::seconds(2)); // far below any network time-out, even on a loaded machine
}

TEST(HTTPTransfer, ResetReturnsToIdleWithANewId)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    HTTPTransfer transfer;
    transfer.SendRequest(server.Address(), "GET / HTTP/1.0\r\n\r\n");
    // Demo events name their transfer by id, so a reset transfer needs a new one to be told apart
    // from its earlier request.
    int id = transfer.GetId();
    transfer.WaitFinished();
    transfer.Reset();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kIdle);
    EXPECT_EQ(transfer.GetContent(), "");
    EXPECT_GT(transfer.GetId(), id);
}

// -- Demo recording and playback --

// The demo stream's header primitives, as the application provides them.
class DemoStub : public HTTPTransfer::DemoLink {
public:
    bool IsRecordingDemo() const override { return recording; }
    bool IsPlayingDemo() const override { return playing; }
    Buffer& GetDemoStream() override { return stream; }
    void WriteDemoTimeStamp() override
    {
        // The gap field has 4 bits and holds at most 15, so longer gaps are bridged by filler
        // events with code 31. From stamp 1 to update 40 the gap is 39: fillers land on 16 and 31,
        // and the remaining 9 is written after the loop.
        while (update - pendingStamp > 15) {
            stream.WriteBits(15, 4);
            stream.WriteBits(0, 1);
            stream.WriteBits(31, 5);
            pendingStamp += 15;
        }
        stream.WriteBits(update - pendingStamp, 4);
        pendingStamp = update;
    }
    bool ReadDemoEventHeader() override
    {
        // A header is read once and then stays pending, so several transfers can ask about the
        // same event without moving the stream further.
        if (headerNeeded) {
            pendingStamp += stream.ReadBits(4, false);
            pendingMouse = stream.ReadBits(1, false) != 0;
            pendingCode = stream.ReadBits(pendingMouse ? 1 : 5, false);
            headerNeeded = false;
        }
        // The match is exact: an update counter that jumps over the stamp does not get the event.
        return update == pendingStamp;
    }
    bool IsPendingDemoMouse() const override { return pendingMouse; }
    int GetPendingDemoCode() const override { return pendingCode; }
    // Needed after an event is consumed; until then ReadDemoEventHeader keeps reporting the old
    // header.
    void SetDemoHeaderNeeded() override { headerNeeded = true; }

    void StartPlayback()
    {
        recording = false;
        playing = true;
        stream.Rewind();
        pendingStamp = 0;
        headerNeeded = true;
        update = 0;
    }

    bool recording = false;
    bool playing = false;
    Buffer stream;
    int update = 0;
    // The stamp of the last event written or the last header read. Both directions share it, so
    // StartPlayback sets it back to 0.
    int pendingStamp = 0;
    bool headerNeeded = true;
    bool pendingMouse = false;
    int pendingCode = 0;
};

class HTTPTransferDemo : public ::testing::Test {
protected:
    // The link is static and outlives a single test, so TearDown clears it before `demo` is
    // destroyed.
    void SetUp() override { HTTPTransfer::SetDemoLink(&demo); }
    void TearDown() override { HTTPTransfer::SetDemoLink(nullptr); }
    DemoStub demo;
};

// During playback no worker starts, so the address can be checked without a network.
TEST_F(HTTPTransferDemo, AddressSplitsIntoSchemeHostPortAndPath)
{
    struct Case {
        const char* address;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"example.invalid", "", "example.invalid", 80, "/"},
        {"example.invalid:8080", "", "example.invalid", 8080, "/"},
        {"http://example.invalid:81/a/b?c", "http", "example.invalid", 81, "/a/b?c"},
        {"//example.invalid/x", "", "example.invalid", 80, "/x"},
    };
    demo.playing = true;
    for (const Case& c : cases) {
        HTTPTransfer transfer;
        transfer.SendRequest(c.address, "");
        EXPECT_EQ(transfer.GetScheme(), c.scheme) << c.address;
        EXPECT_EQ(transfer.GetHost(), c.host) << c.address;
        EXPECT_EQ(transfer.GetPort(), c.port) << c.address;
        EXPECT_EQ(transfer.GetPath(), c.path) << c.address;
        EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kInProgress);
    }
}

TEST_F(HTTPTransferDemo, RecordingWritesEveryChangeOfTheResult)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nreply");
    demo.recording = true;
    HTTPTransfer transfer;
    transfer.SendRequest(server.Address(), "GET / HTTP/1.0\r\n\r\n");
    demo.update = 1;
    transfer.UpdateStatus(); // records "in progress"
    demo.update = 40;        // far enough for filler events
    transfer.WaitFinished();
    ASSERT_EQ(transfer.GetResult(), HTTPTransfer::kFinished);

    struct Event {
        int stamp;
        int result;
        std::string content;
    };
    std::vector<Event> events;
    demo.StartPlayback();
    while (!demo.stream.AtEnd()) {
        demo.update = demo.pendingStamp + 15; // past any stamp, so the header is read
        demo.ReadDemoEventHeader();
        demo.SetDemoHeaderNeeded();
        ASSERT_FALSE(demo.IsPendingDemoMouse());
        if (demo.GetPendingDemoCode() == 31)
            continue;
        ASSERT_EQ(demo.GetPendingDemoCode(), HTTPTransfer::kDemoCommand);
        EXPECT_EQ(demo.stream.ReadInt32(), transfer.GetId());
        int result = demo.stream.ReadByte();
        events.push_back({demo.pendingStamp, result, demo.stream.ReadString()});
    }
    // The fillers at 16 and 31 were skipped, but their gaps still count towards stamp 40.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].stamp, 1);
    EXPECT_EQ(events[0].result, HTTPTransfer::kInProgress);
    EXPECT_EQ(events[0].content, "");
    EXPECT_EQ(events[1].stamp, 40);
    EXPECT_EQ(events[1].result, HTTPTransfer::kFinished);
    EXPECT_EQ(events[1].content, "reply");
}

TEST_F(HTTPTransferDemo, PlaybackWaitsForTheEventOfItsOwnId)
{
    HTTPTransfer other;
    HTTPTransfer transfer;
    // A recorded stream: at update 2 a result for `other`, at update 5 one for `transfer`.
    auto record = [this](int update, int id, int result, const std::string& content) {
        // Gaps are relative to the previous event, so calls must come in rising order of update:
        // 2, then 5 as a gap of 3.
        demo.update = update;
        demo.WriteDemoTimeStamp();
        demo.stream.WriteBits(0, 1);
        demo.stream.WriteBits(HTTPTransfer::kDemoCommand, 5);
        demo.stream.WriteInt32(id);
        demo.stream.WriteByte(static_cast<uint8_t>(result));
        demo.stream.WriteString(content);
    };
    // Playback must be on before the requests, so that no worker starts. The events need the ids
    // of the sent requests, so the stream is filled afterwards and playback starts again from 0.
    demo.StartPlayback();
    transfer.SendRequest("127.0.0.1:1", "GET / HTTP/1.0\r\n\r\n");
    other.SendRequest("127.0.0.1:1", "GET / HTTP/1.0\r\n\r\n");
    demo.stream.Clear();
    demo.pendingStamp = 0;
    record(2, other.GetId(), HTTPTransfer::kNotFound, "");
    record(5, transfer.GetId(), HTTPTransfer::kFinished, "from the demo");
    demo.StartPlayback();

    // Updates go up by one because the stub matches stamps exactly. At update 2 `transfer` is
    // asked first and meets the event of `other`; it must stay in progress and leave the event for
    // `other`, which is asked later in the same round.
    for (int update = 0; update <= 5; ++update) {
        demo.update = update;
        transfer.UpdateStatus();
        if (update < 5) {
            EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kInProgress) << "update " << update;
        }
        other.UpdateStatus();
    }
    EXPECT_EQ(other.GetResult(), HTTPTransfer::kNotFound);
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::kFinished);
    EXPECT_EQ(transfer.GetContent(), "from the demo");
    EXPECT_FALSE(transfer.IsBusy());
}

} // namespace
} // namespace Mivo
