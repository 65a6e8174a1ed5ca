// The --trace output.

#include <gtest/gtest.h>

#include <cstdio>

#include "Core/Layer.h"
#include "Core/Scene.h"
#include "FrameHooks.h"

namespace {

class TitleScene : public kv::Scene {};
class BattleLayer : public kv::Layer {};
class BoardLayer : public kv::Layer {};

// The rewind also makes it legal to switch from writing to reading on the same stream. The
// character is kept in an int so that EOF differs from a byte of 255.
std::string readAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// Each list entry stands for the scene seen in one frame. The tracer is destroyed before the file
// is read and closed.
std::string traced(const std::vector<kv::Scene*>& frames) {
  std::FILE* out = std::tmpfile();
  if (!out) return "<no temporary file>";
  {
    kvhost::SceneTracer tracer(out);
    for (kv::Scene* s : frames) tracer.check(s);
  }
  std::string text = readAll(out);
  std::fclose(out);
  return text;
}

TEST(HostSceneTrace, OneLinePerChangeWithTheDemangledClass) {
  kv::RefPtr<kv::Scene> plain(kv::Scene::create());
  kv::RefPtr<kv::Scene> title(kv::createAutoreleased<TitleScene>());
  // Six frames give three lines: repeats are silent and the null frame prints nothing.
  EXPECT_EQ(traced({plain.get(), plain.get(), title.get(), title.get(), nullptr, plain.get()}),
            "scene: kv::Scene\nscene: TitleScene\nscene: kv::Scene\n");
  kv::AutoreleasePool::getInstance().drain();
}

// The battle, the service record and the menus are layers their scene() functions wrap in a
// plain scene; the main menu puts its background cinema below itself, in the same scene.
TEST(HostSceneTrace, APlainSceneIsNamedAfterTheLayerItWraps) {
  kv::RefPtr<kv::Scene> battle(kv::Scene::create());
  battle->addChild(kv::createAutoreleased<BattleLayer>(), 5);
  battle->addChild(kv::createAutoreleased<BoardLayer>(), 0);  // drawn first at 0: it names it
  kv::RefPtr<kv::Scene> menu(kv::Scene::create());
  menu->addChild(kv::createAutoreleased<BoardLayer>(), 130);
  menu->addChild(kv::createAutoreleased<BattleLayer>(), -1);  // a background, drawn first
  kv::RefPtr<kv::Scene> below(kv::Scene::create());
  below->addChild(kv::createAutoreleased<BattleLayer>(), -1);  // nothing else: it names it
  kv::RefPtr<kv::Scene> title(kv::createAutoreleased<TitleScene>());
  title->addChild(
      kv::createAutoreleased<BattleLayer>());  // a scene class of its own keeps its name
  kv::RefPtr<kv::Scene> empty(kv::Scene::create());
  EXPECT_EQ(traced({battle.get(), menu.get(), below.get(), title.get(), empty.get()}),
            "scene: BoardLayer\nscene: BoardLayer\nscene: BattleLayer\nscene: TitleScene\n"
            "scene: kv::Scene\n");
  kv::AutoreleasePool::getInstance().drain();
}

TEST(HostSceneTrace, NewSceneAtAFreedScenesAddressIsStillAChange) {
  // The tracer holds the last scene, so the next one can never reuse its address unseen.
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  kvhost::SceneTracer tracer(out);
  kv::Scene* first = kv::Scene::create();
  tracer.check(first);
  // Removes the pool's reference, leaving the tracer's own as the one that keeps the first scene
  // alive.
  kv::AutoreleasePool::getInstance().drain();  // the director would have let go of it
  kv::Scene* second = kv::Scene::create();
  tracer.check(second);
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(readAll(out), "scene: kv::Scene\nscene: kv::Scene\n");
  std::fclose(out);
}

// Line breaks come out as a backslash and a letter, so a script can read the output line by line.
// An empty title still leaves its colon.
TEST(HostMessageLine, KeepsEachMessageBoxOnOneLine) {
  EXPECT_EQ(kvhost::messageLine("Error", "script error!"), "message: Error: script error!");
  EXPECT_EQ(kvhost::messageLine("", "The save data is corrupt.\nIt will not be loaded.\r"),
            "message: : The save data is corrupt.\\nIt will not be loaded.\\r");
}

}  // namespace
