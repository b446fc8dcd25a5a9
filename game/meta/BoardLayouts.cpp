/*
 * Fills the list of board layouts from a binary buffer and hands them out by number. The path
 * overload of Load reads the file into a buffer and passes it on; the other clears the list and
 * reads record by record through a bounded reader, in the fixed order kinds, outer bevels, inner
 * bevels, locks.
 */
#include "game/meta/BoardLayouts.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Buffer.h"
#include "game/meta/MetaInternal.h"

namespace Mivo {
namespace {

// The smallest record: kinds, two empty bevel counts per cell and locks.
constexpr int kMinLayoutBytes = kBoardCells * (1 + 4 + 4 + 1);
constexpr int kBevelPairBytes = 2;

void ReadBevels(meta::BoundedReader& in, std::vector<BevelPair> BoardCell::*list, BoardLayout& layout)
{
    for (BoardCell& cell : layout.cells) {
        int32_t count = in.Count(kBevelPairBytes);
        std::vector<BevelPair>& pairs = cell.*list;
        pairs.resize(size_t(count));
        for (BevelPair& pair : pairs) {
            pair.first = in.Byte();
            pair.second = in.Byte();
        }
    }
}

void ReadLayout(meta::BoundedReader& in, BoardLayout& layout)
{
    for (BoardCell& cell : layout.cells)
        cell.Kind = in.Byte();
    ReadBevels(in, &BoardCell::OuterBevels, layout);
    ReadBevels(in, &BoardCell::InnerBevels, layout);
    for (BoardCell& cell : layout.cells) {
        uint8_t lock = in.Byte();
        cell.LockKind = lock & 15;
        cell.LockStyle = lock >> 4;
    }
}

} // namespace

BoardLayouts& BoardLayouts::Instance()
{
    static BoardLayouts layouts;
    return layouts;
}

int BoardLayouts::Load(const std::string& path)
{
    Buffer buffer;
    // A failed read is only logged; the load still runs, so the old list is replaced.
    if (!gMivoAppBase || !gMivoAppBase->ReadBufferFromFile(path, &buffer))
        meta::Log("Boards: cannot read \"" + path + "\"");
    return Load(buffer);
}

int BoardLayouts::Load(Buffer& buffer)
{
    // Destroys the old layouts, so pointers obtained from Get end here.
    Clear();
    meta::BoundedReader in(buffer);
    int32_t count = in.Count(kMinLayoutBytes);
    for (int32_t i = 0; i < count; ++i) {
        auto layout = std::make_unique<BoardLayout>();
        ReadLayout(in, *layout);
        mLayouts.push_back(std::move(layout));
    }
    return Count();
}

const BoardLayout* BoardLayouts::Get(int index) const
{
    if (mLayouts.empty())
        return nullptr;
    int n = Count();
    // The remainder of a negative index is negative, hence the second step: with 5 layouts, -1
    // gives -1, then 4.
    return mLayouts[size_t((index % n + n) % n)].get();
}

} // namespace Mivo
