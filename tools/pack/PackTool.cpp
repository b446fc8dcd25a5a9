/*
 * Carries out the create, list and extract jobs. Listing and extracting start at `ReadPack`, which
 * maps the pack and parses its directory; creating gathers and sorts a folder's files and hands
 * them to `BuildPack`. Extracting takes two passes: the first turns stored names into relative
 * paths and checks their places, the second writes through an `Extraction`, which can undo its
 * work. `StoredName` filters names in both directions.
 */
#include "tools/pack/PackTool.h"

#include "framework/resources/PackFormat.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"
#include "tools/pack/PackWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Mivo::PackTool {
namespace fs = std::filesystem;
namespace {

// Extracting adds a record's offset to the address `file` maps, so the mapping has to stay open as
// long as the records are used.
struct OpenPack {
    std::unique_ptr<platform::MappedFile> file;
    std::vector<PackFormat::Record> records;
};

std::optional<OpenPack> ReadPack(const std::string& packPath, std::string& error)
{
    OpenPack pack;
    pack.file = platform::MappedFile::Open(packPath);
    if (!pack.file) {
        error = "cannot read " + packPath;
        return std::nullopt;
    }
    auto records = PackFormat::ReadDirectory(pack.file->Data(), pack.file->Size());
    if (!records) {
        error = packPath + " is not a valid pack";
        return std::nullopt;
    }
    pack.records = std::move(*records);
    return pack;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool WriteWholeFile(const fs::path& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// What already exists of `relative` below `folder`: no part may be a link, the folders must
// be folders and the file a regular file. Empty when the entry may be written.
std::string CheckTarget(const fs::path& folder, const fs::path& relative)
{
    fs::path at = folder;
    // For `a/b.txt` this looks at `folder/a`, then `folder/a/b.txt`. `folder` itself is not looked
    // at, so it may be a link.
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        at /= *part;
        std::error_code ec;
        // `symlink_status` describes a link itself, not its target, so even a dangling link counts
        // as existing and is refused.
        const fs::file_status status = fs::symlink_status(at, ec);
        if (!fs::exists(status))
            return {};
        if (fs::is_symlink(status))
            return "refusing to write through the link " + at.string();
        const bool last = std::next(part) == relative.end();
        if (last ? !fs::is_regular_file(status) : !fs::is_directory(status))
            return "cannot write " + at.string() + ": something else is in its place";
    }
    return {};
}

// Writes entries below a folder and remembers the files and folders it made, so that a
// failed extract can take them away again. Each file is written under a fresh name beside
// its place and renamed into it, so a link put there meanwhile is replaced, never followed.
class Extraction {
public:
    explicit Extraction(fs::path folder) : mFolder(std::move(folder)) {}

    std::string Write(const fs::path& relative, const std::string& data)
    {
        std::string error = MakeFolders(relative.parent_path());
        if (!error.empty())
            return error;
        const fs::path target = mFolder / relative;
        // The tree may have changed since the check in `ExtractPack`: once an entry `a/b` has made
        // the folder `a`, an entry `a` is refused here.
        error = CheckTarget(mFolder, relative);
        if (!error.empty())
            return error;
        std::error_code ec;
        // Asked before the rename, after which the target exists either way. A replaced file stays
        // out of `mMade`, or `Undo` would delete it.
        const bool existed = fs::exists(fs::symlink_status(target, ec));
        // `mkstemp` fills in the X characters in place. The temporary file sits in the target's
        // folder because `rename` cannot cross file systems.
        std::string temporary = target.string() + ".XXXXXX";
        int fd = ::mkstemp(temporary.data());
        if (fd < 0)
            return "cannot write " + target.string();
        // `umask` returns the mask only by setting a new one, hence the second call. `fchmod`
        // ignores the mask, so it is applied by hand: 022 gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        bool written = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, data);
        // `close` stands first so that it runs even after a failed write; its own failure counts
        // too.
        written = ::close(fd) == 0 && written;
        if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return "cannot write " + target.string();
        }
        if (!existed)
            mMade.push_back(target);
        return {};
    }

    // Removes what this extraction made, newest first.
    void Undo()
    {
        // A folder is recorded before what is made inside it, so going backwards empties it first.
        // `fs::remove` does not delete a folder that still holds something else.
        for (auto made = mMade.rbegin(); made != mMade.rend(); ++made) {
            std::error_code ec;
            fs::remove(*made, ec);
        }
        mMade.clear();
    }

private:
    std::string MakeFolders(const fs::path& relative)
    {
        fs::path at = mFolder;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(at, ec))) {
            if (!fs::create_directories(at, ec))
                return "cannot make the folder " + at.string();
            mMade.push_back(at);
        }
        for (const fs::path& part : relative) {
            at /= part;
            const fs::file_status status = fs::symlink_status(at, ec);
            if (fs::is_symlink(status))
                return "refusing to write through the link " + at.string();
            if (fs::is_directory(status))
                continue;
            // `create_directory` returns true only when it made the folder, so one that was
            // already there is not recorded for removal.
            if (fs::exists(status) || !fs::create_directory(at, ec))
                return "cannot make the folder " + at.string();
            mMade.push_back(at);
        }
        return {};
    }

    static bool WriteAll(int fd, const std::string& data)
    {
        size_t done = 0;
        // `write` may take only part of the data, so `done` moves on by what was taken. Empty data
        // skips the loop.
        while (done < data.size()) {
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }

    fs::path mFolder;
    std::vector<fs::path> mMade; // files and folders, in the order they were made
};

} // namespace

