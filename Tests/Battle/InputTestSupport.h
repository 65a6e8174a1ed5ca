#pragma once
// Fingers on a headless battle for the input suites: the director's open-water test map (60 × 40
// tiles of 32 points, the base at (10, 20)) on a stage whose one wave waits for hours, so the
// battle stays in its waiting state; touches go in through the engine's touch dispatcher, with
// ids and screen (design) points, and take effect in the next frame stepped.
//
//   class TapTest : public kv::test::InputTest {};
//   TEST_F(TapTest, ...) {
//     MapLayerHelper* layer = enterInput();       // entered, the build bar at rest
//     tapMap(layer->TilePositionFromCood({30, 20}));
//   }

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/HostBridge.h"
#include "Base/Geometry.h"
#include "DirectorTestSupport.h"
#include "Input/Touch.h"

#include "Units/Battleship.h"

class GameScene;
class Vehicle;
struct _SHIP_DATA;

namespace kv::test {

// Records what the game asks of the phone's host (the tip dialog).
class RecordingHostBridge : public HostBridge {
 public:
  void ShowTipDialog(const std::string& title, const std::string& text) override {
    tips.push_back({title, text});
  }
  void SendMail(const std::string&, const std::string&, const std::string&) override {}
  void OpenUrl(const std::string&) override {}
  bool IsSimpleChinese() override { return false; }
  std::string GetUDID() override { return ""; }
  std::vector<std::pair<std::string, std::string>> tips;
};

// A ship that reports launchers of the test's making, of any type.
class ArmedShip : public Battleship {
 public:
  static ArmedShip* create(int typeId);
  int GetMenuLauncherCount() const override { return int(launchers.size()); }
  bool GetMenuLauncherInfo(int index, LauncherMenuInfo& info) const override;
  std::vector<LauncherMenuInfo> launchers;

 private:
  explicit ArmedShip(int typeId) : Battleship(typeId) {}
};

// A launcher's menu settings: its type and weapon family, a magazine of `capacity` (full) and a
// reload of `reload` frames, named as the missile rack.
LauncherMenuInfo menuLauncher(int type, int family, int capacity = 2, float reload = 300);

class InputTest : public DirectorTest {
 protected:
  InputTest() = default;
  InputTest(int viewWidth, int viewHeight) : DirectorTest(viewWidth, viewHeight) {}
  void SetUp() override;
  void TearDown() override;

  // Stage 1 with a wave due in hours, on the map (the open test map by default), with these
  // coins; the build bar given `settle` frames (its slide takes 30).
  MapLayerHelper* enterInput(const TestMap& map = TestMap(), int coins = 5000, int settle = 30);
  // The same battle in the battle scene (GameScene, with its pause button and menu) run in place
  // of the running scene; m_layer is its map layer.
  GameScene* enterInputScene(const TestMap& map = TestMap(), int coins = 5000, int settle = 30);

  // Screen point of a map point, and back.
  kv::Vec2 screenOf(const kv::Vec2& mapPoint) const;
  kv::Vec2 mapOf(const kv::Vec2& screenPoint) const;
  kv::Vec2 tileCentre(float column, float row) const;

  // Queues a touch event (it is dispatched at the start of the next frame).
  static void touch(kv::TouchPhase phase, int id, const kv::Vec2& screenPoint);
  // Down and up in one frame at a screen (map) point; the frame is stepped.
  void tap(const kv::Vec2& screenPoint, int id = 1);
  void tapMap(const kv::Vec2& mapPoint, int id = 1) { tap(screenOf(mapPoint), id); }
  // A button's centre on the screen.
  static kv::Vec2 centreOf(const kv::Node* node);
  // One finger down at `from`, one move per frame to each point, up at the last; frames stepped.
  void drag(const std::vector<kv::Vec2>& screenPoints, int id = 1);

  // A ship of the player's at a tile (controllable), an enemy, an uncontrolled friendly ship.
  Battleship* addMine(const kv::Vec2& tile, int shipId = 103);
  Battleship* addEnemy(const kv::Vec2& tile, int shipId = 200);
  Battleship* addNpc(const kv::Vec2& tile, int shipId = 103);
  // A destroyer of the player's (controllable) reporting these launchers.
  ArmedShip* addArmed(const kv::Vec2& tile, const std::vector<LauncherMenuInfo>& launchers);

  // How many times sound effect `number` played since the last clearSounds().
  static int soundPlays(int number);
  static void clearSounds();

  // When set, enterInput hands it the catalogue (the sample's, with the stage) to edit first.
  std::function<void(nlohmann::ordered_json&)> m_editCatalogue;
  MapLayerHelper* m_layer = nullptr;
  RecordingHostBridge m_host;

 private:
  // The map and stage 1 (with the edited catalogue) written for the battle to load.
  void prepareInput(const TestMap& map);
  // The coins given, the settle frames stepped, the sounds cleared.
  void settleInput(int coins, int settle);
};

}  // namespace kv::test
