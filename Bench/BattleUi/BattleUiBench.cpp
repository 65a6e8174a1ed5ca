// The battle's UI, headless, on the Android phone's 1280 × 720 view over an open sea:
//
// 1. A steady frame: the build bar of 6 buttons, all cooling down (hidden, as it is while a ship
//    is selected, but still showing the cool-downs), the info board, the marker on a selected
//    ship and its command menu of 6 weapon buttons, every launcher reloading. The UI's own
//    per-frame work (the bar's, the menu's and the marker's updates, which the bench runs in
//    place of the scheduler, right after each frame) and its drawing (the menu, the info board,
//    the marker and the bar too, though the game hides it meanwhile, visited in a frame of their
//    own on the null renderer) are timed apart from
//    the rest of the frame; allocations are counted around each; a label is counted as
//    re-rendered when its texture changed during the frame, and as changed when its text did.
// 2. One "UpdateBuyUnit" post with the 6 buttons: cost and allocations per post.
// 3. One tap on open water that hits nothing, with 200 ships on each side (both lists scanned),
//    handed to the layer's touch handlers directly: cost and allocations per tap.
//
// usage: bench_battle_ui [FRAMES]   (default 600 measured frames after 600 of warm-up)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "BattleBenchSupport.h"
#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Render/Renderer.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "Units/Battleship.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 120;
constexpr int kRows = 80;
constexpr float kDt = 1.0f / 60;
constexpr int kFirstBuyable = 501;  // ships 501-506: the build bar's six
constexpr int kBuyable = 6;
constexpr int kArmed = 510;  // the selected ship: six missile racks
constexpr int kFirstRack = 520;
constexpr int kRaider = 200;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Six buyable ships whose cool-downs outlast the run, and a destroyer with six missile racks whose
// reload outlasts it; stage 1 takes 500 ships.
void EditCatalogue(Json& c) {
  for (Json& stage : c["stages"])
    if (stage["id"] == 1) stage["ship_max"] = 500;
  for (int i = 0; i < kBuyable; ++i)
    c["ships"].push_back(Json{{"id", kFirstBuyable + i},
                              {"type", 3},
                              {"hp", 300},
                              {"speed", 60},
                              {"build_money", 100},
                              {"freeze", 6000000},
                              {"load", 4}});
  Json racks = Json::array();
  for (int i = 0; i < 6; ++i) {
    c["weapons"].push_back(Json{{"id", kFirstRack + i},
                                {"kind", 0},
                                {"family", 3},
                                {"damage", 80},
                                {"range", 480},
                                {"splash", 40},
                                {"speed", 260},
                                {"reload", 6000000},
                                {"magazine", 3},
                                {"multi_hit", 1}});
    racks.push_back(kFirstRack + i);
  }
  c["ships"].push_back(Json{{"id", kArmed},
                            {"type", 4},
                            {"hp", 600},
                            {"speed", 45},
                            {"build_money", 250},
                            {"freeze", 240},
                            {"load", 8},
                            {"weapons_b", racks}});
}

// The quiet battle with the six ships selected for it and a million coins.
MapLayerHelper* EnterBattle() {
  GameData* save = GameData::GetInstance();
  std::vector<int> selected;
  for (int i = 0; i < kBuyable; ++i) {
    save->AddUnitSaveData(kFirstBuyable + i);
    selected.push_back(kFirstBuyable + i);
  }
  save->SetVecSelectShipID(selected);
  MapLayerHelper* layer = kv::bench::EnterOpenSea("bench_battle_ui");
  if (!layer) std::exit(1);
  save->SetCoin(1000000);  // the battle starts with the stage's coins
  if (!layer->GetMapNode() || layer->GetBuyUnitMenu()->GetButtons().size() != size_t(kBuyable)) {
    std::fprintf(stderr, "bench_battle_ui: the battle did not set up\n");
    std::exit(1);
  }
  return layer;
}

void CollectLabels(kv::Node* node, std::vector<kv::LabelTTF*>& labels) {
  if (auto* label = dynamic_cast<kv::LabelTTF*>(node)) labels.push_back(label);
  for (kv::Node* child : node->getChildren())
    if (child) CollectLabels(child, labels);
}

