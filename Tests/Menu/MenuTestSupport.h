#pragma once
// What the menu screens' suites share: the sample content (BattleTest) with the settings store of
// the test's folder at the launch volumes, a scene run in place of the running one, touches
// through the engine's dispatcher, the sound effects played and the trace lines.
//
//   class OptionsTest : public kv::test::MenuTest {};
//   TEST_F(OptionsTest, ContinueLeaves) {
//     kv::Scene* scene = enter(GameOptionLayer::scene());
//     tap(buttonOf(options, GameOptionLayer::kContinueTag));
//   }

#include <string>
#include <vector>

#include "BattleSceneSupport.h"
#include "Core/Node.h"

class UIBaseDialog;
namespace kv {
class ControlButton;
class Scene;
struct Vec2;
}  // namespace kv

namespace kv::test {

class MenuTest : public BattleTest {
 protected:
  MenuTest() = default;
  MenuTest(int viewWidth, int viewHeight) : BattleTest(viewWidth, viewHeight) {}
  void SetUp() override;
  void TearDown() override;

  // Runs the scene in place of the running one and steps one frame (it has entered).
  kv::Scene* enter(kv::Scene* scene);

  // The first node of type T below `root` (depth first), or nullptr.
  template <typename T>
  static T* find(kv::Node* root);

  static kv::ControlButton* buttonOf(const UIBaseDialog* dialog, int tag);
  static kv::Vec2 centreOf(const kv::Node* node);
  // Began and ended on a point or a node's centre, each in a frame of its own.
  void tapAt(const kv::Vec2& at);
  void tap(const kv::Node* node);
  // A finger down at `from`, moved through `moves` (a frame each) and lifted where it last was.
  void drag(const kv::Vec2& from, const std::vector<kv::Vec2>& moves);

  static int effectPlays(int sound);
  static void clearAudio();
  // Whether "savedata.bin" exists in the test's folder.
  bool saveExists() const;

  std::vector<std::string> m_trace;  // BattleTrace lines since the test began
};

template <typename T>
T* MenuTest::find(kv::Node* root) {
  if (!root) return nullptr;
  if (T* found = dynamic_cast<T*>(root)) return found;
  for (kv::Node* child : root->getChildren())
    if (T* found = find<T>(child)) return found;
  return nullptr;
}

}  // namespace kv::test
