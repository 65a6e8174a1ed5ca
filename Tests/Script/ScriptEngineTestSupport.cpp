/*
 * Plays test scripts inside a real map layer. play stores the source as t.bin and hands over to
 * playNamed, which switches the layer to script mode through m_beforeEnter while enterBattle runs.
 * The trace hook installed in SetUp gathers lines in m_trace until TearDown.
 */
#include "ScriptEngineTestSupport.h"

#include <gtest/gtest.h>

#include "Battle/BattleTrace.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/DataFile.h"
#include "Platform/MessageBox.h"
#include "Script/ScriptManager.h"

namespace kv::test {

bool ProbeCmd::Excute() {
  m_probe.frames.push_back(kv::Director::getInstance()->getTotalFrames());
  if (m_waits) m_probe.kept.push_back(m_callback);
  return m_waits;
}

void ScriptTest::SetUp() {
  BattleTest::SetUp();
  kv::clearRecordedMessageBoxes();
  SetBattleTraceHook([this](const std::string& line) { m_trace.push_back(line); });
}

void ScriptTest::TearDown() {
  // The hook captures this, so it must be gone before the fixture is.
  SetBattleTraceHook(nullptr);
  BattleTest::TearDown();
}

MapLayerHelper* ScriptTest::play(const std::string& source, int stage) {
  addScript("t.bin", source);
  return playNamed("t.bin", stage);
}

MapLayerHelper* ScriptTest::playNamed(const std::string& name, int stage) {
  m_beforeEnter = [name](MapLayerHelper& layer) { layer.SetScriptMode(true, name); };
  MapLayerHelper* layer = enterBattle(stage);
  // Cleared so that a later plain enterBattle does not enter script mode as well.
  m_beforeEnter = nullptr;
  return layer;
}

ScriptManager* ScriptTest::bareManager() {
  MapLayerHelper* layer = enterBattle(-1);
  if (!layer) return nullptr;
  ScriptManager* manager = ScriptManager::create();
  MapLayerHelperTestAccess::SetScriptManager(*layer, manager);
  return manager;
}

uint64_t ScriptTest::frame() { return kv::Director::getInstance()->getTotalFrames(); }

// Writes each value low byte first: 258 becomes 2, 1, 0, 0. The unsigned cast keeps the shift well
// defined for negatives, so -1 gives four 0xff bytes.
std::vector<uint8_t> ints(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> bytes;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  return bytes;
}

std::string scriptBytes(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> bytes = body;
  appendTrailer(bytes, DigestKind::Plain);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kv::test
