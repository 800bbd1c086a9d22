// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::applyUpgrade(UpgradeChoice) {}
std::string_view QuillfernGame::upgradeName(Upgrade) const { return {}; }
std::string_view QuillfernGame::upgradeEffect(Upgrade) const { return {}; }
std::string_view QuillfernGame::upgradeLimit(Upgrade) const { return {}; }
std::string_view QuillfernGame::rarityName(UpgradeRarity) const { return {}; }
const kelvo::Texture2D& QuillfernGame::upgradeIcon(Upgrade) const { return damageIcon; }
float QuillfernGame::rarityMultiplier(UpgradeRarity) { return 0; }
kelvo::Color QuillfernGame::rarityColor(UpgradeRarity) { return {}; }
kelvo::Color QuillfernGame::upgradeColor(Upgrade) { return {}; }
