/*
 * Maps storage names to folders and files on disk and does the file work through the platform
 * layer, plain or through a compressed stream. Names are normalised, split into components and
 * checked for parent references before they reach the disk. Opening a folder walks down one
 * component at a time and keeps a child storage object for each level, which later openings reuse.
 * An opened file is a descriptor that the caller holds until it hands it back for closing, and its
 * kind decides which stream serves it. Failures leave by exception, so the code after a failed
 * check does not run.
 */
#include "library/FileStg_t.h"

#include "library/PackFile_t.h"
#include "library/StorageRegistry.h"
#include "library/errStg_e.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace {

using E = errStg_e;

// Storage paths use "\"; the platform layer maps them to the disk, matching case.
std::string DiskPath(const std::string& stgPath) { return platform::ResolvePath(stgPath); }

bool EnterDirectory(const std::string& stgPath, const std::string& component, bool create)
{
    // An existing folder is enough, drives included. A missing "c:" fails even with creation on,
    // because a drive cannot be made as a folder.
    if (component.empty())
        return false;
    if (platform::IsDirectory(stgPath))
        return true;
    bool isDrive = component.find(':') != std::string::npos;
    return create && !isDrive && platform::MakeDirectory(stgPath) && platform::IsDirectory(stgPath);
}

// Deletes a file or a symbolic link (never what a link points to), clearing a read-only
// attribute on the way and asking the user while the system refuses. False on giving up.
bool DeleteFileLoop(const std::string& stgPath)
{
    for (;;) {
        if (platform::RemoveFile(stgPath))
            return true;
        // If the attribute cannot be cleared, the deletion ends here without a question to the
        // user.
        if (!platform::ClearReadOnly(stgPath))
            return false;
        if (platform::RemoveFile(stgPath))
            return true;
        // A yes starts the whole round again, clearing the attribute included, since the file may
        // have changed while the question was open.
        if (!AskStgDeleteRetry(DiskPath(stgPath), "Cannot delete file"))
            return false;
    }
}

bool RemoveDirectoryLoop(const std::string& stgPath)
{
    while (!platform::RemoveDirectory(stgPath))
        if (!AskStgDeleteRetry(DiskPath(stgPath), "Cannot delete Directory"))
            return false;
    return true;
}

// Names found in one folder, lowered and without their path; each list is sorted on its own.
struct DiskEntries {
    std::vector<std::string> files;
    std::vector<std::string> dirs;
};

// The entries of a folder whose lowered names match `pattern` (already lowered), sorted.
// With `followLinks` a link counts as what it points to; without, every link is a file, so
// that deleting a tree removes links and never descends through them.
DiskEntries FindDiskEntries(const std::string& folder, const std::string& pattern, bool followLinks)
{
    DiskEntries found;
    auto entries = platform::ListDirectory(folder);
    // A folder that cannot be listed gives the same empty result as an empty pattern, so callers
    // cannot tell it from a folder without matches.
    if (!entries || pattern.empty())
        return found;
    for (const platform::DirEntry& entry : *entries) {
        std::string lowered = NormalizePath(entry.name);
        if (!WildcardMatch(pattern, lowered, false))
            continue;
        bool isDir = entry.isDirectory;
        // The entry describes the link itself, so its target has to be looked up separately. The
        // name is used in its original case here because this is already a disk path.
        if (entry.isSymlink && followLinks)
            isDir = platform::IsDirectory(folder + "/" + entry.name);
        (isDir ? found.dirs : found.files).push_back(lowered);
    }
    std::sort(found.files.begin(), found.files.end());
    std::sort(found.dirs.begin(), found.dirs.end());
    return found;
}

} // namespace

FileStg_t::FileStg_t(Stg_t* parent_, std::string name_, bool compressAll_)
    : Stg_t(parent_, std::move(name_), compressAll_)
{
}

FileStg_t::~FileStg_t() = default;

bool FileStg_t::EnterDirectoryChain(const std::string& base, const std::vector<std::string>& components,
                                    bool create)
{
    std::string current = base;
    for (const std::string& component : components) {
        // An empty base lets the first component stand alone: "c:" and "data" give "c:" and then
        // "c:\data", with no leading separator. Folders made before a failing step stay on the
        // disk.
        current = current.empty() ? component : current + "\\" + component;
        if (!EnterDirectory(current, component, create))
            return false;
    }
    return true;
}

