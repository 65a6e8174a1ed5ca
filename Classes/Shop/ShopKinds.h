#pragma once
// What the shipyard and the armory share: the lock statuses, the weapon slot kinds and their
// colours, the sheets both load, the sounds and texts both use, and the level a save's upgrade
// record gives (the file can hold any number).

#include <functional>

#include "Base/Color.h"

struct UnitSaveData;
namespace kv {
class Node;
}

enum ShopLockStatus { kShopLocked = 0, kShopForSale = 1, kShopOwned = 2 };

// The slot kinds of a ship type's weapon slot list, also a weapon family's kind.
enum WeaponSlotKind {
  kSlotBattery = 0,
  kSlotMissile = 1,
  kSlotJet = 2,
  kSlotHover = 3,
  kSlotBase = 4
};
inline constexpr int kSlotKindCount = 5;

// The tint of a kind badge; any value outside 0-4 is grey.
kv::Color3B KindColour(int kind);

inline constexpr int kShopMaxLevel = 5;
// A save's upgrade level as the screens use it: below 0 counts as 0, above 5 as 5.
int ShopLevel(int savedLevel);
// The unit record's level of a property (HP, freeze, speed, load, build money; ShipProperty), as
// ShopLevel gives it; 0 without a record or for another property.
int ShopPropertyLevel(const UnitSaveData* unit, int property);
// The record's field of that property, nullptr for another property.
int* ShopPropertyLevelField(UnitSaveData* unit, int property);

inline constexpr const char* kShopSheet = "menu/shopUI";
inline constexpr const char* kShipIconSheet = "ship_icon";
// Loads / unloads both sheets (".plist" with its ".png").
void LoadShopSheets();
void UnloadShopSheets();

inline constexpr int kShopBuySound = 26;
inline constexpr int kShopDropSound = 22;
inline constexpr int kNoticeTitleText = 2069;
inline constexpr int kNotEnoughExpText = 2113;
// The experience display shows at most this.
inline constexpr int kShopExpShown = 999999;
int ShopExpShown(int exp);

// Opens the help screen of a kind (0 the armory's pages, 1 the shipyard's) and returns it; the
// menus set it, since the help screen is theirs. Unset, the shops' help buttons only click.
inline std::function<kv::Node*(int kind)> g_openShopHelp;
inline constexpr int kArmoryHelpKind = 0;
inline constexpr int kShipyardHelpKind = 1;
