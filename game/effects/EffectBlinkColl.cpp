#include "game/effects/EffectBlinkColl.h"

#include "game/effects/EffectField.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/NamedPicture.h"

#include <algorithm>
#include <array>

namespace Mivo {

namespace {

using CellGrid = std::array<std::array<bool, kFieldColumns>, kFieldRows>;

// The anti-diagonal groups (row + column = s) of the recorded cells, as (column, row) pairs:
// first s = 0 up to the largest recorded column over rows 0 .. min(s, 9), then the cells
// still unassigned, by ascending s. The second pass starts right after the first, so a narrow
// field (largest column below 8) loses no cell between the two.
std::vector<std::vector<std::pair<int, int>>> DiagonalGroups(CellGrid recorded, int largestColumn)
{
    std::vector<std::vector<std::pair<int, int>>> groups;
    auto take = [&](int s) {
        std::vector<std::pair<int, int>> group;
        for (int row = 0; row <= std::min(s, kFieldRows - 1); ++row) {
            const int column = s - row;
            if (column < kFieldColumns && recorded[size_t(row)][size_t(column)]) {
                recorded[size_t(row)][size_t(column)] = false;
                group.emplace_back(column, row);
            }
        }
        if (!group.empty())
            groups.push_back(std::move(group));
    };
    for (int s = 0; s <= largestColumn; ++s)
        take(s);
    for (int s = largestColumn + 1; s <= kFieldColumns + kFieldRows - 2; ++s)
        take(s);
    return groups;
}

} // namespace

EffectBlinkColl::EffectBlinkColl(const EffectField& field)
{
    AnimSprite templateSprite;
    templateSprite.LoadFromFile("data/BlinkColl.anim");
    if (ImageSheet* sheet = templateSprite.GetSheet())
        sheet->mImage = FindResourcePicture("IMAGE_CELLBLINK");

    CellGrid recorded{};
    int largestColumn = -1;
    const Rect area = field.GetActiveArea();
    for (int row = std::max(area.mY, 0); row < std::min(area.mY + area.mHeight, kFieldRows); ++row) {
        for (int column = std::max(area.mX, 0); column < std::min(area.mX + area.mWidth, kFieldColumns); ++column) {
            if (field.GetItemId(column, row) >= 0) {
                recorded[size_t(row)][size_t(column)] = true;
                largestColumn = std::max(largestColumn, column);
            }
        }
    }
    for (const auto& cells : DiagonalGroups(recorded, largestColumn)) {
        Group group;
        for (const auto& [column, row] : cells) {
            auto sprite = std::make_unique<AnimSprite>();
            sprite->CopyFrom(templateSprite);
            sprite->SetPos(field.GetCellPixelX(column, row), field.GetCellPixelY(column, row));
            group.push_back(std::move(sprite));
        }
        mGroups.push_back(std::move(group));
    }
    mDone = mGroups.empty();
    if (!mDone)
        RestartGroup(mGroups[0], false);
}

void EffectBlinkColl::RestartGroup(Group& group, bool onlyIdle)
{
    for (auto& sprite : group) {
        if (!onlyIdle || !sprite->IsPlaying())
            sprite->Restart();
    }
}

bool EffectBlinkColl::GroupDone(const Group& group)
{
    return std::all_of(group.begin(), group.end(), [](const auto& sprite) { return sprite->IsDone(); });
}

bool EffectBlinkColl::Update()
{
    if (mDone)
        return true;
    Group& current = mGroups[mCurrent];
    for (auto& sprite : current)
        sprite->Update();
    const bool allDone = GroupDone(current);
    const bool atFive =
        std::all_of(current.begin(), current.end(), [](const auto& sprite) { return sprite->mFrameIndex == 5; });
    const size_t last = mGroups.size() - 1;
    // With an even count the wave stops on the next-to-last group: it ends once the last
    // group, started at frame 5, is done as well.
    const bool lastPairDone = mCurrent + 1 == last && mNext == last && GroupDone(mGroups[last]);
    mDone = allDone && (mCurrent == last || lastPairDone);
    if (!mDone && allDone && mCurrent + 2 <= last) {
        mCurrent += 2;
        RestartGroup(mGroups[mCurrent], false);
    }
    if (!mDone && atFive) {
        mNext = mCurrent + 1;
        if (mNext < mGroups.size())
            RestartGroup(mGroups[mNext], true);
    }
    if (HasNext()) {
        for (auto& sprite : mGroups[mNext])
            sprite->Update();
    }
    return mDone;
}

void EffectBlinkColl::Draw(Graphics& g)
{
    if (mDone)
        return;
    for (auto& sprite : mGroups[mCurrent])
        sprite->Draw(g);
    if (HasNext()) {
        for (auto& sprite : mGroups[mNext])
            sprite->Draw(g);
    }
}

} // namespace Mivo
