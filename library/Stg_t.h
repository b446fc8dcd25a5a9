#pragma once
// Storages: one interface over a folder of files and sub-folders, on disk (FileStg_t) or in
// memory (MemStg_t).
//
// A storage opens files as FileDescr_t objects, reads, writes, seeks and sizes them, tests
// for, creates and deletes files and folders, lists entries by wildcard pattern, opens
// sub-storages by relative path and copies files and trees into another storage. Every
// failure throws errStg_e. Names are normalised first (library/StgPath.h): either separator,
// any case. Relative names that climb out with ".." are refused with code 2.
//
// Ownership: top-level disk storages come from `OpenStorageByPath`, which shares one object
// per folder and counts its holders; `Release` gives one hold back. Sub-storages belong to
// their parent and end with it; releasing one does nothing. A memory storage made by the
// factory ends at its first `Release`.
//
// Threads: no locks. Open, list, test, delete and release storages on one thread; a
// descriptor that is already open may be read and closed from another thread.

#include "library/FileDescr_t.h"
#include "library/StgPath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Stg_t {
public:
    virtual ~Stg_t();
    Stg_t(const Stg_t&) = delete;
    Stg_t& operator=(const Stg_t&) = delete;

    virtual void NoOp();
    // Walks `components` (may be null) from this storage, opening each as a sub-storage and
    // creating a missing one when `create` is exactly 1; null or empty gives this storage.
    virtual Stg_t* OpenSubStorage(const std::vector<std::string>* components, int create) = 0;
    // Forgets and destroys the first sub-storage whose name equals `name` (case-sensitive).
    virtual void RemoveChild(const std::string& name);
    // Opens a file for reading (`write` 0) or writing (1). Never null: failures throw.
    virtual FileDescr_t* OpenFile(const std::string& name, int write) = 0;
    // Ends the use of an open file; a disk descriptor is destroyed.
    virtual void CloseFile(FileDescr_t* descr) = 0;
    // Read, write and seek at the file's position; counts and positions go to the out
    // parameters when they are not null. Seek origins: 0 start, 1 current, 2 end.
    virtual int ReadFile(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count) = 0;
    virtual int WriteFile(FileDescr_t* descr, const void* source, uint32_t length, uint32_t* count) = 0;
    virtual int Seek(FileDescr_t* descr, int origin, int32_t offset, uint32_t* newPosition) = 0;
    // Size in bytes (a compressed file's uncompressed size).
    virtual uint32_t GetSize(FileDescr_t* descr) = 0;
    virtual bool TestFilePresent(const std::string& name) = 0;
    virtual bool TestDirPresent(const std::string& name) = 0;
    // Creates a folder with all missing parents; nothing when it exists.
    virtual void CreateDir(const std::string& name) = 0;
    virtual void DeleteDir(const std::string& name) = 0;
    // Disk: deletes everything below this storage, keeping its folder. Memory: nothing.
    virtual void DeleteTree() = 0;
    virtual void DeleteFile(const std::string& name) = 0;
    // Appends to `out`, lower case, the entries of the pattern's folder that match its last
    // component: plain files with `files`, folders with `dirs`. `out` is not cleared.
    virtual void Enumerate(const std::string& pattern, bool files, bool dirs, std::vector<std::string>& out) = 0;
    // The existing sub-storage at a relative path; its compressAll flag becomes `compressAll`.
    virtual Stg_t* OpenStoragePath(const std::string& path, int compressAll) = 0;
    // Gives up one hold (see the header comment).
    virtual void Release() = 0;
    // As OpenStoragePath, creating missing folders.
    virtual Stg_t* CreateStoragePath(const std::string& path, int compressAll) = 0;
    // Copies one file into `destination` under `destinationName`.
    virtual void CopyFileTo(Stg_t* destination, const std::string& destinationName, const std::string& sourceName);
    // Copies every file and folder, overwriting, passing over a top folder named `skip`.
    virtual void CopyFilesTo(Stg_t* destination, std::string_view skip = {});
    // Copies every file and folder; a file or folder that exists at the destination's top
    // throws code 20 or 21 (what was copied before stays).
    virtual void CopyTreeTo(Stg_t* destination);
    // 0 for a disk storage, 1 for a memory storage.
    virtual int IsMemory() const = 0;

    const std::string& Path() const { return path; }
    const std::string& Name() const { return name; }
    Stg_t* Parent() const { return parent; }
    bool CompressAll() const { return compressAll; }
    int32_t RefCount() const { return refCount; }

    // True for the same object, or for two disk storages on the same path.
    static bool IsSameStorage(const Stg_t* a, const Stg_t* b);

protected:
    Stg_t(Stg_t* parent, std::string name, bool compressAll);

    // The sub-storage named `component` (case-sensitive), or null.
    Stg_t* FindChild(const std::string& component) const;
    Stg_t* AdoptChild(std::unique_ptr<Stg_t> child);
    void DropChildren();
    // The storage name used in this storage's errors.
    virtual const std::string& ErrorName() const { return path; }
    [[noreturn]] void Fail(int code, int mode, const std::string& fileName = {}) const;
    // The normalised name split in two; a ".." component throws code 2 with `mode`.
    SplitPath_t SplitRelative(const std::string& normalised, int mode) const;

    bool compressAll;
    Stg_t* parent;
    std::vector<std::unique_ptr<Stg_t>> children;
    std::string path;
    std::string name;
    int32_t refCount = 0;

    friend class StorageRegistry;
};

// A storage for `path`: null or empty gives a new memory storage named "Mem"; otherwise the
// registered disk storage of that folder with one more hold, or a new one whose folder
// chain is created as needed. Null, without throwing, when the folder cannot be made.
Stg_t* OpenStorageByPath(const char* path, int compressAll);
// As OpenStorageByPath, except that an empty path gives null.
Stg_t* OpenStorage(const std::string& path, int compressAll);

// Asked, with the full path and a caption, when a file or folder cannot be deleted; true
// means try again. Without a prompt set, deletion gives up at once. Main thread only.
using StgDeletePrompt_t = std::function<bool(const std::string& text, const std::string& caption)>;
void SetStgDeletePrompt(StgDeletePrompt_t prompt);
bool AskStgDeleteRetry(const std::string& text, const std::string& caption);
