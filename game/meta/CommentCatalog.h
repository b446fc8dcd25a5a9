#pragma once
// The comments, read from "data/comments.txt": named remarks, good ("Good" = 1, the default)
// or bad, each with a text file ("File"). The game loads and frees them; no screen shows them
// yet, so their texts are never read.
//
// One process-wide catalogue, filled once on the loading thread.

#include <map>
#include <string>
#include <vector>

namespace Mivo {

class IniFile;

struct CommentInfo {
    std::string name;
    bool good = true;
    std::string file;
    std::vector<std::string> lines; // never filled
};

class CommentCatalog {
public:
    static CommentCatalog& Instance();

    // Replaces the catalogue with the file's comments; false when the file cannot be read.
    bool Load(const std::string& path);
    void Load(IniFile& ini);
    void Clear() { mComments.clear(); }

    int Count() const { return int(mComments.size()); }
    // The comment of that name, or null.
    const CommentInfo* Find(const std::string& name) const;

private:
    std::map<std::string, CommentInfo> mComments;
};

} // namespace Mivo
