// UpgradeCaps.hpp — the ceilings of the capped player stats, shared by the upgrades that raise
// them and by the offer that stops proposing an upgrade once its stat is at the ceiling.
#pragma once

namespace quillfern {

constexpr float attackRangeCap = 6.0f;
constexpr float accuracyCap = 1.0f;
constexpr int pierceCap = 8;
constexpr float critChanceCap = 0.75f;
constexpr float regenerationCap = 1.5f;

} // namespace quillfern
