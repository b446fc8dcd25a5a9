// The texts of a crash report: the report itself, its title, "crash.txt" and the upload's
// multipart request.

#include "framework/app/crash/CrashReporter.h"

#include "framework/app/crash/HTTPTransfer.h"
#include "framework/app/crash/MapFileSymbols.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/common/SystemInfo.h"

#include <cstdio>
#include <filesystem>

namespace Mivo {

namespace {

// Pairs a code with the words the report prints for it. The names are string literals, so pointers
// to them stay valid for the whole run.
struct ExceptionName {
    uint32_t code;
    const char* name;
};

// In table order: the first match gives the name.
constexpr ExceptionName kExceptionNames[] = {
    {0x40000005, "Segment Notification"}, {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"}, {0x0, "Wait 0"},
    {0x80, "Abandoned Wait 0"}, {0xC0, "User APC"},
    {0x102, "Timeout"}, {0x103, "Pending"},
    {0x80000001, "Guard Page Violation"}, {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"}, {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"}, {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"}, {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"}, {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"}, {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"}, {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"}, {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"}, {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"}, {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// The delimiter's text without the two extra dashes that introduce it in the body: `FormPart` and
// the closing line add those, while the Content-Type header quotes it bare.
const char kBoundary[] = "---------------------------7d3e1f30eec";

using ull = unsigned long long;

// A code outside the table still gets a line with its number. For example, code 0xC0000005 at
// address 0x10 gives "Exception: Access Violation (code 0xc0000005) at address 0000000000000010"
// and then the thread.
std::string ExceptionLine(const platform::CrashRecord& record)
{
    if (const char* name = GetExceptionName(record.code))
        return FormatString("Exception: %s (code 0x%x) at address %016llX in thread %llX\r\n", name, record.code,
                            ull(record.address), ull(record.threadId));
    return FormatString("Unknown exception: (code 0x%x) at address %016llX in thread %llX\r\n", record.code,
                        ull(record.address), ull(record.threadId));
}

// One line per return address. The trace holds return addresses only: frame addresses are
// not known (shown as 0), and parameters travel in registers, so there is no parameter line.
std::string StackTrace(const platform::CrashRecord& record, bool inCrashedProcess)
{
    std::string text;
    for (int i = 0; i < record.frameCount; ++i) {
        uint64_t pc = record.frames[i];
        std::string name;
        uint64_t displacement = 0;
        // The flag is tested first, so no symbol lookup happens in the reporter process, where
        // these addresses mean nothing. A frame without a symbol falls through to the module form
        // below.
        if (inCrashedProcess && platform::FindSymbol(pc, name, displacement)) {
            text += FormatString("%016llX %016llX %s+%llX\r\n", 0ULL, ull(pc), UndecorateSymbolName(name).c_str(),
                                 ull(displacement));
        } else {
            // The lookup goes by the recorded process id, so it serves both the collecting copy
            // and the reporter. Section 1, offset 0x2A40 prints as "0001:00002A40" and the
            // module's file name.
            platform::ModuleLocation module = platform::FindModule(record.processId, pc);
            text += FormatString("%016llX %016llX %04X:%08llX %s\r\n", 0ULL, ull(pc), module.section,
                                 ull(module.offset), GetFileName(module.path).c_str());
        }
    }
    return text;
}

std::string Registers(const platform::CrashRecord& record)
{
    // The array is indexed by the record's own register constants. The casts to `ull` match the
    // %llX formats, since `uint64_t` may be a different type of the same size.
    const uint64_t* r = record.registers;
    using R = platform::CrashRecord;
    return FormatString("RAX:%016llX RBX:%016llX RCX:%016llX RDX:%016llX RSI:%016llX RDI:%016llX\r\n",
                        ull(r[R::RAX]), ull(r[R::RBX]), ull(r[R::RCX]), ull(r[R::RDX]), ull(r[R::RSI]),
                        ull(r[R::RDI])) +
           FormatString("RIP:%016llX RSP:%016llX  RBP:%016llX\r\n", ull(r[R::RIP]), ull(r[R::RSP]), ull(r[R::RBP])) +
           FormatString("CS:%04llX SS:%04llX DS:%04llX ES:%04llX FS:%04llX GS:%04llX\r\n", ull(r[R::CS]),
                        ull(r[R::SS]), ull(r[R::DS]), ull(r[R::ES]), ull(r[R::FS]), ull(r[R::GS])) +
           FormatString("Flags:%08llX\r\n", ull(r[R::FLAGS]));
}

// A boundary that none of the parts contains: the usual one, lengthened when needed.
std::string ChooseBoundary(const CrashUpload& upload)
{
    std::string boundary = kBoundary;
    // Looks through all the variable text that enters the body, names of extra fields included. A
    // delimiter found inside a value would make the server end that part early.
    auto occurs = [&upload](const std::string& b) {
        if (upload.attachment.find(b) != std::string::npos || upload.userText.find(b) != std::string::npos ||
            upload.errorText.find(b) != std::string::npos || upload.errorTitle.find(b) != std::string::npos ||
            upload.product.find(b) != std::string::npos || upload.version.find(b) != std::string::npos)
            return true;
        for (const auto& [name, value] : upload.fields)
            if (name.find(b) != std::string::npos || value.find(b) != std::string::npos)
                return true;
        return false;
    };
    // The number is appended to the usual boundary and not to the previous attempt, so the endings
    // run 1, 2, ... 9, a. The texts are finite, so a free one is always reached.
    for (int n = 1; occurs(boundary); ++n)
        boundary = kBoundary + FormatString("%x", n);
    return boundary;
}

// Name and value go in unescaped, so the name must hold no quote or line break;
// `DecodeCrashHandOver` refuses such field names. The last line break belongs to the delimiter
// that follows, not to the value.
std::string FormPart(const std::string& boundary, const std::string& name, const std::string& value)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

} // namespace

// Code 0 is in the table, so a record with a zero code reads "Wait 0" and does not count as
// unknown.
const char* GetExceptionName(uint32_t code)
{
    for (const ExceptionName& entry : kExceptionNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// The location is the module's section and offset, not the absolute address, so it does not depend
// on where the module was loaded.
std::string BuildErrorTitle(const platform::CrashRecord& record)
{
    platform::ModuleLocation module = platform::FindModule(record.processId, record.address);
    return FormatString("Exception at %04X:%08llX", module.section, ull(module.offset));
}

std::string BuildCrashReportText(const platform::CrashRecord& record, bool inCrashedProcess,
                                 const std::string& debugInfo)
{
    platform::ModuleLocation module = platform::FindModule(record.processId, record.address);
    std::string text = ExceptionLine(record);
    text += "Module: " + GetFileName(module.path) + "\r\n";
    text += FormatString("Logical Address: %04X:%08llX\r\n\r\n", module.section, ull(module.offset));
    text += StackTrace(record, inCrashedProcess) + "\r\n";
    text += Registers(record) + "\r\n";
    text += GetSystemInfoText();
    // The reporter passes an empty text when it builds the report itself, and then no blank
    // separator line is added.
    if (!debugInfo.empty())
        text += "\r\n" + debugInfo;
    // Comes last because `Resolve` works on the whole text, trace and debug text included. Without
    // a map file in the working folder the text stays as built.
    MapFileSymbols symbols;
    if (symbols.ReadFirstMapFile("."))
        text = symbols.Resolve(text);
    return text;
}

bool WriteCrashFile(const std::string& text, const std::string& folder)
{
    // Binary mode, as the loop below writes the line ends itself. An existing file is overwritten.
    std::FILE* file = std::fopen((std::filesystem::path(folder) / "crash.txt").c_str(), "wb");
    if (file == nullptr)
        return false;
    // As a text-mode stream would: each line feed is stored as CR LF, and a CR already in
    // front of one is not doubled.
    std::string out;
    out.reserve(text.size() + 64);
    // The line feed is added before the conversion so that it is converted too: "a\nb" is stored
    // as "a\r\nb\r\n", and a text already ending in a line break gains an empty line.
    std::string body = text + "\n";
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r'))
            out += '\r';
        out += body[i];
    }
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The file is closed first, even after a short write, and a failed close also counts as
    // failure because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// The body is built before the header, which needs its final size for Content-Length. One boundary
// must serve all the parts, the closing line and the header.
std::string BuildCrashReportRequest(const CrashUpload& upload)
{
    std::string boundary = ChooseBoundary(upload);
    std::string body;
    for (const auto& [name, value] : upload.fields)
        body += FormPart(boundary, name, value);
    body += FormPart(boundary, "prod", upload.product);
    body += FormPart(boundary, "version", upload.version);
    body += FormPart(boundary, "usertext", upload.userText);
    body += FormPart(boundary, "errortitle", upload.errorTitle);
    body += FormPart(boundary, "errortext", upload.errorText);
    // The flag decides and not the content, so an empty file still makes a part.
    if (upload.attach)
        body += "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"brenlo.dmo\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" +
                upload.attachment + "\r\n";
    body += "--" + boundary + "--\r\n";

    HTTPTransfer::Address address = HTTPTransfer::ParseAddress(upload.server);
    // The default HTTP port is left out of the Host header: port 80 gives just the host, port 8080
    // gives the host followed by ":8080".
    std::string host = address.port == 80 ? address.host : address.host + ":" + std::to_string(address.port);
    // The empty line ends the header, and Content-Length counts only the bytes after it.
    // "Connection: close" asks the server to end the connection after its answer.
    return "POST /tamrik_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary +
           "\r\nUser-Agent: Mozilla/4.0 (compatible; brenlo)\r\n" + "Host: " + host + "\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + "Connection: close\r\n" + "\r\n" + body;
}

} // namespace Mivo