void SteadyFrame(int frames) {
  kv::Director* director = kv::Director::getInstance();
  MapLayerHelper* layer = EnterBattle();
  // Every buyable ship bought once: each button cools down for the whole run.
  for (int i = 0; i < kBuyable; ++i) {
    const PurchaseOutcome outcome = layer->BuyShip(
        kFirstBuyable + i, layer->TilePositionFromCood(kv::Vec2(40.0f + 2 * float(i), 30)));
    if (outcome != PurchaseOutcome::kBought) {
      std::fprintf(stderr, "bench_battle_ui: ship %d not bought: %s\n", kFirstBuyable + i,
                   PurchaseOutcomeName(outcome));
      std::exit(1);
    }
  }
  Battleship* ship =
      layer->AddMyUnit(kv::Vec2(60, 40), *StageData::GetInstance()->GetShipData(kArmed));
  for (int rack = 0; rack < 6; ++rack)
    for (int shot = 0; shot < 3; ++shot)
      ship->LaunchMissile(layer->TilePositionFromCood(kv::Vec2(62, 36)), rack);
  layer->CenterMapOn(ship->getPosition());
  const kv::Vec2 at = layer->GetMapNode()->convertToWorldSpace(ship->getPosition());
  director->getTouchDispatcher()->queueTouchEvent(kv::TouchPhase::Began, 1, at);
  director->getTouchDispatcher()->queueTouchEvent(kv::TouchPhase::Ended, 1, at);
  for (int i = 0; i < 600; ++i) director->stepFrame(kDt);  // the missiles land, the menus settle
  UIUnitMenu* menu = UIUnitMenu::GetMenu(layer);
  UIBuyUnitMenu* bar = layer->GetBuyUnitMenu();
  ShipSelectEffect* marker = layer->GetSelectEffect();
  if (layer->GetSelectUnit() != ship || !menu || menu->GetButtons().size() != 7 ||
      layer->GetShipCoolDown(kFirstBuyable) <= 0) {
    std::fprintf(stderr, "bench_battle_ui: the steady frame did not set up\n");
    std::exit(1);
  }
  // The UI's updates run from here, timed; the rest of the frame runs in stepFrame.
  bar->unscheduleUpdate();
  menu->unscheduleUpdate();
  marker->unscheduleUpdate();
  std::vector<kv::Node*> drawn{menu, layer->GetUIRoot(), marker->GetRing(), marker->GetBar()};
  std::vector<kv::LabelTTF*> labels;
  for (kv::Node* root :
       {static_cast<kv::Node*>(bar), static_cast<kv::Node*>(menu), layer->GetUIRoot()})
    CollectLabels(root, labels);
  std::vector<const kv::Texture2D*> textures;
  std::vector<std::string> texts;
  for (kv::LabelTTF* label : labels) {
    textures.push_back(label->getTexture());
    texts.push_back(label->getString());
  }
  kv::Renderer* renderer = director->getRenderer();
  kv::Viewport viewport;
  viewport.designSize = viewport.targetPixels = kv::Size(1280, 720);

  auto drawUi = [&] {
    renderer->beginFrame(viewport);
    bar->GetMenuNode()->setVisible(true);  // drawn as well: the bound of both bars at once
    bar->visit(*renderer);
    bar->GetMenuNode()->setVisible(false);
    for (kv::Node* node : drawn) node->visit(*renderer);
    renderer->endFrame();
  };
  drawUi();  // the hidden bar's labels get their first textures here, before the count
  for (size_t i = 0; i < labels.size(); ++i) textures[i] = labels[i]->getTexture();

  // Every bar moves every frame: the cool-downs and reloads are far from their ends.
  auto bars = [&] {
    std::vector<float> percents;
    for (BuyUnitButton* button : bar->GetButtons())
      percents.push_back(button->GetCoolDownBar()->getPercentage());
    for (UnitMenuButton* button : menu->GetButtons())
      if (!button->IsCancel()) percents.push_back(button->GetCoolDownBar()->getPercentage());
    return percents;
  };
  const std::vector<float> barsBefore = bars();

  double frameSeconds = 0, updateSeconds = 0, drawSeconds = 0;
  uint64_t frameAllocs = 0, updateAllocs = 0, drawAllocs = 0;
  int rerendered = 0, changed = 0;
  for (int f = 0; f < frames; ++f) {
    uint64_t before = kv::bench::allocationCount();
    Clock::time_point start = Clock::now();
    director->stepFrame(kDt);
    frameSeconds += Seconds(start);
    frameAllocs += kv::bench::allocationCount() - before;

    before = kv::bench::allocationCount();
    start = Clock::now();
    bar->update(kDt);
    menu->update(kDt);
    marker->update(kDt);
    updateSeconds += Seconds(start);
    updateAllocs += kv::bench::allocationCount() - before;

    before = kv::bench::allocationCount();
    start = Clock::now();
    drawUi();
    drawSeconds += Seconds(start);
    drawAllocs += kv::bench::allocationCount() - before;

    for (size_t i = 0; i < labels.size(); ++i) {
      rerendered += labels[i]->getTexture() != textures[i];
      changed += labels[i]->getString() != texts[i];
      textures[i] = labels[i]->getTexture();
      texts[i] = labels[i]->getString();
    }
  }
  const std::vector<float> barsAfter = bars();
  int moving = 0;
  for (size_t i = 0; i < barsBefore.size(); ++i)
    moving += barsAfter[i] < barsBefore[i] && barsAfter[i] > 0;
  if (moving != 2 * kBuyable) {
    std::fprintf(stderr, "bench_battle_ui: %d of the %d cool-down bars moved\n", moving,
                 2 * kBuyable);
    std::exit(1);
  }
  const double n = frames;
  std::printf("steady frame (%d frames; %zu labels in the bar, the menu and the info board)\n",
              frames, labels.size());
  std::printf("  UI update   %8.2f us/frame  %6.2f allocs/frame\n", updateSeconds * 1e6 / n,
              double(updateAllocs) / n);
  std::printf("  UI draw     %8.2f us/frame  %6.2f allocs/frame\n", drawSeconds * 1e6 / n,
              double(drawAllocs) / n);
  std::printf("  UI total    %8.2f us/frame  %6.2f allocs/frame\n",
              (updateSeconds + drawSeconds) * 1e6 / n, double(updateAllocs + drawAllocs) / n);
  std::printf("  labels      %8.2f re-rendered/frame, %.2f with a changed text\n", rerendered / n,
              changed / n);
  std::printf("  whole frame %8.2f us/frame  %6.2f allocs/frame (the battle's own work included)\n",
              frameSeconds * 1e6 / n, double(frameAllocs) / n);

  // The post: every observer of "UpdateBuyUnit" (the bar's six buttons).
  const int posts = 100000;
  kv::NotificationCenter* center = kv::NotificationCenter::getInstance();
  const uint64_t before = kv::bench::allocationCount();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < posts; ++i) center->postNotification(kNotificationUpdateBuyUnit, nullptr);
  const double seconds = Seconds(start);
  std::printf("UpdateBuyUnit post, %d buttons: %8.3f us/post  %6.2f allocs/post\n", kBuyable,
              seconds * 1e6 / posts, double(kv::bench::allocationCount() - before) / posts);
  kv::bench::LeaveOpenSea(layer);
}

