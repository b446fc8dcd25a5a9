// Reads the input as the chip field's block of a player file. A block is either refused whole
// (the field unchanged, one block read, or all there is of a short one) or loaded; a loaded board must save back to
// the same block with the recomputed bounds, and must survive being played: falls, refills,
// a reshuffle, secrets, bonus picks and a drop-out, without reading outside its grid or
// hanging.

#include "framework/app/crash/CrashReporter.h"
#include "framework/common/Buffer.h"
#include "game/board/ChipField.h"
#include "game/meta/ItemCatalog.h"
#include "game/shell/IniFile.h"
#include "platform/CRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Items 0..9; ids outside them must be refused.
void InstallItems()
{
    std::string text;
    for (int id = 0; id < 10; ++id)
        text += "[Item" + std::to_string(id) + "]\r\nID=" + std::to_string(id) + "\r\n";
    Mivo::IniFile ini;
    ini.Parse(text.data(), text.size());
    Mivo::ItemCatalog::Instance().Load(ini);
}

std::vector<uint8_t> Saved(const Mivo::ChipField& field)
{
    Mivo::Buffer buffer;
    field.Save(buffer);
    return std::vector<uint8_t>(buffer.GetBytes(), buffer.GetBytes() + buffer.GetByteLength());
}

// Plays the loaded board for a while as the board screen would.
void Play(Mivo::ChipField& field)
{
    field.SetItemList({0, 1, 2, 3, 4});
    for (int round = 0; round < 3; ++round) {
        if (const Mivo::PossibleMove* hint = field.NextHint()) {
            field.MouseDown(hint->X1, hint->Y1);
            field.MouseDown(hint->X2, hint->Y2);
        }
        for (int tick = 0; tick < 400; ++tick) {
            field.Update();
            field.UpdateSmooth(1.0f);
            if (tick == 40)
                field.Collapse();
        }
        field.Fill(true);
        field.CheckCascade();
        field.State = Mivo::FieldState::Idle;
    }
    field.HideSecretItems(2);
    std::vector<Mivo::Point> cells;
    field.PickTargetCells(cells, 10);
    field.MakeGroupFromCells(cells);
    field.MarkMatched();
    field.Collapse();
    field.DropOut();
    for (int tick = 0; tick < 400; ++tick)
        field.Update(), field.UpdateSmooth(1.0f);
}

} // namespace

// The item catalogue brings the application object and with it the crash catcher, which
// would take the fuzzer's own aborts and write a report; the fuzzer reports them itself.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Mivo::RestoreCrashFilter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (InstallItems(), true);
    (void)installed;
    platform::CSrand(unsigned(size));

    Mivo::ChipField field;
    field.SetOrigin(100, 40);
    const std::vector<uint8_t> before = Saved(field);
    Mivo::Buffer buffer;
    buffer.SetData(data, int(size));
    const bool loaded = field.Load(buffer);
    // A short buffer reads as zeros past its end without moving on.
    const size_t blockBytes = std::min(size, size_t(Mivo::ChipField::kSavedBytes));
    if (size_t(buffer.GetReadBitPos()) != blockBytes * 8)
        std::abort();
    if (!loaded) {
        if (Saved(field) != before)
            std::abort();
        return 0;
    }
    // Everything but the stored bounds comes back as it was read.
    std::vector<uint8_t> block(size_t(Mivo::ChipField::kSavedBytes), 0);
    std::memcpy(block.data(), data, std::min(size, block.size()));
    const std::vector<uint8_t> saved = Saved(field);
    for (size_t i = 10; i < block.size(); ++i) {
        const bool flag = (i - 10) % 7 == 0; // the active flag is stored as 1 or 0
        if (flag ? (saved[i] != 0) != (block[i] != 0) : saved[i] != block[i])
            std::abort();
    }
    Play(field);
    return 0;
}
