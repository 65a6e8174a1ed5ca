#pragma once
// Scripts played headless: a battle fixture that enters the map layer in script mode with a
// script of the test's own, bytes of hand-made script files, and a probe command that records
// when it ran and can keep its resume callback.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BattleSceneSupport.h"
#include "Script/ScriptCmd.h"

class MapLayerHelper;
class ScriptManager;

namespace kv::test {

// What probe commands saw: the frame each ran on, in order, and the callbacks they kept.
struct ScriptProbe {
  std::vector<uint64_t> frames;
  std::vector<ScriptResume> kept;
};

// Records the frame it runs on; a waiting probe keeps its callback in the probe's list.
class ProbeCmd : public ScriptCmd {
 public:
  ProbeCmd(ScriptProbe& probe, bool waits) : m_probe(probe), m_waits(waits) {}
  bool Excute() override;

 private:
  ScriptProbe& m_probe;
  bool m_waits;
};

class ScriptTest : public BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The layer of `stage` entered in script mode playing "t.bin" compiled from the text form.
  MapLayerHelper* play(const std::string& source, int stage = -1);
  // The same with a script already among the resources (or missing).
  MapLayerHelper* playNamed(const std::string& name, int stage = -1);
  // A battle of stage −1 outside script mode with a fresh manager as its child: commands pushed
  // on it run on that layer.
  ScriptManager* bareManager();
  static uint64_t frame();
  // Every "script: ..." trace line since SetUp.
  std::vector<std::string> m_trace;
};

// A script file: marker, count and the raw body ints and bytes given, with a valid trailer.
std::string scriptBytes(const std::vector<uint8_t>& body);
std::vector<uint8_t> ints(std::initializer_list<int32_t> values);

}  // namespace kv::test
