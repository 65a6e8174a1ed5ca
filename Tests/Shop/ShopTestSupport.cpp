/*
 * Puts a shop screen on a running scene with a small catalogue of its own and drives it with
 * queued touches. Set-up loads the catalogue over the base fixture and rebuilds the game data from
 * it, so that has to happen before a shop is opened. The two open functions share one pattern:
 * take the running scene or start one, add the shop, and run frames until it has slid in. Tests
 * then find cells by list index, turn their boxes into points and send touches there, one frame
 * for each event.
 */
#include "ShopTestSupport.h"

#include <algorithm>

#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Input/TouchDispatcher.h"
#include "Shop/ShipIconCell.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"
#include "UI/TableView.h"

namespace kv::test {

// The tables refer to each other by id. Ship 102 has type 3, whose HP list names property entries
// 1 to 5, so its first HP upgrade costs 100; its price, slot list and texts come from the type
// too. Shop rules refer to ships or weapon families, and an empty shop list ties the rule to no
// particular shop. The order of the rules is the order of the lists on screen. Tests count on
// these ids, prices and positions, so a rule added in the middle can shift the expected lists.
const char* const kShopCatalogue = R"({
  "version": 2,
  "weapon_families": [
    {"id": 1, "kind": 0, "level": 1, "load": 10, "name": "gun", "name_text": 1101, "desc_text": 1111, "icon": "icon_gun1", "price": 0, "art": 0},
    {"id": 10, "kind": 1, "level": 1, "load": 30, "name": "m1", "name_text": 1103, "desc_text": 1113, "icon": "icon_missile1", "price": 100, "art": 0},
    {"id": 11, "kind": 1, "level": 2, "load": 40, "name": "m2", "name_text": 1104, "desc_text": 1114, "icon": "icon_missile2", "price": 200, "art": 1},
    {"id": 12, "kind": 2, "level": 3, "load": 20, "name": "jet", "name_text": 1105, "desc_text": 1115, "icon": "icon_plane1", "price": 0, "art": -1},
    {"id": 13, "kind": 3, "level": 4, "load": 10, "name": "hover", "name_text": 1103, "desc_text": 1113, "icon": "icon_missile1", "price": 300, "art": 0},
    {"id": 14, "kind": 4, "level": 5, "load": 10, "name": "base", "name_text": 1102, "desc_text": 1112, "icon": "icon_gun2", "price": 400, "art": 1},
    {"id": 15, "kind": 1, "level": 1, "load": -5, "name": "light", "name_text": 1103, "desc_text": 1113, "icon": "icon_missile1", "price": 5000, "art": 0}
  ],
  "weapons": [
    {"id": 1, "kind": 21, "family": 1, "damage": 12, "range": 220, "splash": 0, "speed": 0, "reload": 45, "magazine": 1, "multi_hit": 0},
    {"id": 10, "kind": 0, "family": 10, "damage": -1, "range": 480, "splash": 40, "speed": 260, "reload": 90, "magazine": 2, "multi_hit": -1},
    {"id": 11, "kind": 1, "family": 11, "damage": 120, "range": 520, "splash": 24, "speed": 300, "reload": 420, "magazine": 1, "multi_hit": 0},
    {"id": 12, "kind": 2, "family": 12, "damage": 20, "range": 600, "splash": 0, "speed": 180, "reload": 900, "magazine": 3, "multi_hit": 3},
    {"id": 13, "kind": 2, "family": 13, "damage": 20, "range": 600, "splash": 0, "speed": 180, "reload": 900, "magazine": 3, "multi_hit": 0},
    {"id": 14, "kind": 2, "family": 14, "damage": 20, "range": 600, "splash": 0, "speed": 180, "reload": 900, "magazine": 3, "multi_hit": 0},
    {"id": 15, "kind": 0, "family": 15, "damage": 20, "range": 600, "splash": 0, "speed": 180, "reload": 60, "magazine": 3, "multi_hit": 1}
  ],
  "properties": {
    "hp": [
      {"id": 1, "value": 360, "cost": 100, "title_text": 1201, "desc_text": 1211},
      {"id": 2, "value": 420, "cost": 200, "title_text": 1202, "desc_text": 1211},
      {"id": 3, "value": 500, "cost": 400, "title_text": 1203, "desc_text": 1211},
      {"id": 4, "value": 700, "cost": 250, "title_text": 1201, "desc_text": 1211},
      {"id": 5, "value": 820, "cost": 500, "title_text": 1202, "desc_text": 1211}
    ],
    "speed": [{"id": 11, "value": 70, "cost": 150, "title_text": 1221, "desc_text": 1221}],
    "build_money": [{"id": 21, "value": 90, "cost": 150, "title_text": 1223, "desc_text": 1223}],
    "freeze": [{"id": 31, "value": 100, "cost": 120, "title_text": 1222, "desc_text": 1222}],
    "load": [
      {"id": 41, "value": 100, "cost": 200, "title_text": 1224, "desc_text": 1224},
      {"id": 42, "value": 120, "cost": 400, "title_text": 1224, "desc_text": 1224}
    ]
  },
  "ship_types": [
    {"id": 1, "image": "ship_base", "icon": "icon_base", "name_text": 1001, "desc_text": 1011, "shop_image": "shop_base", "price": 0, "role": 1,
     "weapon_slots": [0, 0], "ace_points": 0, "ace_thresholds": [], "kill_score": 0},
    {"id": 2, "image": "ship_tanker", "icon": "icon_tanker", "name_text": 1002, "desc_text": 1012, "shop_image": "shop_tanker", "price": 0, "role": 2,
     "weapon_slots": [], "ace_points": 1, "ace_thresholds": [], "kill_score": 5},
    {"id": 3, "image": "ship_destroyer", "icon": "icon_frigate", "name_text": 1003, "desc_text": 1013, "shop_image": "shop_frigate", "price": 0, "role": 0,
     "weapon_slots": [0, 0, 1, 4, 7], "levels": {"hp": [1, 2, 3, 4, 5], "speed": [11], "build_money": [21], "freeze": [31], "load": [41, 42]},
     "ace_points": 2, "ace_thresholds": [10, 25, 50], "kill_score": 8},
    {"id": 4, "image": "ship_destroyer", "icon": "icon_destroyer", "name_text": 1004, "desc_text": 1014, "shop_image": "shop_destroyer", "price": 800, "role": 0,
     "weapon_slots": [0, 1, 1, 3], "levels": {"hp": [1, 2, 3, 4, 5], "speed": [11], "build_money": [21], "freeze": [31], "load": [41, 42]},
     "ace_points": 3, "ace_thresholds": [15, 35, 70], "kill_score": 12},
    {"id": 5, "image": "ship_base", "icon": "icon_base", "name_text": 1006, "desc_text": 1016, "shop_image": "shop_base", "price": 300, "role": 1,
     "weapon_slots": [0, 0, 0, 0, 4], "ace_points": 0, "ace_thresholds": [], "kill_score": 0},
    {"id": 6, "image": "ship_destroyer", "icon": "icon_destroyer", "name_text": 1005, "desc_text": 1015, "shop_image": "shop_destroyer", "price": 300, "role": 0,
     "weapon_slots": [1, 2, 3, 4, 1, 2, 3], "ace_points": 3, "ace_thresholds": [], "kill_score": 12}
  ],
  "ships": [
    {"id": 100, "type": 1, "hp": 2000, "speed": 0, "build_money": 0, "freeze": 0, "load": 4, "weapons_a": [1, 1]},
    {"id": 101, "type": 2, "hp": 200, "speed": 50, "build_money": 150, "freeze": 300, "load": 25},
    {"id": 102, "type": 3, "hp": 300, "speed": 60, "build_money": 100, "freeze": 120, "load": 50, "weapons_a": [1], "weapons_b": [10]},
    {"id": 103, "type": 4, "hp": 500, "speed": 200, "build_money": 1500, "freeze": 1800, "load": 0, "weapons_a": [1], "weapons_b": [10, 11]},
    {"id": 110, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 111, "type": 3, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 112, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 113, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 114, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 115, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 116, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 117, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 118, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 119, "type": 4, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8},
    {"id": 120, "type": 5, "hp": 2500, "speed": 0, "build_money": 0, "freeze": 0, "load": 8},
    {"id": 121, "type": 6, "hp": 600, "speed": 45, "build_money": 250, "freeze": 240, "load": 8}
  ],
  "ship_shop": [
    {"shops": [1, 3], "id": 119, "rule": 0, "conditional": 1, "requirements": []},
    {"shops": [], "id": 100, "rule": 0, "conditional": 1, "requirements": []},
    {"shops": [], "id": 101, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 102, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 103, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 111, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 112, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 113, "rule": 0, "conditional": 1, "requirements": []},
    {"shops": [], "id": 114, "rule": 0, "conditional": 1, "requirements": []},
    {"shops": [], "id": 115, "rule": 0, "conditional": 1, "requirements": [100, 101]},
    {"shops": [], "id": 116, "rule": 0, "conditional": 1, "requirements": [100, 112]},
    {"shops": [], "id": 117, "rule": 1, "conditional": 1, "requirements": [1, 2]},
    {"shops": [], "id": 118, "rule": 2, "conditional": 1, "requirements": [100]},
    {"shops": [], "id": 999, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 120, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [], "id": 121, "rule": 0, "conditional": 0, "requirements": []}
  ],
  "weapon_shop": [
    {"shops": [0], "id": 1, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [0, 1], "id": 10, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [0], "id": 11, "rule": 0, "conditional": 1, "requirements": [10]},
    {"shops": [0], "id": 12, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [0], "id": 13, "rule": 1, "conditional": 1, "requirements": [1]},
    {"shops": [0], "id": 14, "rule": 0, "conditional": 0, "requirements": []},
    {"shops": [0], "id": 15, "rule": 0, "conditional": 0, "requirements": []}
  ],
  "stages": []
})";