int FileStg_t::GetCompressionKind(const std::string& filePath)
{
    // The whole path is searched, so a folder name containing ".cdf" makes the files below it
    // compressed too. As this test comes first, "a.cda\b.cdf" gives 1. The search is
    // case-sensitive and expects a normalised path.
    if (filePath.find(".cdf") != std::string::npos)
        return 1;
    return filePath.find(".cda") != std::string::npos ? 2 : 0;
}

std::vector<std::string> FileStg_t::CheckedComponents(const std::string& normalised, int mode) const
{
    std::vector<std::string> components = SplitAllPath(normalised);
    // One parent reference anywhere refuses the name, even if the path as a whole would stay
    // inside the storage. Some callers drop the returned list and call only for this check.
    if (std::any_of(components.begin(), components.end(), IsParentReference))
        Fail(E::kInvalidArgument, mode, normalised);
    return components;
}

Stg_t* FileStg_t::OpenSubStorage(const std::vector<std::string>* components, int create)
{
    FileStg_t* current = this;
    if (!components)
        return current;
    for (const std::string& component : *components) {
        if (IsParentReference(component))
            current->Fail(E::kInvalidArgument, E::kNoMode, component);
        // A child already held is taken without looking at the disk again.
        auto* child = static_cast<FileStg_t*>(current->FindChild(component));
        if (!child) {
            // Creation needs exactly 1; another nonzero value opens existing folders only. The
            // child object is made after the folder is known to exist, and it starts with the
            // compression setting its parent has at that moment.
            if (!EnterDirectory(current->FullPath(component), component, create == 1))
                current->Fail(E::kInvalidDirectory, E::kNoMode, component);
            child = static_cast<FileStg_t*>(
                current->AdoptChild(std::make_unique<FileStg_t>(current, component, current->compressAll)));
        }
        current = child;
    }
    return current;
}

FileDescr_t* FileStg_t::OpenFile(const std::string& fileName, int write)
{
    int mode = write ? E::kOpenFileWrite : E::kOpenFileRead;
    if (fileName.empty())
        Fail(E::kInvalidArgument, mode);
    SplitPath_t split = SplitRelative(NormalizePath(fileName), mode);
    if (split.last.empty())
        Fail(E::kInvalidArgument, mode, fileName);
    // The write flag doubles as the create flag, so writing "a\b\c.txt" makes the folders a and b
    // when they are missing, while reading fails on them.
    auto* folder = static_cast<FileStg_t*>(OpenSubStorage(&split.dirs, write));
    std::string filePath = folder->FullPath(split.last);

    // Refused before the file is touched, so that a write leaves no empty file behind.
    int compression = GetCompressionKind(filePath);
    if (compression == 2)
        Fail(E::kNotRealized, E::kNoMode, fileName);

    std::unique_ptr<platform::File> file;
    if (!write) {
        file = platform::File::OpenRead(filePath);
    } else {
        // The first attempt may fail on a read-only file, so the attribute is cleared and creation
        // tried once more.
        file = platform::File::Create(filePath);
        if (!file && platform::ClearReadOnly(filePath))
            file = platform::File::Create(filePath);
    }
    if (!file)
        Fail(E::kInvalidArgument, mode, fileName);

    // The owner is the storage the call was made on, not the folder that holds the file, so that
    // storage must outlive the descriptor.
    auto descr = std::make_unique<FileDescr_t>(this, split.last, write);
    // A file inside a compress-all folder is compressed however the folder is reached.
    if (compressAll || folder->compressAll || compression == 1) {
        descr->kind = FileDescr_t::kCompressed;
        descr->pack = std::make_unique<PackFile_t>(std::move(file), write == 1);
    } else {
        descr->file = std::move(file);
    }
    // Ownership passes to the caller as a raw pointer and the storage keeps no record of it. Only
    // CloseFile takes it back and frees it.
    return descr.release();
}

void FileStg_t::CloseFile(FileDescr_t* descr)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kCloseFile);
    // Taking ownership first frees the descriptor even when the close fails and throws. The
    // caller's pointer is therefore dead after this call in both cases, and must not be closed a
    // second time.
    std::unique_ptr<FileDescr_t> owned(descr);
    bool closed = true;
    if (owned->pack)
        closed = owned->pack->Finish();
    else if (owned->file)
        closed = owned->file->Close();
    if (!closed)
        Fail(E::kWrite, E::kCloseFile, owned->name);
}

