// The command line: options of the form -name or -name=value, separated by blanks, with
// double quotes around parts that hold blanks.
#include "framework/app/MivoAppBase.h"

#include "framework/app/crash/CrashReporter.h"
#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Mivo {

namespace {

// The arguments joined back into one line the way a shell would have received them, so
// that an argument holding blanks stays one token.
std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line.push_back(' ');
        bool quote = argument.find(' ') != std::string::npos || argument.empty();
        line += quote ? "\"" + argument + "\"" : argument;
    }
    return line;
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
    std::string line = JoinArguments(platform::ProcessArguments());
    size_t pos = 0;
    if (!line.empty() && line[0] == '"') {
        pos = line.find('"', 1);
        if (pos == std::string::npos)
            return;
    }
    size_t blank = line.find(' ', pos);
    if (blank != std::string::npos)
        SplitCommandLine(line.substr(blank + 1));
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
        int keep = std::atoi(value.c_str());
        if (keep <= 0)
            keep = 5;
        std::string base = WithUserDataFolder(mDemoPrefix);
        mDemoFileName = base + std::to_string(FindLastDemoNumber(base, keep, true) + 1) + ".dmo";
        mRecording = true;
        mPlaying = false;
    } else if (name == "-playnum") {
        // The numbered demos live where "-recnum" puts them: below the user data folder.
        int back = std::max(std::atoi(value.c_str()) - 1, 0);
        std::string base = WithUserDataFolder(mDemoPrefix);
        mDemoFileName = base + std::to_string(FindLastDemoNumber(base, back, false) - back) + ".dmo";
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
        FatalErrorPopup(
            WStringToString(GetString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ")) + name);
        ExitProgram(0);
    }
}

} // namespace Mivo
