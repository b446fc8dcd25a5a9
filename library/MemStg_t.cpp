/*
 * Keeps a tree of folders and files entirely in memory. Each folder owns its sub-folders and its
 * file descriptors, and a descriptor is the file itself: it holds the bytes and outlasts opening
 * and closing. The open flag of its buffer acts as a lock, so a file has one user at a time and
 * cannot be deleted while in use. Names are normalised and split, the folder is found by walking
 * down the tree, and the last component is looked up there.
 */
#include "library/MemStg_t.h"

#include "library/errStg_e.h"

#include <algorithm>

namespace {
using E = errStg_e;
}

MemStg_t::MemStg_t(Stg_t* parent_, std::string name_) : Stg_t(parent_, std::move(name_), false) {}

MemStg_t::~MemStg_t() = default;

std::vector<std::string> MemStg_t::Components(const std::string& text) const
{
    std::vector<std::string> components = SplitAllPath(NormalizePath(text));
    if (std::any_of(components.begin(), components.end(), IsParentReference))
        Fail(E::kInvalidArgument, E::kNoMode, text);
    return components;
}

MemStg_t* MemStg_t::OpenFolder(const std::vector<std::string>& components, int create)
{
    return static_cast<MemStg_t*>(OpenSubStorage(&components, create));
}

Stg_t* MemStg_t::OpenSubStorage(const std::vector<std::string>* components, int create)
{
    MemStg_t* current = this;
    if (!components)
        return current;
    for (const std::string& component : *components) {
        if (IsParentReference(component))
            Fail(E::kInvalidArgument, E::kNoMode, component);
        auto* child = static_cast<MemStg_t*>(current->FindChild(component));
        // Only a create value of exactly 1 adds folders. Those added before a later component
        // fails stay in the tree.
        if (!child && create != 1)
            Fail(E::kInvalidDirectory, E::kNoMode, component);
        if (!child)
            child = static_cast<MemStg_t*>(current->AdoptChild(std::make_unique<MemStg_t>(current, component)));
        current = child;
    }
    return current;
}

std::vector<std::unique_ptr<FileDescr_t>>::iterator MemStg_t::FindFile(const std::string& fileName)
{
    return std::find_if(files.begin(), files.end(),
                        [&](const std::unique_ptr<FileDescr_t>& file) { return file->name == fileName; });
}

bool MemStg_t::HasOpenFiles() const
{
    // Looks through the whole subtree, since removing a folder destroys the descriptors at all
    // depths below it.
    for (const auto& file : files)
        if (file->buffer->open)
            return true;
    return std::any_of(children.begin(), children.end(), [](const std::unique_ptr<Stg_t>& child) {
        return static_cast<const MemStg_t*>(child.get())->HasOpenFiles();
    });
}

FileDescr_t* MemStg_t::OpenFile(const std::string& fileName, int write)
{
    if (fileName.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    SplitPath_t split = SplitRelative(NormalizePath(fileName), E::kNoMode);
    if (split.last.empty())
        Fail(E::kInvalidArgument, E::kNoMode, fileName);
    MemStg_t* folder = OpenFolder(split.dirs, write);

    auto found = folder->FindFile(split.last);
    if (found != folder->files.end()) {
        MemFileBuffer& buffer = *(*found)->buffer;
        if (buffer.open)
            Fail(E::kOpenFile, E::kNoMode, fileName);
        // Reopening hands out the same descriptor, rewound to the start with its bytes kept.
        // Opening a 100-byte file for writing changes nothing by itself; a first write of 10 bytes
        // then leaves 10.
        buffer.open = true;
        buffer.position = 0;
        return found->get();
    }
    if (!write)
        Fail(E::kOpenFile, E::kNoMode, fileName);
    // The copy flag is needed even with no bytes to copy: it gives the buffer its own block, and a
    // borrowed one takes no writes. The buffer starts out open, so the new file counts as in use
    // until it is closed.
    std::unique_ptr<FileDescr_t> created = CreateMemoryFileDescr(nullptr, 0, 1);
    // With an owner set, the descriptor's own calls come back to this storage class instead of
    // going straight to the buffer.
    created->owner = folder;
    created->name = split.last;
    created->writable = write;
    // The list holds pointers, so descriptors handed out earlier stay valid when it grows.
    folder->files.push_back(std::move(created));
    return folder->files.back().get();
}

void MemStg_t::CloseFile(FileDescr_t* descr)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kNoMode);
    // The bytes and the descriptor remain for the next opening. Until then reads, seeks and writes
    // through it do nothing and report no error, while the size can still be asked.
    descr->buffer->open = false;
}

int MemStg_t::ReadFile(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kNoMode);
    descr->buffer->Read(destination, length, count);
    return 0;
}

