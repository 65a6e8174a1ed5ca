#pragma once
// What the map layer's suites share: the fixture maps beside them (maps/) put in place of a
// stage's map, map properties edited in the map text, and the battle's trace lines.

#include <string>
#include <vector>

#include "BattleSceneSupport.h"

class MapLayerHelper;
namespace kv {
class Scene;
}

namespace kv::test {

// The text of Tests/Battle/maps/<file>.
std::string fixtureMap(const std::string& file);
// The map text with the map property `name` set to `value` (added when the map lacks it).
std::string withMapProperty(std::string tmx, const std::string& name, const std::string& value);

class BattleMapTest : public BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The map text as the stage's map (stage 1's "map/map1.tmx", the tutorials' "map/mapTuto.tmx"),
  // then the battle entered as enterBattle does.
  MapLayerHelper* enterWithMap(const std::string& tmx, int stage = 1, bool freeMode = false);

  // A new empty scene run in place of the running one (if any) and entered.
  kv::Scene* freshScene();

  // BattleTrace lines since the test began.
  std::vector<std::string> m_trace;
};

}  // namespace kv::test
