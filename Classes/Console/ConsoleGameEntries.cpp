#include "Console/ConsoleGameEntries.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Base/Log.h"
#include "Battle/GameScene.h"
#include "Core/Director.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Script/CinemaScene.h"

namespace ConsoleLib {

namespace {

// The hard level a console battle is played at. The campaign's chosen level takes its place once
// the campaign screens keep one.
constexpr int kConsoleHardLevel = 1;

// The amount that moves `total` by `added` without leaving 0 .. INT_MAX.
int clampedAmount(int total, int added) {
  const int64_t wanted = static_cast<int64_t>(total) + added;
  const int64_t kept = wanted < 0 ? 0 : (wanted > INT_MAX ? INT_MAX : wanted);
  return static_cast<int>(kept - total);
}

bool isAddedAmount(int value) { return value >= kMinAddedAmount && value <= kMaxAddedAmount; }

void onRenderInfo(const ConsoleVariable* variable) {
  if (!variable) return;
  kv::Director::getInstance()->setDisplayStats(variable->value.GetInt() > 0);
}

void onGameFps(const ConsoleVariable* variable) {
  if (!variable) return;
  const float fps = variable->value.GetFloat();
  // A rate of 0, a denormal or a huge one would stall the loop or spin it: only 1 to 240 count.
  if (!std::isfinite(fps) || fps < kMinGameFps || fps > kMaxGameFps) return;
  kv::Director::getInstance()->setAnimationInterval(1.0 / static_cast<double>(fps));
}

void onExit(const ConsoleCmdArgs*) { kv::Director::getInstance()->end(); }

void onStage(const ConsoleVariable* variable) {
  if (!variable) return;
  const int stage = variable->value.GetInt();
  if (stage != -1 && stage != -2 && !StageData::GetInstance()->HasStage(stage)) return;
  if (kv::Scene* scene = GameScene::scene(stage, kConsoleHardLevel, false)) {
    kv::Director::getInstance()->replaceScene(scene);
  }
}

void onCoin(const ConsoleVariable* variable) {
  if (!variable) return;
  const int value = variable->value.GetInt();
  if (!isAddedAmount(value)) return;
  GameData* data = GameData::GetInstance();
  data->AddCoin(clampedAmount(data->GetCoin(), value), true);
}

void onExp(const ConsoleVariable* variable) {
  if (!variable) return;
  const int value = variable->value.GetInt();
  if (!isAddedAmount(value)) return;
  GameData* data = GameData::GetInstance();
  data->AddExp(clampedAmount(data->GetExp(), value), true);
}

void onScript(const ConsoleVariable* variable) {
  if (!variable) return;
  // Any int makes a short, safe name; one that names no script shows the cinema's own
  // "script error!" and its way out.
  char name[32];
  std::snprintf(name, sizeof name, "script%d.bin", variable->value.GetInt());
  if (kv::Scene* scene = CinemaScene::scene(name)) kv::Director::getInstance()->replaceScene(scene);
}

}  // namespace

void SimplestDumper::DumpCVar(const ConsoleVariable* variable) {
  if (variable) kv::log("Found CVar : %s", variable->name.c_str());
}

void SimplestDumper::DumpCCmd(const ConsoleCommand* command) {
  if (command) kv::log("Found CCmd : %s", command->name.c_str());
}

void CCommand_Dump(const ConsoleCmdArgs*) {
  SimplestDumper dumper;
  const ConsoleDataManager* registry = ConsoleDataManager::GetSingleton();
  registry->DumpCVar(&dumper);
  registry->DumpCCmd(&dumper);
}

void RegisterConsoleGameEntries(ConsoleDataManager* registry) {
  if (!registry) return;
  registry->AddCVar("renderInfo", 1, onRenderInfo, "Variable of render info");
  registry->AddCVar("gameFPS", 60.0f, onGameFps, "Variable of game FPS");
  registry->AddCCmd("Dump", CCommand_Dump, "Command to dump cvars and cmds simplest");
  registry->AddCCmd("EXIT", onExit, "Command to exit game");
  registry->AddCVar("stage", -1000, onStage, "Change To Stage");
  registry->AddCVar("coin", 0, onCoin, "Show me the money");
  registry->AddCVar("exp", 0, onExp, "Show me the exp");
  registry->AddCVar("script", 0, onScript, "Script <id>");
}

}  // namespace ConsoleLib
