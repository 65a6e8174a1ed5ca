#pragma once
// Battles headless for the tests. Each test gets the sample game's content as the launch and the
// loading scene load it (the text table, then the tables, sheets and animations, from the build's
// packaged resources), a folder of its own that the game writes to and finds resources in first
// (fixture maps, edited stages), the Android phone at 1280 × 720, the game's generator seeded
// with 1, and the new-game save values.
//
//   class HarbourTest : public kv::test::BattleTest {};
//   TEST_F(HarbourTest, WavesArrive) {
//     addResourceFile("map/harbour.tmx", KV_FIXTURE_DIR "/maps/harbour.tmx");
//     loadCatalogue(editedCatalogue);                       // optional: the content tool's JSON
//     MapLayerHelper* layer = enterBattle(1);               // in a running scene, entered
//     step(182);
//   }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Scene.h"
#include "GLContext.h"
#include "SceneFixture.h"
#include "TempDir.h"

class EnemyEntranceWarnningSprite;
class MapLayerHelper;
class ScriptManager;
class Vehicle;
namespace kv {
class LabelTTF;
class Menu;
class Scene;
class MenuItem;
class Node;
class Sprite;
struct Rect;
}  // namespace kv

namespace kv::test {

class BattleTest : public SceneTest {
 protected:
  // The Android phone's 1280 × 720 unless a suite needs another screen.
  explicit BattleTest(int viewWidth = 1280, int viewHeight = 720)
      : SceneTest(viewWidth, viewHeight) {}
  void SetUp() override;
  void TearDown() override;

  // A file of the game's resources, found before the packaged ones: `name` as the game names it
  // ("map/harbour.tmx"), with these contents or a copy of that file.
  void addResource(const std::string& name, const std::string& contents);
  void addResourceFile(const std::string& name, const std::string& sourcePath);

  // A story script of the game's resources ("data/script/" + name) compiled from the script text
  // form; a source that does not build fails the test.
  void addScript(const std::string& name, const std::string& source);
  // The bytes of a script compiled from the text form (empty, and a failure, when it does not
  // build).
  static std::string compileScript(const std::string& source);

  // Replaces the catalogue with one built from its source (the content tool's JSON form); a
  // source that does not build fails the test.
  void loadCatalogue(const std::string& json);
  // The sample catalogue's source, for tests that edit it.
  static std::string sampleCatalogueSource();

  // A fresh battle layer for the stage, set up as the battle scene sets it up (hard level, stage,
  // free mode) and entered in a running scene of its own. nullptr when it could not be created.
  MapLayerHelper* enterBattle(int stage, int hardLevel = 1, bool freeMode = false);
  // When set, enterBattle hands it the fresh layer after the set-up and before it enters (a flag
  // the layer's entering reads, such as the tutorial ships).
  std::function<void(MapLayerHelper&)> m_beforeEnter;

  TempDir m_dir;
};

// A real GL ES context of width × height for the battle's pixel tests, with the content loaded
// again for it (its textures were made for the null renderer), for a player who has seen the
// wave button's first-time tip. nullptr, with the reason in
// *whyNot, when no context can be made; a failure of the test when the content does not load.
std::unique_ptr<GLContext> openBattleGLContext(int width, int height, std::string* whyNot);

// Whether the scene is free mode's (the battle's way out after a free-mode battle).
bool RunsFreeMode(const kv::Scene* scene);

// The "exit: " lines of a BattleTrace record, in order. Other lines come between them: the main
// menu a battle leaves to plays a scripted background, which traces its commands.
inline std::vector<std::string> ExitLines(const std::vector<std::string>& trace) {
  std::vector<std::string> exits;
  for (const std::string& line : trace) {
    if (line.rfind("exit: ", 0) == 0) exits.push_back(line);
  }
  return exits;
}
// The last of them, or "" when there is none.
inline std::string LastExit(const std::vector<std::string>& trace) {
  const std::vector<std::string> exits = ExitLines(trace);
  return exits.empty() ? std::string() : exits.back();
}

// The screen layer of type T a plain scene holds (the round map, the chapter map, the main menu:
// each scene() wraps its layer), or nullptr.
template <class T>
T* ScreenOf(const kv::Scene* scene) {
  if (!scene) return nullptr;
  for (kv::Node* child : scene->getChildren()) {
    if (auto* screen = dynamic_cast<T*>(child)) return screen;
  }
  return nullptr;
}

}  // namespace kv::test

// The layer's private state, for tests that need the battle where its own flow takes long to get
// (a countdown, the end that has acted) or units that are no ships in its lists, and the parts of
// its sea a test looks at.
class MapLayerHelperTestAccess {
 public:
  static kv::Sprite* SeaBed(const MapLayerHelper& layer);
  static kv::Sprite* WaveOverlay(const MapLayerHelper& layer);
  static int WaveOpacityMax(const MapLayerHelper& layer);
  static int WaveOpacityMin(const MapLayerHelper& layer);
  static void SetBattleState(MapLayerHelper* layer, int state);
  static void SetBattleOver(MapLayerHelper* layer, bool over);
  // Puts a unit at the end of a force list, with the next battle serial, as the adders would.
  static void Enlist(MapLayerHelper& layer, Vehicle* unit, bool mine);

  // The director's own nodes and the fields no call reaches.
  static kv::MenuItem* WaveButton(const MapLayerHelper& layer);
  static kv::Menu* WaveMenu(const MapLayerHelper& layer);
  static const std::vector<EnemyEntranceWarnningSprite*>& Warnings(const MapLayerHelper& layer);
  static kv::Sprite* AirDropIndicator(const MapLayerHelper& layer);
  static kv::LabelTTF* CoinLabel(const MapLayerHelper& layer);
  static kv::LabelTTF* ExpLabel(const MapLayerHelper& layer);
  static kv::LabelTTF* ShipNumLabel(const MapLayerHelper& layer);
  static kv::LabelTTF* WaveLabel(const MapLayerHelper& layer);
  static kv::Node* VoidTouch(const MapLayerHelper& layer);
  static size_t OilFieldCount(const MapLayerHelper& layer);
  static void SetMenuSpaceRect(MapLayerHelper& layer, const kv::Rect& rect);
  // The flag a story script with tutorial ships sets; read when the layer enters.
  static void SetTutorialShips(MapLayerHelper& layer, bool on);
  // Gives the layer a script manager as script mode would (added as its child at z 1000), so a
  // test can set the control request directly; nullptr takes it away.
  static void SetScriptManager(MapLayerHelper& layer, ScriptManager* manager);
  // The script mode flag alone, on an entered layer: its touches and build bar stay as they are,
  // as a script's commands leave them once they have turned them on.
  static void SetScriptMode(MapLayerHelper& layer, bool on);
};
