#include "tools/pack/PackTool.h"

#include "framework/resources/PackFormat.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"
#include "tools/pack/PackWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Mivo::PackTool {
namespace fs = std::filesystem;
namespace {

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

} // namespace

std::string CreatePack(const std::string& packPath, const std::string& folder)
{
    std::error_code ec;
    std::vector<fs::path> paths;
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
    std::vector<fs::path> targets;
    for (const PackFormat::Record& record : pack->records) {
        std::optional<std::string> name = StoredName(record.name);
        if (!name)
            return "refusing the entry name " + record.name;
        std::replace(name->begin(), name->end(), '\\', '/');
        targets.push_back(fs::path(folder) / *name);
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        const PackFormat::Record& record = pack->records[i];
        std::string data(reinterpret_cast<const char*>(pack->file->Data() + record.offset), record.size);
        for (char& c : data)
            c = static_cast<char>(c ^ PackFormat::kScramble);
        std::error_code ec;
        fs::create_directories(targets[i].parent_path(), ec);
        if (!WriteWholeFile(targets[i], data.data(), data.size()))
            return "cannot write " + targets[i].string();
    }
    return {};
}

} // namespace Mivo::PackTool