// The order is fixed. The base fixture comes first because the rest builds on it, then the
// catalogue is replaced, and the game data is initialised last. With the last two swapped, the
// starting units would still belong to the catalogue loaded before. Tests rely on the result:
// ships 100, 101 and 102 owned.
void ShopTest::SetUp() {
  BattleDialogsTest::SetUp();
  loadCatalogue(kShopCatalogue);
  // The new-game units again, now of this catalogue.
  GameData::GetInstance()->Init();
}

// The returned pointer is a plain one, and the scene keeps the shop alive. A test that looks at
// the shop after it has left the scene must hold its own reference first. Whatever the shop should
// find in the save, such as the selected ships, is set by the tests before this call.
UIShipShop* ShopTest::openShipyard(int shopId, int z) {
  kv::Scene* scene = director()->getRunningScene();
  // A scene is started only when none runs. A test can therefore run one first and put its own
  // layers in it, and several shops opened in one test share a scene.
  if (!scene) scene = runScene();
  UIShipShop* shop = UIShipShop::create(shopId);
  scene->addChild(shop, z);
  // Thirty frames let the slide finish. Positions read earlier would be those of a moving screen,
  // and touches aimed at them could miss.
  step(30);
  return shop;
}

// Does for the weapon shop what openShipyard does for the ships: the same reuse of the scene, the
// same z order by default and the same wait, so both screens can be tested from an equal start.
UIWeaponShop* ShopTest::openArmory(int shopId, int z) {
  kv::Scene* scene = director()->getRunningScene();
  if (!scene) scene = runScene();
  UIWeaponShop* shop = UIWeaponShop::create(shopId);
  scene->addChild(shop, z);
  step(30);
  return shop;
}

