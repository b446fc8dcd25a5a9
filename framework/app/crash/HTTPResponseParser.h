#pragma once
// HTTPResponseParser: reads an HTTP/1.x response as it arrives, for `HTTPTransfer`.
//
// Bytes are fed in the pieces the connection delivers them; the parser takes the status
// line and the header lines, and collects the body, which is framed by chunks (a
// "Transfer-Encoding" field with any value but "identity"), by "Content-Length" (above 0),
// or else by the end of the connection. Field names are matched without letter case. It
// keeps only the bytes it has not consumed yet, and scans each byte for a line end once.
//
// Every outcome is one of HTTPTransfer's result codes. A first line that is not an
// HTTP/1.0 or HTTP/1.1 status line is a bad status. A response that stops before its
// announced length or before its zero chunk, whose framing cannot be read, whose headers
// pass 64 KB or whose body passes 16 MB gives kIncomplete rather than success, so a caller
// never takes half a reply (or an endless one) for a whole one.
//
// Threads: an object belongs to one thread.

#include <cstddef>
#include <string>

namespace Mivo {

class HTTPResponseParser {
public:
    enum class Outcome {
        NeedMore,   // the response goes on
        Finished,   // the body is complete
        NotFound,   // status code 404
        BadStatus,  // a status code other than 200 and 404
        Incomplete, // the response ended early or its framing is unreadable
    };

    // Consumes `count` more bytes of the response; once the outcome is not NeedMore,
    // further bytes are ignored.
    Outcome Feed(const char* bytes, size_t count);
    // The connection has closed: a close-delimited body is complete, anything else that
    // still needs bytes is Incomplete.
    Outcome FinishAtClose();

    Outcome GetOutcome() const { return mOutcome; }
    // The body collected so far.
    const std::string& GetContent() const { return mContent; }
    // The value of the last "Content-Length" field; 0 before one.
    long long GetContentLength() const { return mContentLength; }

private:
    enum class Phase { Headers, ChunkSize, ChunkData, ChunkEnd, LengthBody, CloseBody };

    // Each step consumes what it can from mPending; false when it needs more bytes.
    bool StepHeaders();
    bool StepChunkSize();
    bool StepChunkData();
    bool StepChunkEnd();
    bool StepLengthBody();
    bool StepCloseBody();
    void HandleStatusLine(const std::string& line);
    void HandleHeaderLine(const std::string& line);
    // Takes the next "\r\n"-ended line from mPending; false when none is complete.
    bool TakeLine(std::string& line);
    void Finish(Outcome outcome) { mOutcome = outcome; }

    Phase mPhase = Phase::Headers;
    Outcome mOutcome = Outcome::NeedMore;
    std::string mPending; // received bytes not consumed yet
    size_t mPendingPos = 0;
    size_t mScanPos = 0;     // where the search for the next line end goes on
    size_t mHeaderBytes = 0; // of the status and header lines so far
    bool mStatusSeen = false;
    std::string mContent;
    bool mChunked = false;
    long long mContentLength = 0;
    long long mRemaining = 0; // of the open chunk, or of the announced length
};

} // namespace Mivo
