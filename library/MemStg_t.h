#pragma once
// The memory storage: a storage (library/Stg_t.h) whose folders and files live in memory.
//
// Files come into being when they are first opened for writing and stay, with their
// descriptor, until deleted; closing only marks them closed, and an open file cannot be
// opened again until it is closed. A file that is open cannot be deleted (code 11), so no
// caller is left holding a destroyed descriptor. Names match the memory wildcards: "?" one
// character, "#" one digit, "*" any run. Errors name the storage by its own name, mode 13.
// Threads: see library/Stg_t.h.

#include "library/Stg_t.h"

class MemStg_t : public Stg_t {
public:
    MemStg_t(Stg_t* parent, std::string name);
    ~MemStg_t() override;

    Stg_t* OpenSubStorage(const std::vector<std::string>* components, int create) override;
    FileDescr_t* OpenFile(const std::string& name, int write) override;
    void CloseFile(FileDescr_t* descr) override;
    int ReadFile(FileDescr_t* descr, void* destination, uint32_t length, uint32_t* count) override;
    int WriteFile(FileDescr_t* descr, const void* source, uint32_t length, uint32_t* count) override;
    int Seek(FileDescr_t* descr, int origin, int32_t offset, uint32_t* newPosition) override;
    uint32_t GetSize(FileDescr_t* descr) override;
    bool TestFilePresent(const std::string& name) override;
    bool TestDirPresent(const std::string& name) override;
    void CreateDir(const std::string& name) override;
    void DeleteDir(const std::string& name) override;
    void DeleteTree() override;
    void DeleteFile(const std::string& name) override;
    void Enumerate(const std::string& pattern, bool files, bool dirs, std::vector<std::string>& out) override;
    Stg_t* OpenStoragePath(const std::string& path, int compressAll) override;
    void Release() override;
    Stg_t* CreateStoragePath(const std::string& path, int compressAll) override;
    int IsMemory() const override { return 1; }

protected:
    const std::string& ErrorName() const override { return name; }

private:
    MemStg_t* OpenFolder(const std::vector<std::string>& components, int create);
    // The file named `fileName` (normalised) ignoring case, or files.end().
    std::vector<std::unique_ptr<FileDescr_t>>::iterator FindFile(const std::string& fileName);
    bool HasOpenFiles() const;
    std::vector<std::string> Components(const std::string& text) const;

    std::vector<std::unique_ptr<FileDescr_t>> files;
};