// The id tells fingers apart, so a gesture must use one id from Began to Ended, and a second id
// makes a second finger. Since a frame runs for each call, a press, two moves and a release take
// four frames, and the test can check the shop after any of them.
void ShopTest::touch(kv::TouchPhase phase, int id, const kv::Vec2& at) {
  kv::Director::getInstance()->getTouchDispatcher()->queueTouchEvent(phase, id, at);
  // Queuing alone delivers nothing; the event reaches the handlers during this frame, so its
  // effects can be checked as soon as the call returns.
  step();
}

// Tests pass the result straight to touch, so the box must already be in the coordinates that
// touches use, as the cells' bound boxes are taken to be.
kv::Vec2 ShopTest::centreOf(const kv::Rect& box) { return kv::Vec2(box.getMidX(), box.getMidY()); }

ShipIconCell* ShopTest::shipCell(kv::TableView* table, unsigned i) {
  // The cast gives nullptr both for an index without a cell on show and for a cell of another
  // type. Callers test for it wherever an entry may be scrolled out of view.
  return dynamic_cast<ShipIconCell*>(table->cellAtIndex(i));
}

// Finds the first match, so a repeated value gives its lowest index. In {101, 102, 103, 111},
// value 103 gives 2.
int ShopTest::indexOf(const std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  // Absence is -1, which becomes the largest unsigned value when cast for shipCell. Callers that
  // may look for an unlisted ship check the sign first.
  return it == list.end() ? -1 : int(it - list.begin());
}

}  // namespace kv::test