int FileStg_t::ReadFile(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kReadFile);
    if (descr->kind == FileDescr_t::kPlain && descr->file) {
        // A short read is not a failure: the real number of bytes goes to the count, and only a
        // false result throws.
        uint32_t got = 0;
        if (!descr->file->Read(destination, length, got))
            Fail(E::kRead, E::kNoMode, descr->name);
        if (count)
            *count = got;
    } else if (descr->kind == FileDescr_t::kCompressed && descr->pack) {
        if (descr->pack->Read(destination, length, count) < 0)
            Fail(E::kRead, E::kNoMode, descr->name);
    } else {
        Fail(E::kNotRealized, E::kNoMode, descr->name);
    }
    return 0;
}

int FileStg_t::WriteFile(FileDescr_t* descr, const void* source, uint32_t length, uint32_t* count)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kWriteFile);
    if (!descr->writable)
        Fail(E::kInvalidFileMode, E::kNoMode);
    // The kind and the matching stream must both be there. An unknown kind, or a kind without its
    // stream, ends in the last branch.
    if (descr->kind == FileDescr_t::kPlain && descr->file) {
        if (!descr->file->Write(source, length))
            Fail(E::kWrite, E::kNoMode, descr->name);
        if (count)
            *count = length;
    } else if (descr->kind == FileDescr_t::kCompressed && descr->pack) {
        if (descr->pack->Write(source, length, count) < 0)
            Fail(E::kWrite, E::kNoMode, descr->name);
    } else {
        Fail(E::kNotRealized, E::kNoMode, descr->name);
    }
    return 0;
}

int FileStg_t::Seek(FileDescr_t* descr, int origin, int32_t offset, uint32_t* newPosition)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kSeekMode);
    if (descr->kind == FileDescr_t::kPlain && descr->file) {
        // For a plain file an origin other than 1 or 2 counts as the start; a compressed stream
        // receives the origin unchanged.
        auto position = descr->file->Seek(origin == 1 || origin == 2 ? origin : 0, offset);
        if (!position)
            Fail(E::kSeek, E::kNoMode, descr->name);
        if (newPosition)
            *newPosition = *position;
    } else if (descr->kind == FileDescr_t::kCompressed && descr->pack) {
        if (descr->pack->Seek(origin, offset, newPosition) < 0)
            Fail(E::kSeek, E::kNoMode, descr->name);
    } else {
        Fail(E::kNotRealized, E::kNoMode, descr->name);
    }
    return 0;
}

uint32_t FileStg_t::GetSize(FileDescr_t* descr)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kSizeMode);
    // Compressed files report their unpacked length, the number of bytes a caller can read, not
    // the size on the disk.
    if (descr->kind == FileDescr_t::kCompressed && descr->pack)
        return descr->pack->UncompressedSize();
    if (descr->kind != FileDescr_t::kPlain || !descr->file)
        Fail(E::kNotRealized, E::kNoMode, descr->name);
    auto size = descr->file->Size();
    // This tests whether a size was obtained, not its value, so an empty file returns 0 without
    // failing.
    if (!size)
        Fail(E::kFileSize, E::kNoMode, descr->name);
    return *size;
}

bool FileStg_t::TestFilePresent(const std::string& fileName)
{
    if (fileName.empty())
        Fail(E::kInvalidArgument, E::kTestFilePresent);
    std::string normalised = NormalizePath(fileName);
    CheckedComponents(normalised, E::kTestFilePresent);
    // Presence means that the file can be opened for reading; one that exists but cannot be opened
    // counts as absent. The temporary file object closes at once.
    return platform::File::OpenRead(FullPath(normalised)) != nullptr;
}

bool FileStg_t::TestDirPresent(const std::string& dirName)
{
    if (dirName.empty())
        Fail(E::kInvalidArgument, E::kTestDirPresent);
    std::string normalised = NormalizePath(dirName);
    CheckedComponents(normalised, E::kTestDirPresent);
    return platform::IsDirectory(FullPath(normalised));
}

void FileStg_t::CreateDir(const std::string& dirName)
{
    if (dirName.empty())
        Fail(E::kInvalidArgument, E::kCreateDir);
    std::string normalised = NormalizePath(dirName);
    std::vector<std::string> components = CheckedComponents(normalised, E::kCreateDir);
    // Makes missing folders on the way down as well, but no child storage objects; those appear
    // when a folder is opened.
    if (!TestDirPresent(normalised) && !EnterDirectoryChain(path, components, true))
        Fail(E::kInvalidDirectory, E::kNoMode, dirName);
}

