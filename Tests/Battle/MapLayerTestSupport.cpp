/*
 * Puts map text into a battle under test and collects the battle's trace lines. A test loads a
 * fixture, may edit its properties, then passes the text to enterWithMap, which registers it under
 * the stage's map name before entering the battle.
 */
#include "MapLayerTestSupport.h"

#include "Battle/BattleTrace.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/StageData.h"
#include "FileContents.h"
#include "Platform/MessageBox.h"

namespace kv::test {

std::string fixtureMap(const std::string& file) {
  const std::string text = readFile(std::string(KV_BATTLE_FIXTURES) + "/maps/" + file);
  EXPECT_FALSE(text.empty()) << file;
  return text;
}

std::string withMapProperty(std::string tmx, const std::string& name, const std::string& value) {
  const std::string line = "<property name=\"" + name + "\" value=\"" + value + "\"/>";
  const std::string key = "<property name=\"" + name + "\"";
  const size_t properties = tmx.find(" <properties>");
  // Tilesets and layers can hold properties too, so only matches before the first "<tileset" count
  // as the map's own.
  const size_t layers = tmx.find("<tileset");
  const size_t old = tmx.find(key);
  if (old != std::string::npos && old < layers) {
    tmx.replace(old, tmx.find("/>", old) + 2 - old, line);
  } else if (properties != std::string::npos && properties < layers) {
    // " <properties>" is 13 characters with its leading space, so the new line lands just inside
    // the tag.
    tmx.insert(properties + 13, "\n  " + line);
  } else {
    tmx.insert(layers, "<properties>" + line + "</properties>\n ");
  }
  return tmx;
}

void BattleMapTest::SetUp() {
  BattleTest::SetUp();
  SetBattleTraceHook([this](const std::string& line) { m_trace.push_back(line); });
  kv::clearRecordedMessageBoxes();
}

void BattleMapTest::TearDown() {
  BattleTest::TearDown();
  // The hook captures this, so it must be cleared before the fixture is destroyed.
  SetBattleTraceHook(nullptr);
  kv::clearRecordedMessageBoxes();
}

kv::Scene* BattleMapTest::freshScene() {
  kv::Scene* scene = kv::Scene::create();
  kv::Director::getInstance()->replaceScene(scene);
  step();
  return scene;
}

MapLayerHelper* BattleMapTest::enterWithMap(const std::string& tmx, int stage, bool freeMode) {
  const std::string name =
      stage < 0 ? "map/mapTuto.tmx" : "map/" + StageData::GetInstance()->GetMapName(stage);
  addResource(name, tmx);
  return enterBattle(stage, 1, freeMode);
}

}  // namespace kv::test