std::string CreatePack(const std::string& packPath, const std::string& folder)
{
    std::error_code ec;
    std::vector<fs::path> paths;
    // A failed step ends the loop through `ec`, and the test after it keeps a partial listing from
    // becoming a pack.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            paths.push_back(it->path());
    if (ec)
        return "cannot list " + folder;
    std::vector<PackSource> files;
    for (const fs::path& path : paths) {
        std::string relative = fs::relative(path, folder).generic_string();
        std::optional<std::string> name = StoredName(relative);
        if (!name)
            return "cannot store the name " + relative;
        PackSource file{*name, {}, PackFormat::FileTimeFromUnix(platform::FileWriteTime(path.string()).value_or(0))};
        if (!ReadWholeFile(path, file.data))
            return "cannot read " + path.string();
        files.push_back(std::move(file));
    }
    // Directory order is unspecified, so sorting makes the layout repeatable. `a.txt` comes before
    // `a\b`, as `.` is 0x2E and `\` is 0x5C.
    std::sort(files.begin(), files.end(), [](const PackSource& a, const PackSource& b) { return a.name < b.name; });
    std::optional<std::string> bytes = BuildPack(files);
    if (!bytes)
        return "a file is too large for a pack";
    if (!WriteWholeFile(packPath, bytes->data(), bytes->size()))
        return "cannot write " + packPath;
    return {};
}

std::string ListPack(const std::string& packPath, std::ostream& out)
{
    std::string error;
    std::optional<OpenPack> pack = ReadPack(packPath, error);
    if (!pack)
        return error;
    for (const PackFormat::Record& record : pack->records)
        out << record.size << '\t' << record.fileTime << '\t' << record.name << '\n';
    return {};
}

std::string ExtractPack(const std::string& packPath, const std::string& folder)
{
    std::string error;
    std::optional<OpenPack> pack = ReadPack(packPath, error);
    if (!pack)
        return error;
    std::vector<fs::path> names;
    // One name is pushed for each record, so `names[i]` belongs to `records[i]` in the writing
    // loop.
    for (const PackFormat::Record& record : pack->records) {
        std::optional<std::string> name = StoredName(record.name);
        if (!name)
            return "refusing the entry name " + record.name;
        // A backslash is an ordinary file name character on POSIX systems, so without this `a\b`
        // would become one file instead of `b` in folder `a`.
        std::replace(name->begin(), name->end(), '\\', '/');
        names.emplace_back(*name);
        error = CheckTarget(folder, names.back());
        if (!error.empty())
            return error;
    }
    Extraction extraction(folder);
    for (size_t i = 0; i < names.size(); ++i) {
        const PackFormat::Record& record = pack->records[i];
        std::string data(reinterpret_cast<const char*>(pack->file->Data() + record.offset), record.size);
        // XOR with the same value undoes itself, so this reverses the last step of `BuildPack`, on
        // the copy and not the mapping.
        for (char& c : data)
            c = static_cast<char>(c ^ PackFormat::kScramble);
        error = extraction.Write(names[i], data);
        if (!error.empty()) {
            extraction.Undo();
            return error;
        }
    }
    return {};
}

} // namespace Mivo::PackTool
