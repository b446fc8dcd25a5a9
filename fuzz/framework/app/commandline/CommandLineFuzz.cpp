// Feeds arbitrary bytes to the application's command line: NUL bytes separate the process's
// arguments for `ParseCommandLine`, and the whole input is also split as one argument text.
// Every option is carried out except "-crash", which ends the run on purpose; a refused
// option neither shows a window nor exits, and numbered demos are looked for in a folder
// of the fuzzer's own.

#include "framework/app/MivoAppBase.h"
#include "fuzz/ScratchPath.h"
#include "platform/CommandLine.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class CommandLineApp : public Mivo::MivoAppBase {
public:
    explicit CommandLineApp(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        mDemoPrefix = (folder / "demo").string();
    }

    void ApplyCommandLineOption(const std::string& name, const std::string& value) override
    {
        if (name == "-crash")
            return;
        MivoAppBase::ApplyCommandLineOption(name, value);
    }
    void FatalErrorPopup(const std::wstring& text) override { (void)text; }
    void FatalErrorPopup(const std::string& text) override { (void)text; }
    void ExitProgram(int code) override { (void)code; }
};

CommandLineApp& App()
{
    static const Mivo::Fuzzing::ScratchPath folder("mivo_commandline_fuzz_");
    static CommandLineApp* app = [] {
        platform::SetProcessArguments({"mivo_fuzz"});
        return new CommandLineApp(folder.Path());
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CommandLineApp& app = App();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments{"mivo_fuzz"};
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    arguments.push_back(text.substr(start));
    platform::SetProcessArguments(arguments);
    app.ParseCommandLine();
    app.SplitCommandLine(text);
    return 0;
}
