#pragma once
// Shared fixture for action tests: a fresh director with a running scene, stepped at 60 fps.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Actions/Actions.h"
#include "Core/Director.h"
#include "Core/Node.h"
#include "Core/Scene.h"
#include "Core/Scheduler.h"
#include "SceneFixture.h"

namespace kv::test {

using kv::test::kFrame;

// A node that can run arbitrary code from callbacks and reports its destruction.
struct Probe : kv::Node {
  static Probe* create() { return kv::createAutoreleased<Probe>(); }
  ~Probe() override {
    if (destroyed) *destroyed = true;
  }
  void call() {
    ++calls;
    if (onCall) onCall();
  }
  void callN(kv::Node* node) {
    lastNode = node;
    call();
  }
  void callND(kv::Node* node, void* data) {
    lastNode = node;
    lastData = data;
    call();
  }
  int calls = 0;
  kv::Node* lastNode = nullptr;
  void* lastData = nullptr;
  bool* destroyed = nullptr;
  std::function<void()> onCall;
};

inline kv::CallFunc* callOf(Probe* p) {
  return kv::CallFunc::create(p, callfunc_selector(Probe::call));
}

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director()->reset();
    scene = kv::Scene::create();
    director()->runWithScene(scene);
    director()->stepFrame(0);  // the scene starts running
    ASSERT_EQ(director()->getRunningScene(), scene);
  }
  void TearDown() override { director()->reset(); }

  static kv::Director* director() { return kv::Director::getInstance(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director()->stepFrame(kFrame);
  }
  // Steps until the node has no running action; returns the frame count (or -1 after `limit`).
  int framesUntilIdle(kv::Node* node, int limit = 10000) {
    for (int i = 1; i <= limit; ++i) {
      director()->stepFrame(kFrame);
      if (node->numberOfRunningActions() == 0) return i;
    }
    return -1;
  }
  Probe* addProbe(kv::Node* parent = nullptr) {
    Probe* p = Probe::create();
    (parent ? parent : scene)->addChild(p);
    return p;
  }

  kv::Scene* scene = nullptr;
};

}  // namespace kv::test
