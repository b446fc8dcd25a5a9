#pragma once
// The process-wide list of top-level disk storages, one per folder, with their hold counts.
// Internal to the storage library: callers use OpenStorageByPath and Stg_t::Release
// (library/Stg_t.h). Created on first use; at exit it destroys every storage still listed.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

class Stg_t;

class StorageRegistry {
public:
    static StorageRegistry& Instance();

    // The registered storage whose path equals the normalised `path`, with one more hold;
    // null when there is none.
    Stg_t* Acquire(const std::string& path);
    // Lists a new top-level storage with one hold and returns it.
    Stg_t* Add(std::unique_ptr<Stg_t> storage);
    // Gives back one hold; at 0 the storage leaves the list and is destroyed.
    void Release(Stg_t* storage);

private:
    StorageRegistry() = default;
    ~StorageRegistry();

    std::vector<std::unique_ptr<Stg_t>> storages;
};
