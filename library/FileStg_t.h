#pragma once
// The disk storage: a storage (library/Stg_t.h) over a folder on the disk.
//
// Every relative name maps to a path below the storage's folder, found on the disk
// whatever the case of its components. Files whose path contains ".cdf", and every file of
// a storage with compressAll set, are whole-file zlib streams (library/PackFile_t.h); paths
// containing ".cda" are refused. The process's working folder is never changed. Sub-storages
// are FileStg_t objects owned by their parent. Threads: see library/Stg_t.h.

#include "library/Stg_t.h"

class FileStg_t : public Stg_t {
public:
    FileStg_t(Stg_t* parent, std::string name, bool compressAll);
    ~FileStg_t() override;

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
    int IsMemory() const override { return 0; }

    // Makes sure each folder of the chain `base` + `components` exists, creating missing
    // ones when `create` is set (a component with ":" names a drive and is never created).
    // An empty component fails. True when every step succeeded.
    static bool EnterDirectoryChain(const std::string& base, const std::vector<std::string>& components,
                                    bool create);

    // 1 for a path containing ".cdf", else 2 for one containing ".cda", else 0.
    static int GetCompressionKind(const std::string& path);

private:
    Stg_t* OpenPath(const std::string& text, int compressAll, int create);
    std::string FullPath(const std::string& normalisedName) const { return path + "\\" + normalisedName; }
    std::vector<std::string> CheckedComponents(const std::string& normalised, int mode) const;
};
