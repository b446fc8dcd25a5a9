// The ten reward counters of the application, built from the section "Rewards" of the
// settings file once loading has finished. A counter's index is the reward's number in the
// player's progress and on the reward screen.
#include "game/shell/GameApp.h"

#include "game/shell/IniFile.h"
#include "game/shell/RewardCounter.h"

namespace Mivo {

static_assert(kRewardCounterSpecs.size() == GameApp::kRewardCount);

void GameApp::SetupRewards()
{
    for (int i = 0; i < kRewardCount; ++i) {
        const RewardCounterSpec& spec = kRewardCounterSpecs[size_t(i)];
        if (spec.lowerIsBetter)
            mRewardCounters[i] = std::make_unique<RewardCounterMin>(spec.name);
        else
            mRewardCounters[i] = std::make_unique<RewardCounterMax>(spec.name);
        ReadRewardThresholds(i, spec.key, std::string(spec.key) + "Activate");
    }
}

void GameApp::ReadRewardThresholds(int index, const std::string& key, const std::string& activateKey)
{
    RewardCounter* counter = GetRewardCounter(index);
    if (!counter)
        return;
    const IniSection& rewards = GetSettingsFile().GetSection("Rewards");
    std::string thresholds;
    std::string activate;
    rewards.GetString(key, "", thresholds);
    rewards.GetString(activateKey, "", activate);
    counter->ReadThresholds(thresholds, activate);
}

RewardCounter* GameApp::GetRewardCounter(int index)
{
    return index >= 0 && index < kRewardCount ? mRewardCounters[size_t(index)].get() : nullptr;
}

} // namespace Mivo
