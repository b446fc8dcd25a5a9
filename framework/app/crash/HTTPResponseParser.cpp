#include "framework/app/crash/HTTPResponseParser.h"

#include "framework/common/Strings.h"

#include <algorithm>
#include <cstdint>

namespace Mivo {

namespace {

// No reply this program expects comes near these; a server that sends more is not
// believed. The header limit holds for all header lines together and for one chunk-size line.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr long long kMaxAnnouncedSize = 16 * 1024 * 1024;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The chunk size at the start of a trimmed size line (a ";" may follow with extensions);
// -1 when the line holds no number or one too large to believe.
long long ParseChunkSize(const std::string& line)
{
    long long size = 0;
    size_t i = 0;
    for (; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
        size = size * 16 + HexDigit(line[i]);
        if (size > kMaxAnnouncedSize)
            return -1;
    }
    if (i == 0 || (i < line.size() && line[i] != ';' && line[i] != ' ' && line[i] != '\t'))
        return -1;
    return size;
}

// The decimal value of a "Content-Length" field; -1 when it is not a number or too large.
long long ParseContentLength(const std::string& text)
{
    long long value = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxAnnouncedSize)
            return -1;
    }
    if (i == 0)
        return -1;
    for (; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return -1;
    return value;
}

} // namespace

HTTPResponseParser::Outcome HTTPResponseParser::Feed(const char* bytes, size_t count)
{
    if (mOutcome != Outcome::NeedMore)
        return mOutcome;
    mPending.append(bytes, count);
    bool progressed = true;
    while (progressed && mOutcome == Outcome::NeedMore) {
        switch (mPhase) {
        case Phase::Headers: progressed = StepHeaders(); break;
        case Phase::ChunkSize: progressed = StepChunkSize(); break;
        case Phase::ChunkData: progressed = StepChunkData(); break;
        case Phase::ChunkEnd: progressed = StepChunkEnd(); break;
        case Phase::LengthBody: progressed = StepLengthBody(); break;
        case Phase::CloseBody: progressed = StepCloseBody(); break;
        }
    }
    // Drop what has been consumed so a long body does not keep its bytes twice.
    mPending.erase(0, mPendingPos);
    mScanPos -= std::min(mScanPos, mPendingPos);
    mPendingPos = 0;
    return mOutcome;
}

HTTPResponseParser::Outcome HTTPResponseParser::FinishAtClose()
{
    if (mOutcome == Outcome::NeedMore)
        Finish(mPhase == Phase::CloseBody ? Outcome::Finished : Outcome::Incomplete);
    return mOutcome;
}

bool HTTPResponseParser::TakeLine(std::string& line)
{
    // The search goes on where the last one stopped, so a line that arrives a byte at a
    // time is scanned once; a line longer than any header may be is refused.
    size_t end = mPending.find("\r\n", std::max(mScanPos, mPendingPos));
    if (end == std::string::npos) {
        mScanPos = std::max(mPendingPos, mPending.size() - std::min<size_t>(mPending.size(), 1));
        if (mPending.size() - mPendingPos > kMaxHeaderBytes)
            Finish(Outcome::Incomplete);
        return false;
    }
    line.assign(mPending, mPendingPos, end - mPendingPos);
    mPendingPos = end + 2;
    mScanPos = mPendingPos;
    return true;
}

bool HTTPResponseParser::StepHeaders()
{
    std::string line;
    if (!TakeLine(line))
        return false;
    mHeaderBytes += line.size() + 2;
    if (mHeaderBytes > kMaxHeaderBytes) {
        Finish(Outcome::Incomplete);
        return true;
    }
    if (!mStatusSeen) {
        mStatusSeen = true;
        HandleStatusLine(line);
        return true;
    }
    if (!line.empty()) {
        HandleHeaderLine(line);
        return true;
    }
    if (mChunked)
        mPhase = Phase::ChunkSize;
    else if (mContentLength > 0) {
        mPhase = Phase::LengthBody;
        mRemaining = mContentLength;
    } else
        mPhase = Phase::CloseBody;
    return true;
}

void HTTPResponseParser::HandleStatusLine(const std::string& line)
{
    // "HTTP/1.0" or "HTTP/1.1", a space and three digits; anything else is no reply of a
    // protocol this parser reads.
    const bool known = StartsWith(line, "HTTP/1.0 ") || StartsWith(line, "HTTP/1.1 ");
    const std::string code = known && line.size() >= 12 ? line.substr(9, 3) : std::string();
    if (code == "404")
        Finish(Outcome::NotFound);
    else if (code != "200")
        Finish(Outcome::BadStatus);
}

void HTTPResponseParser::HandleHeaderLine(const std::string& line)
{
    // Field names have no letter case; the value is trimmed of the spaces around it.
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    const std::string name = StringToLower(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    if (name == "transfer-encoding") {
        mChunked = StringToLower(value) != "identity";
    } else if (name == "content-length") {
        mContentLength = ParseContentLength(value);
        if (mContentLength < 0)
            Finish(Outcome::Incomplete);
    }
}

bool HTTPResponseParser::StepChunkSize()
{
    std::string line;
    if (!TakeLine(line))
        return false;
    long long size = ParseChunkSize(Trim(line));
    if (size < 0 || size > kMaxAnnouncedSize - static_cast<long long>(mContent.size()))
        Finish(Outcome::Incomplete);
    else if (size == 0)
        Finish(Outcome::Finished);
    else {
        mRemaining = size;
        mPhase = Phase::ChunkData;
    }
    return true;
}

bool HTTPResponseParser::StepChunkData()
{
    size_t available = mPending.size() - mPendingPos;
    if (available == 0)
        return false;
    size_t take = static_cast<size_t>(std::min<long long>(mRemaining, static_cast<long long>(available)));
    mContent.append(mPending, mPendingPos, take);
    mPendingPos += take;
    mRemaining -= static_cast<long long>(take);
    if (mRemaining == 0)
        mPhase = Phase::ChunkEnd;
    return true;
}

bool HTTPResponseParser::StepChunkEnd()
{
    // The line end after a chunk's data is skipped as it stands.
    if (mPending.size() - mPendingPos < 2)
        return false;
    mPendingPos += 2;
    mPhase = Phase::ChunkSize;
    return true;
}

bool HTTPResponseParser::StepLengthBody()
{
    size_t available = mPending.size() - mPendingPos;
    size_t take = static_cast<size_t>(std::min<long long>(mRemaining, static_cast<long long>(available)));
    mContent.append(mPending, mPendingPos, take);
    mPendingPos += take;
    mRemaining -= static_cast<long long>(take);
    if (mRemaining == 0)
        Finish(Outcome::Finished);
    return false;
}

bool HTTPResponseParser::StepCloseBody()
{
    mContent.append(mPending, mPendingPos, std::string::npos);
    mPendingPos = mPending.size();
    if (mContent.size() > static_cast<size_t>(kMaxAnnouncedSize))
        Finish(Outcome::Incomplete);
    return false;
}

} // namespace Mivo