void TapOnNothing() {
  MapLayerHelper* layer = EnterBattle();
  const _SHIP_DATA* raider = StageData::GetInstance()->GetShipData(kRaider);
  const _SHIP_DATA* mine = StageData::GetInstance()->GetShipData(kFirstBuyable);
  for (int i = 0; i < 200; ++i) {
    const float column = float(10 + (i % 20) * 5);
    const float row = float(4 + (i / 20) * 3);
    layer->AddEnemyUnit(kv::Vec2(column, row), *raider, false);
    layer->AddMyUnit(kv::Vec2(column + 2, row + 1), *mine);
  }
  kv::Director::getInstance()->stepFrame(kDt);
  // A point of open water between the ships, in the middle of the screen.
  const kv::Vec2 water = layer->TilePositionFromCood(kv::Vec2(13.5f, 5.5f));
  layer->CenterMapOn(water);
  const kv::Vec2 screen = layer->GetMapNode()->convertToWorldSpace(water);
  if (layer->CheckTouchShip(water) || layer->CheckTouchEnemyShip(water) ||
      layer->GetMyForce().size() < 200 || layer->GetEnemyForce().size() < 200) {
    std::fprintf(stderr, "bench_battle_ui: the tap would hit a ship\n");
    std::exit(1);
  }
  // A second apart: no double tap, so every tap runs the same rules.
  int64_t now = 0;
  layer->SetMillisecondClock([&now] { return now += 1000; });
  kv::Touch* touch = kv::Touch::create(1, screen);
  touch->retain();
  const int taps = 20000;
  for (int i = 0; i < 100; ++i) {  // warm-up
    layer->onTouchBegan(touch);
    layer->onTouchEnded(touch);
  }
  const uint64_t before = kv::bench::allocationCount();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < taps; ++i) {
    layer->onTouchBegan(touch);
    layer->onTouchEnded(touch);
  }
  const double seconds = Seconds(start);
  std::printf("tap on nothing, %zu own and %zu enemy units: %8.3f us/tap  %6.2f allocs/tap\n",
              layer->GetMyForce().size(), layer->GetEnemyForce().size(), seconds * 1e6 / taps,
              double(kv::bench::allocationCount() - before) / taps);
  touch->release();
  kv::bench::LeaveOpenSea(layer);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  if (!kv::bench::LoadOpenSeaContent("bench_battle_ui", kColumns, kRows, EditCatalogue)) return 1;
  SteadyFrame(frames);
  TapOnNothing();
  kv::bench::RemoveOpenSeaContent();
  return 0;
}
