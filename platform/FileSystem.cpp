#include "platform/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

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

// The names of the folders searched without regard to case, so that a name looked up again
// (a sound played, a picture reloaded) costs one stat of its folder instead of a listing.
// A listing stays in use while the folder's change time is what it was when listed, and only
// where that time lay over a second before the listing: the clock that stamps folders is
// coarse, so two changes within one tick, one before and one after a listing, leave the
// same time.
class FolderNames {
public:
    // The entry of `folder` whose name equals `name` ignoring case (the first one listed),
    // or `name` itself.
    std::string Match(const std::string& folder, const std::string& name)
    {
        const std::string path = folder.empty() ? "." : folder;
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            return name;
        std::lock_guard lock(mMutex);
        Listing& listing = mListings[path];
        if (!listing.Current(st.st_mtim))
            listing = List(path, st.st_mtim);
        auto found = listing.byFoldedName.find(Folded(name));
        return found == listing.byFoldedName.end() ? name : found->second;
    }

private:
    struct Listing {
        timespec changed{};
        bool settled = false; // changed a second or more before it was listed
        std::unordered_map<std::string, std::string> byFoldedName;

        bool Current(const timespec& now) const
        {
            return settled && now.tv_sec == changed.tv_sec && now.tv_nsec == changed.tv_nsec;
        }
    };

    static std::string Folded(std::string name)
    {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    static Listing List(const std::string& path, const timespec& changed)
    {
        Listing listing;
        listing.changed = changed;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        listing.settled = now.tv_sec - changed.tv_sec >= 2;
        std::error_code ec;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            listing.byFoldedName.emplace(Folded(entry), std::move(entry));
        }
        return listing;
    }

    std::mutex mMutex;
    std::unordered_map<std::string, Listing> mListings;
};

std::string MatchEntry(const std::string& folder, const std::string& name)
{
    static FolderNames names;
    return names.Match(folder, name);
}

// $HOME, or without it the home folder of the user's account entry; "" when neither is known.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    std::vector<char> text(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, text.data(), text.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string HomeSubfolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::string root;
    if (value && *value == '/') {
        root = value;
    } else {
        // With no home at all the files stay in the working folder rather than in a folder
        // other users could prepare.
        std::string home = HomeFolder();
        root = (home.empty() ? WorkingFolder() : home + "/") + fallback;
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

bool IsKnownMissing(std::string_view path)
{
    struct stat st;
    if (lstat(ResolvePath(path).c_str(), &st) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
}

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

bool RenameToNewName(std::string_view from, std::string_view to)
{
    const std::string source = ResolvePath(from);
    const std::string target = ResolvePath(to);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename without replacing: a second name, which never
    // replaces, then the first name goes.
    return link(source.c_str(), target.c_str()) == 0 && unlink(source.c_str()) == 0;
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

std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && IsDirectory(runtime))
        return std::string(runtime) + "/";
    // Without one (a fresh account, a session without a login manager) a folder of our own
    // stands in; one that someone else made, or that others may enter, is never used.
    std::string data = DataHome();
    std::error_code error;
    fs::create_directories(data, error);
    std::string fallbacks[] = {data + "mivo-runtime", "/tmp/mivo-runtime-" + std::to_string(getuid())};
    for (const std::string& folder : fallbacks) {
        mkdir(folder.c_str(), 0700);
        if (IsPrivateFolder(folder))
            return folder + "/";
    }
    return {};
}

std::string MakePrivateFolder(std::string_view prefix)
{
    std::string base = RuntimeFolder();
    if (base.empty())
        return {};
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

bool IsPrivateFolder(std::string_view path)
{
    struct stat st;
    return lstat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

bool ReadOwnFile(std::string_view path, uint64_t limit, std::string& bytes)
{
    bytes.clear();
    // O_NONBLOCK: opening a planted pipe must not wait for a writer.
    int fd = open(std::string(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool fits = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
                static_cast<uint64_t>(st.st_size) <= limit;
    if (fits) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        ssize_t got = 0;
        while (done < bytes.size() && (got = read(fd, bytes.data() + done, bytes.size() - done)) > 0)
            done += static_cast<size_t>(got);
        fits = done == bytes.size();
        if (!fits)
            bytes.clear();
    }
    close(fd);
    return fits;
}

} // namespace platform
