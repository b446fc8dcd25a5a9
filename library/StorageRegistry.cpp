/*
 * Shares one disk storage object among all openers of the same normalised path and counts their
 * holds. OpenStorageByPath asks Acquire first and calls Add only for a folder not yet listed;
 * Release undoes one of either. Memory storages never enter the list.
 */
#include "library/StorageRegistry.h"

#include "library/FileStg_t.h"
#include "library/MemStg_t.h"

#include <algorithm>

StorageRegistry& StorageRegistry::Instance()
{
    static StorageRegistry registry;
    return registry;
}

// Every storage still listed is destroyed, whatever its count.
StorageRegistry::~StorageRegistry() = default;

Stg_t* StorageRegistry::Acquire(const std::string& path)
{
    for (const auto& storage : storages) {
        // Plain text comparison: a path that was not normalised would miss its entry and lead to a
        // second object for one folder.
        if (storage->path == path) {
            ++storage->refCount;
            return storage.get();
        }
    }
    return nullptr;
}

Stg_t* StorageRegistry::Add(std::unique_ptr<Stg_t> storage)
{
    storage->refCount = 1;
    storages.push_back(std::move(storage));
    return storages.back().get();
}

void StorageRegistry::Release(Stg_t* storage)
{
    auto it = std::find_if(storages.begin(), storages.end(),
                           [&](const std::unique_ptr<Stg_t>& s) { return s.get() == storage; });
    // The lookup comes first, so the count of a pointer that is not listed is never touched.
    if (it != storages.end() && --storage->refCount <= 0)
        storages.erase(it);
}

Stg_t* OpenStorageByPath(const char* path, int compressAll)
{
    if (!path || !*path)
        return new MemStg_t(nullptr, "Mem");
    std::string normalised = NormalizePath(path);
    StorageRegistry& registry = StorageRegistry::Instance();
    // A shared storage keeps the compression setting of its first opener; `compressAll` is ignored
    // here.
    if (Stg_t* shared = registry.Acquire(normalised))
        return shared;
    // The folder chain is made before anything is listed, so a failure leaves the registry
    // unchanged.
    if (!FileStg_t::EnterDirectoryChain("", SplitAllPath(normalised), true))
        return nullptr;
    return registry.Add(std::make_unique<FileStg_t>(nullptr, normalised, compressAll != 0));
}

Stg_t* OpenStorage(const std::string& path, int compressAll)
{
    return path.empty() ? nullptr : OpenStorageByPath(path.c_str(), compressAll);
}
