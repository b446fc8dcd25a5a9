/*
 * Reads frame pieces from an ini file into a global list of sets and looks them up by direction
 * and variant. `LoadBevelSets` turns each section into a set through `ReadSet`, which builds its
 * keys from a direction stem plus a suffix and splits each value at semicolons. `GetBevelSet` then
 * picks a set by index, and the set's two lookups share `GetPiece`. The list holds owning raw
 * pointers, so a set fetched from it is valid only until `DestroyBevelSets`.
 */
#include "game/board/BevelSet.h"

#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "library/StrParser_t.h"

#include <cstdio>

namespace Mivo {

namespace {

// The position in this table is the direction number the lookups take, so reordering it would give
// callers other pieces. "Top" yields the keys "TopOut", "TopOutOff", "TopIn" and "TopInOff".
const char* const kDirectionStems[kBevelDirections] = {
    "LeftTop", "Top", "TopHalf", "RightTop", "Right", "RightHalf",
    "RightBottom", "Bottom", "BottomHalf", "LeftBottom", "Left", "LeftHalf",
};

std::vector<std::string> Pieces(const IniSection& section, const std::string& key)
{
    std::string text;
    section.GetString(key, "", text);
    std::vector<std::string> pieces;
    com_string::SplitString(text.c_str(), ';', pieces);
    return pieces;
}

std::vector<Rect> ReadRects(const IniSection& section, const std::string& key)
{
    std::vector<Rect> rects;
    for (const std::string& piece : Pieces(section, key)) {
        Rect rect;
        std::sscanf(piece.c_str(), "%d,%d,%d,%d", &rect.mX, &rect.mY, &rect.mWidth, &rect.mHeight);
        // Added even when fewer than four numbers were read, which keeps the later rectangles at
        // their variant index; fields not read stay as constructed.
        rects.push_back(rect);
    }
    return rects;
}

std::vector<Point> ReadOffsets(const IniSection& section, const std::string& key)
{
    std::vector<Point> offsets;
    for (const std::string& piece : Pieces(section, key)) {
        Point offset;
        std::sscanf(piece.c_str(), "%d,%d", &offset.mX, &offset.mY);
        offsets.push_back(offset);
    }
    return offsets;
}

// The picture named by `key` when it names a resource; `fallback` otherwise. The default
// names are no resource names on purpose: a set without the key keeps the first pictures.
Image* NamedImage(const IniSection& section, const std::string& key, const std::string& def, Image* fallback)
{
    std::string name;
    section.GetString(key, def, name);
    int id = GetResourceIdByName(name);
    if (id < 0 || id >= RESOURCE_ID_MAX)
        return fallback;
    return GetResourceById(id).image;
}

BevelSet* ReadSet(const std::string& name, const IniSection& section)
{
    auto* set = new BevelSet();
    set->mName = name;
    for (int d = 0; d < kBevelDirections; ++d) {
        std::string stem = kDirectionStems[d];
        set->mOutRects[d] = ReadRects(section, stem + "Out");
        set->mOutOffsets[d] = ReadOffsets(section, stem + "OutOff");
        set->mInRects[d] = ReadRects(section, stem + "In");
        set->mInOffsets[d] = ReadOffsets(section, stem + "InOff");
    }
    set->mOutImage = NamedImage(section, "ImageOut", "IMAGE_OUTBOX", set->mOutImage);
    set->mInImage = NamedImage(section, "ImageIn", "IMAGE_INBOX", set->mInImage);
    return set;
}

bool GetPiece(const std::vector<Rect>& rects, const std::vector<Point>& offsets, int variant, Rect& rect, int& dx,
              int& dy)
{
    if (rects.empty())
        return false;
    // A variant outside the list falls back to the first entry: with three rectangles, 2 stays 2,
    // while 3 and -1 become 0.
    size_t index = variant >= 0 && size_t(variant) < rects.size() ? size_t(variant) : 0;
    rect = rects[index];
    // The offset follows the index already chosen for the rectangle and has its own fallback:
    // variant 2 with three rectangles and one offset uses `rects[2]` and `offsets[0]`. Without
    // offsets `dx` and `dy` keep the caller's values.
    if (!offsets.empty()) {
        const Point& offset = offsets[index < offsets.size() ? index : 0];
        dx = offset.mX;
        dy = offset.mY;
    }
    return true;
}

} // namespace

BevelSet::BevelSet() : mOutImage(Res::IMAGE_OUTBOX1), mInImage(Res::IMAGE_INBOX1) {}

bool BevelSet::GetOutPiece(int direction, int variant, Rect& rect, int& dx, int& dy) const
{
    if (direction < 0 || direction >= kBevelDirections)
        return false;
    return GetPiece(mOutRects[direction], mOutOffsets[direction], variant, rect, dx, dy);
}

bool BevelSet::GetInPiece(int direction, int variant, Rect& rect, int& dx, int& dy) const
{
    if (direction < 0 || direction >= kBevelDirections)
        return false;
    return GetPiece(mInRects[direction], mInOffsets[direction], variant, rect, dx, dy);
}

std::vector<BevelSet*>& BevelSetList()
{
    // Made at the first call, so it can be used whatever the order in which other globals are set
    // up.
    static std::vector<BevelSet*> list;
    return list;
}

bool LoadBevelSets(const std::string& path)
{
    IniFile file;
    if (!file.Load(path) || file.SectionCount() == 0)
        return false;
    // Sets are added behind those already in the list, so loading the same file twice without
    // `DestroyBevelSets` between holds each section twice.
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it))
        BevelSetList().push_back(ReadSet(IniFile::SectionName(it), IniFile::SectionOf(it)));
    return true;
}

void DestroyBevelSets()
{
    for (BevelSet* set : BevelSetList())
        delete set;
    BevelSetList().clear();
}

BevelSet* GetBevelSet(int index)
{
    std::vector<BevelSet*>& list = BevelSetList();
    if (list.empty())
        return nullptr;
    int count = int(list.size());
    // The second modulo brings negative indexes into range: with four sets, -1 gives -1, then 3,
    // and 5 gives 1. The empty list has returned before, as a modulo by 0 is undefined.
    return list[size_t(((index % count) + count) % count)];
}

} // namespace Mivo
