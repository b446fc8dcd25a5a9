// The chip field's searches that run on every settle: the move search over boards dealt on
// the stand-in layouts (without the list shuffle, so the boards stay the same), and the
// whole deal of a board with its retries. Both run on the main thread inside a 60 Hz frame
// (16.7 ms); each case reports boards per second as items.

#include "framework/common/Buffer.h"
#include "game/board/ChipField.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/ItemCatalog.h"
#include "game/shell/IniFile.h"
#include "platform/CRandom.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Mivo {
namespace {

const std::vector<int32_t> kItems = {0, 1, 2, 3, 4};

// Items 0..4 in the catalogue and the stand-in layouts, loaded once.
const BoardLayouts& Layouts()
{
    static BoardLayouts layouts;
    static const bool loaded = [] {
        std::string text;
        for (int32_t id : kItems)
            text += "[Item" + std::to_string(id) + "]\r\nID=" + std::to_string(id) + "\r\n";
        IniFile ini;
        ini.Parse(text.data(), text.size());
        ItemCatalog::Instance().Load(ini);
        std::ifstream file(std::string(MIVO_CONTENT_DIR) + "/data/boards.dat", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        Buffer buffer;
        buffer.SetData(bytes.data(), int(bytes.size()));
        return layouts.Load(buffer) > 0;
    }();
    (void)loaded;
    return layouts;
}


void BM_FindPossibleMoves(benchmark::State& state)
{
    const BoardLayouts& layouts = Layouts();
    std::vector<ChipField> fields(size_t(layouts.Count()));
    for (int i = 0; i < layouts.Count(); ++i) {
        platform::CSrand(unsigned(i + 1));
        fields[size_t(i)].SetItemList(kItems);
        fields[size_t(i)].Setup(layouts.Get(i), false);
    }
    for (auto _ : state) {
        for (ChipField& field : fields)
            field.FindPossibleMoves(false);
        benchmark::DoNotOptimize(fields.front().PossibleMoves.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(fields.size()));
}
BENCHMARK(BM_FindPossibleMoves);

void BM_Setup(benchmark::State& state)
{
    const BoardLayouts& layouts = Layouts();
    ChipField field;
    field.SetItemList(kItems);
    unsigned seed = 1;
    for (auto _ : state) {
        platform::CSrand(seed);
        field.Setup(layouts.Get(int(seed % unsigned(layouts.Count()))), seed % 2 == 0);
        ++seed;
        benchmark::DoNotOptimize(field.PossibleMoves.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Setup);

} // namespace
} // namespace Mivo

BENCHMARK_MAIN();
