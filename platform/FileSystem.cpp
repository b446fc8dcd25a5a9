#include "platform/FileSystem.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case, or `name` itself.
std::string MatchEntry(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (strcasecmp(entry.c_str(), name.c_str()) == 0)
            return entry;
    }
    return name;
}

std::string HomeSubfolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::string root;
    if (value && *value == '/') {
        root = value;
    } else {
        const char* home = std::getenv("HOME");
        root = std::string(home && *home ? home : "/tmp") + "/" + fallback;
    }
    if (root.back() != '/')
        root += '/';
    return root;
}

} // namespace

std::string ResolvePath(std::string_view path)
{
    std::string wanted = Slashed(path);
    if (wanted.empty() || Exists(wanted))
        return wanted;

    std::string resolved;
    size_t start = 0;
    if (wanted[0] == '/') {
        resolved = "/";
        start = 1;
    }
    bool onDisk = true; // every component so far exists, so the next one can be matched
    while (start <= wanted.size()) {
        size_t end = wanted.find('/', start);
        if (end == std::string::npos)
            end = wanted.size();
        std::string name = wanted.substr(start, end - start);
        if (!name.empty() && name != "." && name != "..") {
            std::string candidate = resolved + name;
            if (onDisk && !Exists(candidate)) {
                name = MatchEntry(resolved, name);
                candidate = resolved + name;
                onDisk = Exists(candidate);
            }
            resolved = candidate;
        } else {
            resolved += name;
        }
        if (end < wanted.size())
            resolved += '/';
        start = end + 1;
    }
    return resolved;
}

bool FileExists(std::string_view path) { return Exists(ResolvePath(path)); }

bool IsDirectory(std::string_view path)
{
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(std::string_view path)
{
    struct stat st;
    return lstat(ResolvePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool MakeDirectory(std::string_view path) { return mkdir(ResolvePath(path).c_str(), 0777) == 0; }

bool RemoveFile(std::string_view path) { return unlink(ResolvePath(path).c_str()) == 0; }

bool RemoveDirectory(std::string_view path) { return rmdir(ResolvePath(path).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to)
{
    return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

std::optional<std::vector<DirEntry>> ListDirectory(std::string_view path)
{
    std::error_code ec;
    fs::directory_iterator it(ResolvePath(path), ec);
    if (ec)
        return std::nullopt;
    std::vector<DirEntry> entries;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return std::nullopt;
        fs::file_status status = it->symlink_status(ec);
        entries.push_back({it->path().filename().string(), fs::is_directory(status), fs::is_symlink(status)});
    }
    return entries;
}

std::optional<int64_t> FileWriteTime(std::string_view path)
{
    struct stat st;
    if (stat(ResolvePath(path).c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<int64_t>(st.st_mtime);
}

std::string ProgramFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return WorkingFolder();
    return exe.parent_path().string() + "/";
}

std::string ProgramPath()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string WorkingFolder()
{
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    return cwd.empty() || cwd.back() == '/' ? cwd : cwd + "/";
}

bool SetWorkingFolder(std::string_view path) { return chdir(ResolvePath(path).c_str()) == 0; }

std::string DataHome() { return HomeSubfolder("XDG_DATA_HOME", ".local/share"); }

std::string ConfigHome() { return HomeSubfolder("XDG_CONFIG_HOME", ".config"); }

std::string MakePrivateFolder(std::string_view prefix)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime == '/' && IsDirectory(runtime) ? std::string(runtime) + "/" : DataHome();
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string name = base + std::string(prefix) + "XXXXXX";
    if (mkdtemp(name.data()) == nullptr) // mode 0700
        return {};
    return name;
}

bool WriteNewPrivateFile(std::string_view path, std::string_view bytes)
{
    std::string name(path);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            break;
        done += size_t(written);
    }
    bool ok = done == bytes.size();
    return close(fd) == 0 && ok;
}

} // namespace platform
