/*
 * Holds the part of a storage that does not depend on where its data lies: the tree of owned
 * sub-storages, the check of relative names and the copying between storages. Copying uses the
 * virtual interface, so source and destination may be of different kinds. Both tree copies list a
 * level with Enumerate, pass its files to CopyFileTo, then open each folder on both sides and
 * descend through CopyFilesTo. The deletion prompt is one process-wide object.
 */
#include "library/Stg_t.h"

#include "library/errStg_e.h"

#include <algorithm>
#include <vector>

namespace {

StgDeletePrompt_t& DeletePrompt()
{
    static StgDeletePrompt_t prompt;
    return prompt;
}

// Closes a descriptor that is still open when a copy fails half-way, so that a memory file
// can be opened again and a disk handle is not lost; the original error is what counts.
class OpenFileGuard {
public:
    explicit OpenFileGuard(FileDescr_t* d) : descr(d) {}
    ~OpenFileGuard()
    {
        if (!descr)
            return;
        try {
            descr->Close();
        } catch (const errStg_e&) {
        }
    }
    void Close()
    {
        // The pointer is cleared before the call, so that when Close throws, the destructor does
        // not close the same descriptor a second time.
        FileDescr_t* d = descr;
        descr = nullptr;
        d->Close();
    }

private:
    FileDescr_t* descr;
};

} // namespace

// `path` is declared before `name` and therefore initialised first, while `name_` still holds its
// text; swapping the two members would build the path from a moved-from string.
Stg_t::Stg_t(Stg_t* parent_, std::string name_, bool compressAll_)
    : compressAll(compressAll_), parent(parent_), path(parent_ ? parent_->path + "\\" + name_ : name_),
      name(std::move(name_))
{
}

Stg_t::~Stg_t() = default;

void Stg_t::NoOp() {}

void Stg_t::RemoveChild(const std::string& childName)
{
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const std::unique_ptr<Stg_t>& child) { return child->name == childName; });
    if (it != children.end())
        children.erase(it);
}

Stg_t* Stg_t::FindChild(const std::string& component) const
{
    for (const auto& child : children)
        if (child->name == component)
            return child.get();
    return nullptr;
}

Stg_t* Stg_t::AdoptChild(std::unique_ptr<Stg_t> child)
{
    children.push_back(std::move(child));
    return children.back().get();
}

void Stg_t::DropChildren() { children.clear(); }

void Stg_t::Fail(int code, int mode, const std::string& fileName) const
{
    throw errStg_e(ErrorName(), fileName, code, mode);
}

SplitPath_t Stg_t::SplitRelative(const std::string& normalised, int mode) const
{
    SplitPath_t split = SplitPath(normalised);
    // Whole components are compared, so "a\..\b" is refused but a name such as "a..b" passes.
    bool climbs = IsParentReference(split.last) ||
                  std::any_of(split.dirs.begin(), split.dirs.end(), IsParentReference);
    if (climbs)
        Fail(errStg_e::kInvalidArgument, mode, normalised);
    return split;
}

void Stg_t::CopyFileTo(Stg_t* destination, const std::string& destinationName, const std::string& sourceName)
{
    // The source is opened first: if that throws, the destination has not been touched.
    FileDescr_t* in = OpenFile(sourceName, 0);
    OpenFileGuard inGuard(in);
    FileDescr_t* out = destination->OpenFile(destinationName, 1);
    OpenFileGuard outGuard(out);
    std::vector<uint8_t> bytes(in->GetSize());
    uint32_t count = 0;
    in->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &count);
    destination->WriteFile(out, bytes.data(), count, nullptr);
    bytes = {};
    // Closing explicitly lets an error from Close reach the caller; the guards' destructors would
    // swallow it.
    inGuard.Close();
    outGuard.Close();
}

void Stg_t::CopyFilesTo(Stg_t* destination, std::string_view skip)
{
    // Copying onto itself would open each file for writing while it is being read.
    if (IsSameStorage(this, destination))
        return;
    std::vector<std::string> files;
    Enumerate("*", true, false, files);
    for (const std::string& file : files)
        CopyFileTo(destination, file, file);

    std::vector<std::string> dirs;
    Enumerate("*", false, true, dirs);
    // Enumerate returns lower-case names, so `skip` needs the same form before the plain
    // comparison below.
    std::string skipName = NormalizePath(skip);
    for (const std::string& dir : dirs) {
        if (!skipName.empty() && dir == skipName)
            continue;
        Stg_t* from = OpenStoragePath(dir, 0);
        Stg_t* to = destination->CreateStoragePath(dir, 0);
        // `skip` is handed down, so a folder of that name is passed over at every depth.
        from->CopyFilesTo(to, skip);
        from->Release();
        to->Release();
    }
}

void Stg_t::CopyTreeTo(Stg_t* destination)
{
    if (IsSameStorage(this, destination))
        return;
    std::vector<std::string> files;
    Enumerate("*", true, false, files);
    for (const std::string& file : files) {
        // Tested just before each copy, not for the whole list up front, which is why earlier
        // files remain after a throw.
        if (destination->TestFilePresent(file))
            throw errStg_e(file, file, errStg_e::kFileExists, errStg_e::kNoMode);
        CopyFileTo(destination, file, file);
    }

    std::vector<std::string> dirs;
    Enumerate("*", false, true, dirs);
    for (const std::string& dir : dirs) {
        Stg_t* from = OpenStoragePath(dir, 0);
        if (destination->TestDirPresent(dir))
            throw errStg_e(dir, dir, errStg_e::kStorageExists, errStg_e::kNoMode);
        Stg_t* to = destination->CreateStoragePath(dir, 0);
        // The folder was absent a moment ago and has just been created, so the overwriting copy is
        // enough below this level.
        from->CopyFilesTo(to);
        from->Release();
        to->Release();
    }
}

bool Stg_t::IsSameStorage(const Stg_t* a, const Stg_t* b)
{
    if (a == b)
        return true;
    // Memory storages are the same only as the same object, since separate ones can share a path
    // such as "Mem".
    if (!a || !b || a->IsMemory() != b->IsMemory() || a->IsMemory())
        return false;
    return NormalizePath(a->path) == NormalizePath(b->path);
}

void SetStgDeletePrompt(StgDeletePrompt_t prompt) { DeletePrompt() = std::move(prompt); }

bool AskStgDeleteRetry(const std::string& text, const std::string& caption)
{
    // An empty std::function throws when called, so it is tested first; no prompt counts as "do
    // not retry".
    return DeletePrompt() && DeletePrompt()(text, caption);
}
