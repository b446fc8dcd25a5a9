// What the board screen asks of its bonus panel. The panel and its eight bonuses are not on
// the board yet: every call here does what a board without bonuses does (nothing to charge,
// unlock, arm, run or draw), and the bonuses' stored blocks are kept as the profile gave
// them. The bonus panel fills these in.

#include "game/board/BoardScreen.h"

#include "framework/common/Buffer.h"

namespace Mivo {

namespace {

// A bonus block of a game that never offered it: locked, not offered, no charge, unused.
void AppendUnusedBonusBlock(std::vector<uint8_t>& blocks)
{
    const uint8_t block[kBonusBlockBytes] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    blocks.insert(blocks.end(), block, block + kBonusBlockBytes);
}

} // namespace

void BoardScreen::ChargeBonuses(int category, float amount)
{
    (void)category;
    (void)amount;
}

void BoardScreen::ChooseBonuses() {}
void BoardScreen::StartChargingBonuses() {}
void BoardScreen::UnlockBonusesUpTo(int stageIndex) { (void)stageIndex; }
void BoardScreen::PresentStageBonus() {}
void BoardScreen::CancelArmedBonuses() {}
bool BoardScreen::AnyBonusRunning() const { return false; }
void BoardScreen::UpdateBonuses() {}
void BoardScreen::UpdateSmoothBonuses(float frameTime) { (void)frameTime; }
void BoardScreen::DrawBonuses(Graphics& g) { (void)g; }

void BoardScreen::BonusMouseMove(int x, int y)
{
    (void)x;
    (void)y;
}

void BoardScreen::BonusMouseDown(int x, int y)
{
    (void)x;
    (void)y;
}

void BoardScreen::BonusMouseUp(int x, int y)
{
    (void)x;
    (void)y;
}

void BoardScreen::OnBonusCancelled(int index)
{
    (void)index;
    mField.InputEnabled = true;
}

void BoardScreen::SaveField(Buffer& buffer) { mField.Save(buffer); }

bool BoardScreen::LoadField(Buffer& buffer) { return mField.Load(buffer); }

void BoardScreen::SaveBonuses(Buffer& buffer)
{
    if (mBonusBlocks.empty())
        ResetBonusesForNewGame();
    buffer.WriteBytes(mBonusBlocks.data(), int(mBonusBlocks.size()));
}

void BoardScreen::LoadBonuses(Buffer& buffer)
{
    mBonusBlocks.resize(size_t(kBonusCount * kBonusBlockBytes));
    for (uint8_t& byte : mBonusBlocks)
        byte = buffer.ReadByte();
}

void BoardScreen::ResetBonusesForNewGame()
{
    mBonusBlocks.clear();
    for (int i = 0; i < kBonusCount; ++i)
        AppendUnusedBonusBlock(mBonusBlocks);
}

} // namespace Mivo
