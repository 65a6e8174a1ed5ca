// The shops, headless, on the Android phone's 1280 × 720 view over a plain scene, with the sample
// content and a catalogue grown to 500 ships for sale (ship shop rules, unconditional) and 500
// owned missile weapons (weapon shop rules naming shop 0):
//
// 1. Opening: creating the shop, adding it to the running scene and the frame it enters in;
//    the table cells it created (only the visible ones are made).
// 2. A frame while a ghost is dragged across the board (a move event every frame).
//
// usage: bench_shops [RUNS]   (default 50 openings of each shop; 600 drag frames)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "BattleBenchSupport.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Render/NullRenderer.h"
#include "Shop/ShipIconCell.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"
#include "UI/TableView.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
// Ships and weapons both take ids 1000 to 1499. They go into separate lists, so the same numbers
// can serve twice.
constexpr int kCount = 500;
constexpr int kFirstShip = 1000;
constexpr int kFirstWeapon = 1000;
constexpr float kDt = 1.0f / 60;

// Reads the clock at the call itself, so work done between the measured step and this call is
// counted too.
double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Handed to LoadOpenSeaContent, which gives it the catalogue to grow. Each pass appends an item
// and its shop rule under the same id, for ships and then for weapons; the two must stay matched.
// The 0 in a weapon rule's shops is the number OpenOnce passes to Shop::create.
void EditCatalogue(Json& c) {
  for (int i = 0; i < kCount; ++i) {
    c["ships"].push_back(Json{{"id", kFirstShip + i},
                              {"type", 4},
                              {"hp", 600},
                              {"speed", 45},
                              {"build_money", 250},
                              {"freeze", 240},
                              {"load", 8}});
    c["ship_shop"].push_back(Json{{"shops", Json::array()},
                                  {"id", kFirstShip + i},
                                  {"rule", 0},
                                  {"conditional", 0},
                                  {"requirements", Json::array()}});
    c["weapons"].push_back(Json{{"id", kFirstWeapon + i},
                                {"kind", 0},
                                {"family", 19},
                                {"damage", 10},
                                {"range", 300},
                                {"splash", 0},
                                {"speed", 200},
                                {"reload", 120},
                                {"magazine", 1},
                                {"multi_hit", 0}});
    c["weapon_shop"].push_back(Json{{"shops", Json::array({0})},
                                    {"id", kFirstWeapon + i},
                                    {"rule", 0},
                                    {"conditional", 0},
                                    {"requirements", Json::array()}});
  }
}

// Resets the director and gives it a new view and an empty scene, so each opening starts from the
// same state. The frame stepped here lets the scene enter before the caller starts its clock.
kv::Scene* FreshScene() {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1280, 720));
  // Set again on every call, because the reset and the new view come first. With another kind of
  // renderer the cast gives null and nothing is changed.
  if (auto* renderer = dynamic_cast<kv::NullRenderer*>(director->getRenderer()))
    renderer->setRecording(false);
  kv::Scene* scene = kv::Scene::create();
  director->runWithScene(scene);
  director->stepFrame(kDt);
  return scene;
}

// Times creation, adding to the scene and one frame, with the scene made ready beforehand. The
// shop handed out through opened is not retained here, so use it only until the next call replaces
// the scene.
template <class Shop>
double OpenOnce(Shop** opened) {
  kv::Scene* scene = FreshScene();
  const Clock::time_point start = Clock::now();
  Shop* shop = Shop::create(0);
  scene->addChild(shop, 10);
  kv::Director::getInstance()->stepFrame(kDt);
  const double ms = Ms(start);
  if (opened) *opened = shop;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // At least 1, because the sums below are divided by it. Text that is not a number reads as 0 and
  // so becomes 1.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  if (!kv::bench::LoadOpenSeaContent(argv[0], 60, 40, EditCatalogue)) return 1;
  GameData* save = GameData::GetInstance();
  // Uses the ids EditCatalogue added, so the content has to be loaded first.
  for (int i = 0; i < kCount; ++i) save->BuyWeapon(kFirstWeapon + i);
  save->AddUnitSaveData(103);
  save->SetVecSelectShipID({100, 101, 102, 103});

  double shipyard = 0, armory = 0;
  for (int r = 0; r < runs; ++r) shipyard += OpenOnce<UIShipShop>(nullptr);
  for (int r = 0; r < runs; ++r) armory += OpenOnce<UIWeaponShop>(nullptr);
  // One more opening, left out of the mean, supplies the shop for the counts and the drag.
  UIShipShop* shop = nullptr;
  OpenOnce(&shop);
  kv::Director* director = kv::Director::getInstance();
  // A single step of half a second (30 / 60), not thirty frames, taken outside both timings.
  director->stepFrame(kDt * 30);
  std::printf(
      "shipyard: %zu ships listed, open %.3f ms (mean of %d), %zu list cells created\n",
      shop->GetShipList().size(), shipyard / runs, runs,
      shop->GetShipTable()->getShownCellCount() + shop->GetBaseTable()->getShownCellCount());

  // Drag a slot's ship around the board.
  kv::TouchDispatcher* touches = director->getTouchDispatcher();
  // The box's centre is used directly as the touch position, so the box and the touch queue must
  // share coordinates.
  const kv::Rect box = shop->GetSlots()[1]->GetBoundBox();
  const kv::Vec2 at(box.getMidX(), box.getMidY());
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, at);
  director->stepFrame(kDt);
  // Without a ghost the loop below would time ordinary frames and report them as dragging.
  if (!shop->GetGhost()) {
    std::fprintf(stderr, "%s: no ghost was picked up\n", argv[0]);
    return 1;
  }
  const int frames = 600;
  const Clock::time_point start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    // The offset sweeps 0 to 199 across and 0 to -99 in y, so every move differs from the one
    // before: frame 199 gives (199, -99), frame 200 is back at (0, 0) and frame 250 gives (50,
    // -50).
    touches->queueTouchEvent(kv::TouchPhase::Moved, 1,
                             at + kv::Vec2(float(f % 200), -float(f % 100)));
    director->stepFrame(kDt);
  }
  const double drag = Ms(start) / frames;
  // The extra frame lets the cancel be handled while the shipyard's scene is still running.
  touches->queueTouchEvent(kv::TouchPhase::Cancelled, 1, at);
  director->stepFrame(kDt);
  std::printf("shipyard: a frame while dragging %.3f ms (mean of %d)\n", drag, frames);

  UIWeaponShop* arms = nullptr;
  // This replaces the shipyard's scene, so shop must not be used from here on.
  OpenOnce(&arms);
  std::printf("armory: %zu weapons listed, open %.3f ms (mean of %d), %zu list cells created\n",
              arms->GetWeaponList(1).size(), armory / runs, runs,
              arms->GetTable()->getShownCellCount());
  kv::bench::RemoveOpenSeaContent();
  director->reset();
  return 0;
}
