#pragma once
// The named flight paths of "data/Trajectories.dat": each rank star flies from the screen
// centre to its star on the map ("Rank_<restaurant>_<rank>", stars "Star1" .. "Star15" of
// "ui/Map.txt" in that order), each reward to its place on the reward screen ("Reward<n>",
// the points "Reward0" .. "Reward9" of "ui/reward.txt"). Paths are arcs measured by the
// game's own rule, so the stored segment lengths are those the game would compute.

#include <string>

namespace Mivo::ContentGen {

// The file's bytes for the layouts under `folder`; empty, with a message, when a point is
// missing.
std::string TrajectoryFileBytes(const std::string& folder);

} // namespace Mivo::ContentGen
