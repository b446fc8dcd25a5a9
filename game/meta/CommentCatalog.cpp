/*
 * Turns each section of an ini file into one named remark in a process-wide map; pointers from
 * Find hold until the next load or clear.
 */
#include "game/meta/CommentCatalog.h"

#include "game/meta/MetaInternal.h"
#include "game/shell/IniFile.h"

namespace Mivo {

CommentCatalog& CommentCatalog::Instance()
{
    static CommentCatalog catalog;
    return catalog;
}

bool CommentCatalog::Load(const std::string& path)
{
    return meta::LoadDataFile(*this, path, "Comments");
}

void CommentCatalog::Load(IniFile& ini)
{
    Clear();
    for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it)) {
        const IniSection& section = IniFile::SectionOf(it);
        CommentInfo info;
        info.name = IniFile::SectionName(it);
        // Just the value 1 counts as good; 0 or 2 makes the comment bad.
        info.good = section.GetInt("Good", 1) == 1;
        section.GetString("File", "", info.file);
        // The move is only a cast until the assignment, so the name is still whole as the key.
        mComments[info.name] = std::move(info);
    }
}

const CommentInfo* CommentCatalog::Find(const std::string& name) const
{
    auto found = mComments.find(name);
    return found == mComments.end() ? nullptr : &found->second;
}

} // namespace Mivo
