/*
 * Follows a crash from its record to the server: report text, symbols from a map file, crash.txt,
 * the upload request, and the folder that hands the data to the reporter process. ScriptedWindows
 * plays the player; it is registered globally, so the fixtures that set it clear it again. Uploads
 * go to a loopback server, and what it received is checked against the expected request. Tests
 * that write crash.txt run in a fresh current folder, since they find it by a relative path. The
 * last two crash a forked child for real and read the files it leaves behind.
 */
#include "framework/app/crash/CrashReporter.h"
#include "framework/app/crash/MapFileSymbols.h"
#include "platform/Debug.h"
#include "tests/framework/app/crash/LoopbackServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps CR LF visible to the checks. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder that is the current folder while the test runs.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOld = fs::current_path();
        // The process id and the test name keep parallel runs and neighbouring tests out of each
        // other's folders; whatever an earlier process with the same id left is removed next.
        mFolder = fs::temp_directory_path() /
                  ("crash-test-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        fs::current_path(mFolder);
    }
    void TearDown() override
    {
        // Go back before removing the folder. Otherwise the process would sit in a deleted folder
        // and the next SetUp could not read its current path.
        fs::current_path(mOld);
        fs::remove_all(mFolder);
    }
    fs::path mOld;
    fs::path mFolder;
};

platform::CrashRecord RecordAt(uint32_t code)
{
    platform::CrashRecord record;
    record.code = code;
    record.processId = getpid();
    record.threadId = 0x1234;
    // Its own address lies inside the running program, so the report can name a real module and a
    // logical address for it.
    record.address = reinterpret_cast<uint64_t>(&RecordAt);
    record.frames[0] = record.address;
    record.frameCount = 1;
    record.registers[platform::CrashRecord::RBP] = 0xABCDEF0123456789ULL;
    return record;
}

// -- Report text --

TEST_F(InTempFolder, ReportTextNamesTheExceptionAndTheModule)
{
    struct Case {
        uint32_t code;
        const char* firstLine;
    };
    const Case cases[] = {
        {0xC0000005, "Exception: Access Violation (code 0xc0000005) at address "},
        {0x0, "Exception: Wait 0 (code 0x0) at address "},
        {0x40000015, "Unknown exception: (code 0x40000015) at address "},
    };
    for (const Case& c : cases) {
        platform::CrashRecord record = RecordAt(c.code);
        std::string text = BuildCrashReportText(record, true, "debug block");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind(c.firstLine, 0), 0u) << text;
        char address[40];
        // The address takes 16 digits and the rest 17 characters, 34 bytes with the closing zero,
        // which fits the buffer of 40.
        std::snprintf(address, sizeof address, "%016llX in thread 1234\r\n", (unsigned long long)record.address);
        EXPECT_NE(text.find(address), std::string::npos) << text;
    }
    std::string text = BuildCrashReportText(RecordAt(0xC0000005), true, "debug block");
    // The module must be this test program, because the record's address is that of a function in
    // it.
    std::string module = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_NE(text.find("\r\nModule: " + module + "\r\nLogical Address: 000"), std::string::npos) << text;
    EXPECT_NE(text.find("RIP:0000000000000000 RSP:0000000000000000  RBP:ABCDEF0123456789\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\ndebug block"), std::string::npos);
    // The first line feed must belong to the first CR LF. If there were neither, the right side
    // would wrap to 0 and the check would still fail.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "line ends are CR LF";
    EXPECT_EQ(BuildErrorTitle(RecordAt(0)).rfind("Exception at 000", 0), 0u);
}

