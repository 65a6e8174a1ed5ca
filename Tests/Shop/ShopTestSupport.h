#pragma once
// The shops over a plain scene, on a catalogue made for them: ship rules along every lock path,
// ship types whose slot lists show every arrangement, weapons of kinds 1-4 at levels 1-5. Touches
// go in through the engine's dispatcher; sounds, the save file and the texts are the battle
// dialogs' fixture's.
//
// Ships of the catalogue, by their rule (file order):
//   119 locked, listed only in shops 1 and 3     100 base, owned (a default ship)
//   101 tanker, owned (default)                  102 frigate, owned (default), free type
//   103 destroyer, unconditional, priced 800     111 free type, unconditional
//   112 priced, unconditional                    113 conditional, no requirements (a win unlocks)
//   114 kind 0, empty list                       115 kind 0, needs 100 and 101
//   116 kind 0, needs 100 and 112                117 kind 1, needs stages 1 and 2 in free mode
//   118 another kind                             999 unconditional, not in the catalogue
//   110 is in the catalogue without a rule; 120 is a second base for sale.

#include <string>

#include "BattleDialogsTestSupport.h"
#include "Input/Touch.h"

class ShipIconCell;
class UIShipShop;
class UIWeaponShop;
namespace kv {
class Node;
class TableView;
struct Rect;
}  // namespace kv

namespace kv::test {

extern const char* const kShopCatalogue;

class ShopTest : public BattleDialogsTest {
 protected:
  void SetUp() override;

  // A shop added to the running scene (a plain one when none runs) at z 10, its slide done.
  UIShipShop* openShipyard(int shopId, int z = 10);
  UIWeaponShop* openArmory(int shopId, int z = 10);

  // A touch event queued for the next frame, then that frame stepped.
  static void touch(kv::TouchPhase phase, int id, const kv::Vec2& at);
  static kv::Vec2 centreOf(const kv::Rect& box);
  // The cell of a table showing index i (nullptr when not shown).
  static ShipIconCell* shipCell(kv::TableView* table, unsigned i);
  // The index of a ship in a list, -1 when absent.
  static int indexOf(const std::vector<int>& list, int value);
};

}  // namespace kv::test
