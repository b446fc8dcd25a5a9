// The command line: options of the form -name or -name=value, one per argument; an argument
// text given as one line separates them by blanks, with double quotes around parts that
// hold blanks.
#include "framework/app/MivoAppBase.h"

#include "framework/app/crash/CrashReporter.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Mivo {

namespace {

// One argument as one option, by the same rules as the argument text but with its blanks
// kept: the system already separated the arguments, and joining them into a line to split
// again would let quotes inside one argument start another option. Quotes are dropped; the
// first '=' starts the value and every '=' is dropped. An argument without a name (one
// beginning with '=') is itself the name, which no option has.
std::pair<std::string, std::string> SplitArgument(const std::string& argument)
{
    std::string name;
    std::string value;
    bool inValue = false;
    for (char c : argument) {
        if (c == '"')
            continue;
        if (c == '=')
            inValue = true;
        else
            (inValue ? value : name).push_back(c);
    }
    if (name.empty())
        return {argument, ""};
    return {name, value};
}

// The option's number the way the C library's atoi reads it (leading blanks, a sign, then
// digits; no digits is 0), but refused (false) when it does not fit an int.
bool ReadOptionNumber(const std::string& value, int64_t& number)
{
    size_t at = value.find_first_not_of(" \t");
    if (at == std::string::npos) {
        number = 0;
        return true;
    }
    bool negative = value[at] == '-';
    if (value[at] == '-' || value[at] == '+')
        ++at;
    int64_t magnitude = 0;
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (value[at] - '0');
        if (magnitude > int64_t{INT32_MAX} + 1)
            return false;
    }
    number = negative ? -magnitude : magnitude;
    return number >= INT32_MIN && number <= INT32_MAX;
}

// A name with a drive ("C:\...") or, on this system, one starting at the root is absolute.
bool IsRelativeName(const std::string& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return false;
    return name.size() < 2 || (name[1] != ':' && (name.size() < 3 || name[2] != '\\'));
}

// The numbers of the files `base` + number + ".dmo", lowest first.
std::vector<int> DemoNumbers(const std::string& base)
{
    std::string folder = GetFileDir(base, true);
    std::string prefix = base.substr(folder.size());
    std::vector<int> numbers;
    auto entries = platform::ListDirectory(folder.empty() ? "." : folder);
    for (const platform::DirEntry& entry : entries.value_or(std::vector<platform::DirEntry>{})) {
        const std::string& name = entry.name;
        if (entry.isDirectory || name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".dmo") != 0)
            continue;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(std::atoi(digits.c_str()));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The highest number of the existing numbered demos of `base` (0 when none); with
// `deleteOldest` and `keep` or more of them, the lowest-numbered one is deleted first.
int FindLastDemoNumber(const std::string& base, int keep, bool deleteOldest)
{
    std::vector<int> numbers = DemoNumbers(base);
    if (numbers.empty())
        return 0;
    if (deleteOldest && int(numbers.size()) >= keep)
        platform::RemoveFile(base + std::to_string(numbers.front()) + ".dmo");
    return numbers.back();
}

} // namespace

std::string MivoAppBase::WithUserDataFolder(const std::string& name)
{
    return IsRelativeName(name) ? GetUserDataFolder() + name : name;
}

void MivoAppBase::ParseCommandLine()
{
    mCommandLineParsed = true;
    std::vector<std::string> arguments = platform::ProcessArguments();
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].empty())
            continue;
        auto [name, value] = SplitArgument(arguments[i]);
        ApplyCommandLineOption(name, value);
    }
}

void MivoAppBase::SplitCommandLine(const std::string& text)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool tokenEnds = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            tokenEnds = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            tokenEnds = true;
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name).push_back(c);
        }
        // A token that has not begun a name yet goes on: its characters keep collecting.
        if ((tokenEnds || i + 1 == text.size()) && !name.empty()) {
            ApplyCommandLineOption(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

void MivoAppBase::ApplyCommandLineOption(const std::string& name, const std::string& value)
{
    if (name == "-play") {
        mPlaying = true;
        mRecording = false;
    } else if (name == "-record") {
        mRecording = true;
        mPlaying = false;
    } else if (name == "-recnum") {
        int64_t keep = 0;
        if (!ReadOptionNumber(value, keep))
            return RefuseCommandLineOption(name);
        if (keep <= 0)
            keep = 5;
        std::string base = WithUserDataFolder(mDemoPrefix);
        mDemoFileName = base + std::to_string(FindLastDemoNumber(base, int(keep), true) + 1) + ".dmo";
        mRecording = true;
        mPlaying = false;
    } else if (name == "-playnum") {
        // The numbered demos live where "-recnum" puts them: below the user data folder.
        int64_t count = 0;
        if (!ReadOptionNumber(value, count))
            return RefuseCommandLineOption(name);
        int64_t back = std::max<int64_t>(count - 1, 0);
        std::string base = WithUserDataFolder(mDemoPrefix);
        mDemoFileName = base + std::to_string(FindLastDemoNumber(base, int(back), false) - back) + ".dmo";
        mPlaying = true;
        mRecording = false;
    } else if (name == "-demofile") {
        mDemoFileName = WithUserDataFolder(value);
    } else if (name == "-crash") {
        CrashOnPurpose();
    } else if (name == "-screensaver") {
        mIsScreenSaver = true;
    } else if (name == "-changedir") {
        mStartFolder = value;
    } else {
        RefuseCommandLineOption(name);
    }
}

// A run started wrongly is a failed run: the exit code says so to whatever started it.
void MivoAppBase::RefuseCommandLineOption(const std::string& name)
{
    FatalErrorPopup(WStringToString(GetString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ")) +
                    name);
    ExitProgram(1);
}

} // namespace Mivo