int MemStg_t::WriteFile(FileDescr_t* descr, const void* source, uint32_t length, uint32_t* count)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kNoMode);
    if (!descr->writable)
        Fail(E::kInvalidFileMode, E::kNoMode);
    // False stands for both the size limit and a failed allocation, so both come out as the memory
    // error.
    if (!descr->buffer->Write(source, length, count))
        Fail(E::kMemory, E::kNoMode, descr->name);
    return 0;
}

int MemStg_t::Seek(FileDescr_t* descr, int origin, int32_t offset, uint32_t* newPosition)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kNoMode);
    descr->buffer->Seek(origin, offset, newPosition);
    return 0;
}

uint32_t MemStg_t::GetSize(FileDescr_t* descr)
{
    if (!descr)
        Fail(E::kInvalidArgument, E::kNoMode);
    return descr->buffer->size;
}

bool MemStg_t::TestFilePresent(const std::string& fileName)
{
    if (fileName.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    SplitPath_t split = SplitRelative(NormalizePath(fileName), E::kNoMode);
    if (split.last.empty())
        Fail(E::kInvalidArgument, E::kNoMode, fileName);
    // A missing folder on the way shows up as an exception and means that the file is absent.
    // Malformed names are checked before this block, so they still throw.
    try {
        MemStg_t* folder = OpenFolder(split.dirs, 0);
        return folder->FindFile(split.last) != folder->files.end();
    } catch (const errStg_e&) {
        return false;
    }
}

bool MemStg_t::TestDirPresent(const std::string& dirName)
{
    if (dirName.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    // Split outside the try block, so that a parent reference is an error and not just an absent
    // folder.
    std::vector<std::string> components = Components(dirName);
    try {
        OpenFolder(components, 0);
        return true;
    } catch (const errStg_e&) {
        return false;
    }
}

void MemStg_t::CreateDir(const std::string& dirName)
{
    if (dirName.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    if (!TestDirPresent(dirName))
        OpenFolder(Components(dirName), 1);
}

void MemStg_t::DeleteDir(const std::string& dirName)
{
    if (dirName.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    SplitPath_t split = SplitRelative(NormalizePath(dirName), E::kNoMode);
    MemStg_t* folder = OpenFolder(split.dirs, 0);
    auto* doomed = static_cast<MemStg_t*>(folder->FindChild(split.last));
    // Removing the folder would free descriptors that callers still hold, so one open file
    // anywhere below blocks it. The check comes before any change.
    if (doomed && doomed->HasOpenFiles())
        Fail(E::kFileInUse, E::kNoMode, dirName);
    folder->RemoveChild(split.last);
}

void MemStg_t::DeleteTree() {}

void MemStg_t::DeleteFile(const std::string& fileName)
{
    if (fileName.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    SplitPath_t split = SplitRelative(NormalizePath(fileName), E::kNoMode);
    if (split.last.empty())
        Fail(E::kInvalidArgument, E::kNoMode, fileName);
    MemStg_t* folder = OpenFolder(split.dirs, 0);
    auto found = folder->FindFile(split.last);
    // Deleting a file that does not exist is no error, but a missing folder on its path has
    // already thrown.
    if (found == folder->files.end())
        return;
    if ((*found)->buffer->open)
        Fail(E::kFileInUse, E::kNoMode, fileName);
    // Destroys the descriptor with its bytes; pointers kept from an earlier opening are dead from
    // here on.
    folder->files.erase(found);
}

void MemStg_t::Enumerate(const std::string& pattern, bool wantFiles, bool wantDirs, std::vector<std::string>& out)
{
    SplitPath_t split = SplitRelative(NormalizePath(pattern), E::kNoMode);
    MemStg_t* folder = OpenFolder(split.dirs, 0);
    std::string wanted = SimplifyPattern(split.last);
    // Results are appended to the caller's list, folders before files, in the order the folder
    // holds them and not sorted. A missing folder throws instead of giving an empty result.
    if (wantDirs)
        for (const auto& child : folder->children)
            if (WildcardMatch(wanted, child->Name(), true))
                out.push_back(child->Name());
    if (wantFiles)
        for (const auto& file : folder->files)
            if (WildcardMatch(wanted, file->name, true))
                out.push_back(file->name);
}

// The second argument is ignored, since memory files are stored as they are. The returned folder
// belongs to its parent.
Stg_t* MemStg_t::OpenStoragePath(const std::string& text, int)
{
    if (text.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    return OpenFolder(Components(text), 0);
}

Stg_t* MemStg_t::CreateStoragePath(const std::string& text, int)
{
    if (text.empty())
        Fail(E::kInvalidArgument, E::kNoMode);
    return OpenFolder(Components(text), 1);
}

void MemStg_t::Release()
{
    // A root destroys itself with its whole tree, so it must have been made with new, and neither
    // it nor its folders or descriptors may be used afterwards. On a sub-folder the call does
    // nothing.
    if (!parent)
        delete this;
}