void FileStg_t::DeleteDir(const std::string& dirName)
{
    if (dirName.empty())
        Fail(E::kInvalidArgument, E::kDeleteDir);
    std::string normalised = NormalizePath(dirName);
    std::string full = FullPath(normalised);
    // The storage's own path is part of this test, so inside a ".svn" folder the call returns
    // quietly with nothing deleted.
    if (full.find(".svn") != std::string::npos)
        return;
    CheckedComponents(normalised, E::kDeleteDir);
    // The child is dropped before the disk is touched and is not put back if removing the folder
    // fails.
    RemoveChild(normalised);
    if (!RemoveDirectoryLoop(full))
        Fail(E::kInvalidDirectory, E::kNoMode, dirName);
}

void FileStg_t::DeleteTree()
{
    if (NormalizePath(path + "\\*.*").find(".svn") != std::string::npos)
        return;
    // Empties the folder but leaves the folder itself. Links are listed as files here, so they are
    // removed in the first loop and the recursion does not follow them out of the tree.
    DiskEntries entries = FindDiskEntries(DiskPath(path), "*", false);
    for (const std::string& file : entries.files)
        if (!DeleteFileLoop(FullPath(file)))
            Fail(E::kDelete, E::kNoMode, FullPath(file));
    for (const std::string& dir : entries.dirs) {
        // A folder has to be emptied before it can be removed, hence the recursion first.
        // Releasing a sub-storage frees nothing, because its parent owns it.
        Stg_t* sub = OpenStoragePath(dir, 0);
        sub->DeleteTree();
        sub->Release();
        if (!RemoveDirectoryLoop(FullPath(dir)))
            Fail(E::kInvalidDirectory, E::kNoMode, path);
    }
    // Child objects are dropped only after all deletions succeeded; an exception above leaves
    // them, and what is left on the disk, in place.
    DropChildren();
}

void FileStg_t::DeleteFile(const std::string& fileName)
{
    if (fileName.empty())
        Fail(E::kInvalidArgument, E::kDeleteFile);
    std::string normalised = NormalizePath(fileName);
    CheckedComponents(normalised, E::kDeleteFile);
    if (!DeleteFileLoop(FullPath(normalised)))
        Fail(E::kDelete, E::kNoMode, fileName);
}

void FileStg_t::Enumerate(const std::string& pattern, bool files, bool dirs, std::vector<std::string>& out)
{
    std::string normalised = NormalizePath(pattern);
    SplitPath_t split = SplitRelative(normalised, E::kNoMode);
    std::string folder = path;
    for (const std::string& dir : split.dirs)
        folder += "\\" + dir;
    // "*.*" would demand a dot, so it becomes "*" to match names without an extension too. For
    // "maps\*.*" the folder is "maps" below this storage; only the last component acts as a
    // pattern.
    std::string wanted = split.last == "*.*" ? "*" : split.last;
    DiskEntries found = FindDiskEntries(DiskPath(folder), wanted, true);
    if (dirs)
        out.insert(out.end(), found.dirs.begin(), found.dirs.end());
    if (files)
        out.insert(out.end(), found.files.begin(), found.files.end());
}

Stg_t* FileStg_t::OpenPath(const std::string& text, int value, int create)
{
    if (text.empty())
        Fail(E::kInvalidArgument, E::kOpenStg);
    std::vector<std::string> components = CheckedComponents(NormalizePath(text), E::kOpenStg);
    auto* reached = static_cast<FileStg_t*>(OpenSubStorage(&components, create));
    // The same child object is returned for the same path, so this changes the setting for
    // everyone who holds it. Files already open keep their kind, and existing sub-storages keep
    // their own setting.
    reached->compressAll = value != 0;
    return reached;
}

Stg_t* FileStg_t::OpenStoragePath(const std::string& text, int value) { return OpenPath(text, value, 0); }

Stg_t* FileStg_t::CreateStoragePath(const std::string& text, int value) { return OpenPath(text, value, 1); }

void FileStg_t::Release()
{
    // Only a root goes back to the registry; a sub-storage lives until its parent drops it.
    if (!parent)
        StorageRegistry::Instance().Release(this);
}
