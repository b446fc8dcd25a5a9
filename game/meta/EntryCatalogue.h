#pragma once
// The shape the menu and the shop catalogues share: entries read from several data files,
// sorted into named categories.
//
// A file's "Main" section names the categories: the value of its i-th key (keys in their
// name order, ignoring case) is the name of category i. Every other section is one entry
// named by the section; it takes the next id (ids run on across files) and is filed in its
// category's map under its name, where a later entry of the same name replaces an earlier
// one. The catalogue owns every entry it read, in loading order (`Entries`), also those a
// later entry displaced from a map; the maps only look. An entry whose category has no map
// (a later file declared fewer categories, or a shop file an empty "Main") goes to category
// 0, which is made when there is none.
//
// Filled on the loading thread, read on the main thread afterwards; no locks.

#include "game/shell/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

template <typename Entry>
class EntryCatalogue {
public:
    // Entry name (bytes compared) to entry, one map per category.
    using CategoryMap = std::map<std::string, Entry*>;

    EntryCatalogue(const EntryCatalogue&) = delete;
    EntryCatalogue& operator=(const EntryCatalogue&) = delete;

    // The entry in the first category, by index, whose map holds `name`; null when none does.
    Entry* FindByName(const std::string& name) const
    {
        for (const CategoryMap& category : mCategories) {
            auto found = category.find(name);
            if (found != category.end())
                return found->second;
        }
        return nullptr;
    }

    // The index of the category named exactly `name`, or -1.
    int IndexOfCategory(const std::string& name) const
    {
        auto found = mCategoryIndex.find(name);
        return found == mCategoryIndex.end() ? -1 : found->second;
    }

    const std::vector<CategoryMap>& Categories() const { return mCategories; }
    int CategoryCount() const { return int(mCategories.size()); }
    // Every entry read, in loading order.
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return mEntries; }
    int32_t NextId() const { return mNextId; }

    // Frees every entry and forgets the categories; ids start again.
    void Clear()
    {
        mCategories.clear();
        mCategoryIndex.clear();
        mEntries.clear();
        mNextId = mFirstId;
    }

protected:
    explicit EntryCatalogue(int32_t firstId) : mNextId(firstId), mFirstId(firstId) {}
    ~EntryCatalogue() = default;

    // Reads the category names of `ini`'s "Main" section. With `always` a file without one
    // counts as an empty one (which changes nothing); otherwise such a file keeps the
    // categories and an existing but empty "Main" drops them all.
    void ReadCategories(IniFile& ini, bool always)
    {
        size_t sections = ini.SectionCount();
        const IniSection& main = ini.GetSection("Main");
        bool present = ini.SectionCount() == sections;
        int count = 0;
        for (auto key = main.FirstKey(); key != main.EndKey(); key = IniSection::NextKey(key))
            mCategoryIndex[IniSection::KeyValue(key)] = count++;
        if (count > 0 || (present && !always))
            mCategories.resize(size_t(count));
    }

    // The category index of a "Category" value: 0 for a name that is not a category.
    int CategoryOf(const std::string& name) const { return std::max(IndexOfCategory(name), 0); }

    // Reads every section but "Main" (case counts here) through `read`, gives each entry the
    // next id and files it.
    template <typename Reader>
    void ReadEntries(IniFile& ini, Reader read)
    {
        for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it)) {
            if (IniFile::SectionName(it) == "Main")
                continue;
            std::unique_ptr<Entry> entry = read(IniFile::SectionName(it), IniFile::SectionOf(it));
            entry->id = mNextId++;
            File(*entry);
            mEntries.push_back(std::move(entry));
        }
    }

private:
    void File(Entry& entry)
    {
        if (entry.categoryIndex < 0 || size_t(entry.categoryIndex) >= mCategories.size())
            entry.categoryIndex = 0;
        if (mCategories.empty())
            mCategories.resize(1);
        mCategories[size_t(entry.categoryIndex)][entry.name] = &entry;
    }

    std::vector<CategoryMap> mCategories;
    std::map<std::string, int> mCategoryIndex;
    std::vector<std::unique_ptr<Entry>> mEntries;
    int32_t mNextId;
    int32_t mFirstId;
};

} // namespace Mivo