TEST(MapFileSymbols, ReplacesLogicalAddressesWithSymbolsAndLines)
{
    // The map gives section and offset, then the mangled name. The line table starts at 1200, so
    // addresses in first() below that have a symbol but no line.
    std::istringstream map(" 0001:00001000       _Z5firstv                  00401000 f   a.o\n"
                           " 0001:00002000       _Z6secondi                 00402000 f   a.o\n"
                           " 0002:00000100       plain_data                 00500100     a.o\n"
                           " 0004:00000010       0001:00001000              00600010     a.o\n"
                           "Line numbers for a.o(src/a.cpp) segment .text\n"
                           "    12 0001:00001200    13 0001:00001230    40 0001:00002000    41 0001:00002010\n");
    MapFileSymbols symbols;
    symbols.Read(map);
    struct Case {
        const char* text;
        const char* resolved;
    };
    const Case cases[] = {
        {"at 0001:00001234.", "at first()+0x234\r\n    src/a.cpp line 13 +0x4."},
        {"0001:00002000", "second(int)\r\n    src/a.cpp line 40 +0x0"},
        {"0001:00001010", "first()+0x10"},
        {"0001:00000FFF stays", "0001:00000FFF stays"},
        {"0002:00000104", "plain_data+0x4"},
        {"0003:00000104 0001:0000100G", "0003:00000104 0001:0000100G"},
        {"0004:00000010", "0001:00001000"}, // a name that reads as an address stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(symbols.Resolve(c.text), c.resolved) << c.text;
}

TEST_F(InTempFolder, CrashFileEndsEveryLineWithCrLf)
{
    // Mixes the three cases: an existing CR LF is not doubled, a bare line feed gains its CR, and
    // the unfinished last line is closed.
    ASSERT_TRUE(WriteCrashFile("a\r\nb\nc"));
    EXPECT_EQ(ReadFile("crash.txt"), "a\r\nb\r\nc\r\n");
}

// -- Upload request --

CrashUpload SampleUpload()
{
    CrashUpload upload;
    // The .invalid ending is reserved and never resolves, so a send that slips through cannot
    // reach a real host.
    upload.server = "reports.invalid:8080";
    upload.fields["level"] = "3";
    upload.product = "Game";
    upload.version = "1.0";
    upload.userText = "it broke";
    upload.errorTitle = "Exception at 0001:00000010";
    upload.errorText = "report";
    return upload;
}

TEST(CrashUploadRequest, HoldsTheFormFieldsInOrder)
{
    const std::string b = "---------------------------7d3e1f30eec";
    auto part = [&b](const std::string& name, const std::string& value) {
        return "--" + b + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    CrashUpload upload = SampleUpload();
    // The application's own fields come before the fixed ones. Content-Length below counts this
    // body alone, from the first delimiter to the closing one with its CR LF.
    std::string body = part("level", "3") + part("prod", "Game") + part("version", "1.0") +
                       part("usertext", "it broke") + part("errortitle", "Exception at 0001:00000010") +
                       part("errortext", "report") + "--" + b + "--\r\n";
    std::string head = "POST /tamrik_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + b +
                       "\r\nUser-Agent: Mozilla/4.0 (compatible; brenlo)\r\nHost: reports.invalid:8080\r\n"
                       "Content-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(BuildCrashReportRequest(upload), head + body);

    upload.attach = true;
    // The length is given because the data holds a zero byte: 4 + 1 + 5 = 10. Without it the
    // string would end after "demo".
    upload.attachment = std::string("demo\0bytes", 10);
    std::string withDemo = BuildCrashReportRequest(upload);
    std::string demoPart = "--" + b +
                           "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"brenlo.dmo\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n" +
                           upload.attachment + "\r\n--" + b + "--\r\n";
    // Only the tail is compared: the attachment must be the last part, straight before the closing
    // delimiter.
    EXPECT_EQ(withDemo.substr(withDemo.size() - demoPart.size()), demoPart);
}

TEST(CrashUploadRequest, BoundaryNeverOccursInsideAPart)
{
    CrashUpload upload = SampleUpload();
    upload.server = "reports.invalid";
    // The player's text is exactly the usual boundary, so the request has to choose another one.
    upload.userText = "---------------------------7d3e1f30eec";
    std::string request = BuildCrashReportRequest(upload);
    // 9 is the length of "boundary=", so the value runs from there to the end of its header line.
    size_t at = request.find("boundary=") + 9;
    std::string boundary = request.substr(at, request.find("\r\n", at) - at);
    EXPECT_NE(boundary, upload.userText);
    EXPECT_EQ(upload.userText.find(boundary), std::string::npos);
    EXPECT_NE(request.find("\r\nHost: reports.invalid\r\n"), std::string::npos);
}

// -- Windows and upload --

class ScriptedWindows : public CrashReportWindows {
public:
    Choice ShowCrashWindow(const std::string&, const std::string&, bool serverConfigured, bool canSend) override
    {
        // Acts as a player who sends whenever that is possible, and keeps the offer for the test
        // to check. Both conditions must hold.
        offeredSend = serverConfigured && canSend;
        return offeredSend ? Choice::SendReport : Choice::CloseNow;
    }
    bool AskUserText(std::string& userText) override
    {
        userText = "typed";
        return true;
    }
    // Agrees to the first retriesWanted questions and refuses the next. With 1 wanted, the first
    // call compares 1 < 2 and retries, the second 2 < 2 and stops, so two questions are counted.
    bool AskRetry() override { return ++retriesAsked < retriesWanted + 1; }

    bool offeredSend = false;
    int retriesAsked = 0;
    int retriesWanted = 0;
};

class CrashWindowsFlow : public ::testing::Test {
protected:
    void SetUp() override { SetCrashReportWindows(&windows); }
    void TearDown() override { SetCrashReportWindows(nullptr); }
    ScriptedWindows windows;
};

TEST_F(CrashWindowsFlow, WithoutAServerOnlyCloseIsOffered)
{
    CrashUpload upload = SampleUpload();
    // An empty server name is what stands for no server.
    upload.server.clear();
    RunCrashReportWindows(upload, true);
    EXPECT_FALSE(windows.offeredSend);
    EXPECT_EQ(windows.retriesAsked, 0);
}

TEST_F(CrashWindowsFlow, SendPostsTheReportToTheServer)
{
    test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    CrashUpload upload = SampleUpload();
    upload.server = server.Address();
    RunCrashReportWindows(upload, true);
    EXPECT_TRUE(windows.offeredSend);
    // The text from AskUserText replaces the sample's "it broke", so the expected request must
    // carry it too.
    upload.userText = "typed";
    EXPECT_EQ(server.Request(), BuildCrashReportRequest(upload));
    EXPECT_EQ(windows.retriesAsked, 0);
}

TEST_F(CrashWindowsFlow, FailedUploadsOfferRetry)
{
    struct Case {
        std::string reply;
    };
    // A refused connection, a server error and a reply cut short all count as failures.
    CrashUpload upload = SampleUpload();
    upload.server = "127.0.0.1:" + std::to_string(test::RefusingPort());
    windows.retriesWanted = 1;
    RunCrashReportWindows(upload, true);
    // The first attempt and the one retry both fail, and each failure asks once.
    EXPECT_EQ(windows.retriesAsked, 2);

    // The first reply is complete but has an error status. The second promises 9 bytes and
    // delivers 4, so a good status alone is not success.
    for (const char* reply : {"HTTP/1.1 500 Oops\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf"}) {
        test::LoopbackServer server(reply);
        upload.server = server.Address();
        // The same windows object serves every run in this test, so its counter starts again. With
        // no retry wanted, one question ends the run.
        windows.retriesAsked = 0;
        windows.retriesWanted = 0;
        RunCrashReportWindows(upload, true);
        EXPECT_EQ(windows.retriesAsked, 1) << reply;
    }
}

TEST_F(CrashWindowsFlow, NoApplicationMeansNoUpload)
{
    CrashUpload upload = SampleUpload();
    // The upload names a server, so it is the false argument alone that withholds the offer.
    RunCrashReportWindows(upload, false);
    EXPECT_FALSE(windows.offeredSend);
}

// -- Hand-over from the crashed copy to the reporter --

CrashHandOver SampleHandOver()
{
    CrashHandOver report;
    report.upload = SampleUpload();
    report.upload.userText.clear();
    // Absolute and ending in .dmo: the refused cases further down show that decoding insists on
    // both.
    report.attachmentPath = "/home/player/.local/share/Game/3.dmo";
    report.hasApplication = true;
    return report;
}

TEST(CrashHandOver, EveryFieldIsBoundedAndChecked)
{
    CrashHandOver read;
    std::string good = EncodeCrashHandOver(SampleHandOver());
    // The unchanged sample must decode first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(DecodeCrashHandOver(good, read));
    EXPECT_EQ(read.upload.server, "reports.invalid:8080");
    EXPECT_EQ(read.upload.fields.at("level"), "3");
    EXPECT_EQ(read.attachmentPath, "/home/player/.local/share/Game/3.dmo");

    // Applies one change to a valid sample and encodes it, so that change is the only possible
    // reason for a refusal.
    auto with = [](auto change) {
        CrashHandOver report = SampleHandOver();
        change(report);
        return EncodeCrashHandOver(report);
    };
    std::string hugeLength = good;
    uint64_t claimed = uint64_t{1} << 40;
    // The encoding starts with a 64-bit length. It is overwritten with 2 to the power of 40, far
    // more than the bytes that follow, and decoding has to refuse it.
    std::memcpy(hugeLength.data(), &claimed, sizeof claimed);
    // The values end up in an HTTP request: a line break in the server would start a new header,
    // and a quote in a field name would end the quoted name early. The last three cases concern
    // the framing, where the lengths must use up the data exactly, with nothing short and nothing
    // left over.
    const std::pair<const char*, std::string> refused[] = {
        {"server adding a header", with([](CrashHandOver& r) { r.upload.server = "host\r\nX-Evil: 1"; })},
        {"server too long", with([](CrashHandOver& r) { r.upload.server = std::string(256, 'a'); })},
        {"attachment not a demo", with([](CrashHandOver& r) { r.attachmentPath = "/home/player/.ssh/id_rsa"; })},
        {"relative attachment", with([](CrashHandOver& r) { r.attachmentPath = "../3.dmo"; })},
        {"field name leaving its quotes", with([](CrashHandOver& r) { r.upload.fields["a\"; x=\"y"] = "1"; })},
        {"length of a terabyte", hugeLength},
        {"cut short", good.substr(0, good.size() - 1)},
        {"bytes after the end", good + "x"},
    };
    for (const auto& [what, bytes] : refused)
        EXPECT_FALSE(DecodeCrashHandOver(bytes, read)) << what;

    CrashHandOver many = SampleHandOver();
    // Together with the sample's "level" this makes 258 fields.
    for (int i = 0; i < 257; ++i)
        many.upload.fields["f" + std::to_string(i)] = "";
    EXPECT_FALSE(DecodeCrashHandOver(EncodeCrashHandOver(many), read)) << "too many fields";
}

// A hand-over folder as the crashed copy leaves it, for the reporter process to read.
class ReporterProcess : public InTempFolder {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it creates mFolder, in which the hand-over folder is
        // made.
        InTempFolder::SetUp();
        SetCrashReportWindows(&windows);
        handOver = mFolder / "handover";
        MakeHandOver();
        std::ofstream(mFolder / "secret.txt") << "SECRET";
    }
    void MakeHandOver()
    {
        fs::create_directory(handOver);
        // Replacing the permissions drops the group and other bits that the process's umask may
        // have left. With such bits the reporter refuses the folder, as OnlyAPrivateFolderIsRead
        // shows.
        fs::permissions(handOver, fs::perms::owner_all, fs::perm_options::replace);
        platform::CrashRecord record = RecordAt(0xC0000005);
        // The record is stored as its raw bytes, so writer and reader must agree on the layout of
        // the structure.
        std::ofstream(handOver / "record", std::ios::binary)
            .write(reinterpret_cast<const char*>(&record), sizeof record);
    }
    void TearDown() override
    {
        SetCrashReportWindows(nullptr);
        InTempFolder::TearDown();
    }
    // Runs the reporter on a hand-over naming `attachment`; the request it sent, if any.
    std::string Report(const std::string& attachment)
    {
        // The server is started before the report is saved, because its address has to go into the
        // hand-over.
        test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        CrashHandOver report = SampleHandOver();
        report.upload.server = server.Address();
        report.attachmentPath = attachment;
        EXPECT_TRUE(SaveCrashHandOver(report, (handOver / "report").string()));
        EXPECT_TRUE(RunCrashReporterProcess(handOver.string()));
        EXPECT_FALSE(fs::exists(handOver)) << "the reporter removes the hand-over";
        // The server is asked for its request only if sending was offered; otherwise none was made
        // and the result is empty.
        return windows.offeredSend ? server.Request() : "";
    }
    ScriptedWindows windows;
    fs::path handOver;
};

TEST_F(ReporterProcess, AttachesOnlyTheProgramsOwnDemo)
{
    std::ofstream(mFolder / "5.dmo") << "DEMO";
    std::string request = Report((mFolder / "5.dmo").string());
    // The file is 5.dmo on disk but goes out under a fixed name, so the player's path does not
    // appear as the file name.
    EXPECT_NE(request.find("filename=\"brenlo.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\nDEMO\r\n"),
              std::string::npos)
        << request;

    // The first report removed the hand-over folder, so the second needs a new one.
    MakeHandOver();
    // The link's own name ends in .dmo and passes the check on the path, so the refusal has to
    // come when the file is opened. The rest of the report is still sent.
    fs::create_symlink(mFolder / "secret.txt", mFolder / "6.dmo");
    request = Report((mFolder / "6.dmo").string());
    EXPECT_NE(request.find("name=\"errortext\""), std::string::npos) << "sent without the attachment";
    EXPECT_EQ(request.find("demofile"), std::string::npos) << "a link to another file is not read";
    EXPECT_EQ(request.find("SECRET"), std::string::npos);
}

TEST_F(ReporterProcess, AHandOverNamingAnotherFileIsNotTrusted)
{
    // The path does not end in .dmo, so the whole saved report is refused, its server address
    // included. Only the record is left, which is enough to write crash.txt but not to send
    // anything.
    std::string request = Report((mFolder / "secret.txt").string());
    EXPECT_EQ(request, "") << "the bare record is reported, with no server to send it to";
    EXPECT_NE(ReadFile("crash.txt").find("Access Violation"), std::string::npos);
}

TEST_F(ReporterProcess, OnlyAPrivateFolderIsRead)
{
    // Read and search rights for the group are enough for a refusal. Unlike a normal run, the
    // folder is left in place.
    fs::permissions(handOver, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
    EXPECT_FALSE(RunCrashReporterProcess(handOver.string()));
    EXPECT_TRUE(fs::exists(handOver / "record")) << "nothing is touched";
}

// -- A real crash --

// Writes what reaches the clipboard to a file, so the test can see it after the crash.
class FileClipboardSource : public CrashReportSource {
public:
    std::string GetProductName() override { return "Game"; }
    std::string GetProductVersion() override { return "1.0"; }
    std::string GetDebugInfo() override { return "Debug: level 3"; }
    // The relative name lands in the child's current folder, which it shares with the parent test.
    void CopyToClipboard(const std::string& text) override { std::ofstream("clipboard.txt", std::ios::binary) << text; }
    std::string SaveDemoForCrash() override { return ""; }
    std::string GetCrashReportText() override { return ""; }
    void AddCrashReportFields(std::map<std::string, std::string>&) override {}
    void HideApp() override {}
};

TEST_F(InTempFolder, CrashWritesTheReportAndTheProcessEnds)
{
    // The child is forked, so it crashes in this test's folder.
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // The block runs in the forked child, where the source is static so that it outlives any stack
    // frame the crash cuts off. The parent requires death by SIGSEGV, so the filter must write its
    // report and still let the signal end the process.
    EXPECT_EXIT(
        {
            static FileClipboardSource source;
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            InstallCrashFilter();
            SetCrashReportSource(&source);
            CrashOnPurpose();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    std::string report = ReadFile("crash.txt");
    EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << report;
    EXPECT_NE(report.find("Debug: level 3\r\n"), std::string::npos);
    // The test never passes this name to the report, so it can come only from resolving the crash
    // address to a symbol.
    EXPECT_NE(report.find("CrashOnPurpose"), std::string::npos) << "the faulting function is named";
    std::string clipboard = ReadFile("clipboard.txt");
    // The two texts are the same except for the line end that the crash file adds after its last
    // line.
    EXPECT_EQ(report, clipboard + "\r\n");
}

// Where no reporter shows the report (no desktop for its windows), the crashed program tells
// it on its error output and in its log, title first, in plain lines.
TEST_F(InTempFolder, ACrashNoReporterShowsGoesToTheErrorOutputAndTheLog)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // The pattern is matched against the child's error output. The log's echo is switched off
    // there, so the crash handling itself has to print the text. The round brackets are escaped
    // because they would otherwise form a group.
    EXPECT_EXIT(
        {
            static FileClipboardSource source;
            platform::OpenDebugLog((mFolder / "logs").string(), 1);
            platform::SetDebugEcho(false);
            InstallCrashFilter();
            SetCrashReportSource(&source);
            CrashOnPurpose();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "Fatal Error!: Exception at [0-9A-F]+:[0-9A-F]+\nException: Access Violation \\(code 0xc0000005\\)");
    const std::string report = ReadFile("crash.txt");
    const std::string firstLine = report.substr(0, report.find("\r\n"));
    ASSERT_EQ(firstLine.rfind("Exception: Access Violation", 0), 0u) << report;
    std::string log;
    // The log's file name is not fixed here, so the contents of everything in the folder are
    // joined.
    for (const auto& entry : fs::directory_iterator(mFolder / "logs"))
        log += ReadFile(entry.path());
    EXPECT_NE(log.find("Fatal Error!: Exception at "), std::string::npos) << log;
    // The line feeds on both sides show that the line stands alone in the log, with nothing put
    // before it.
    EXPECT_NE(log.find("\n" + firstLine + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Debug: level 3\n"), std::string::npos) << "the application's part too";
    // crash.txt has CR LF line ends, so the report must be converted before it is logged.
    EXPECT_EQ(log.find('\r'), std::string::npos) << "plain lines";
}

} // namespace
} // namespace Mivo
