#pragma once
// Shared set-up of the core suites: the shared headless scene fixture (a fresh director with a
// headless 1024 × 768 view, no design resolution, the null renderer) plus the scheduler.

#include <gtest/gtest.h>

#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Core/Scheduler.h"
#include "Render/NullRenderer.h"
#include "SceneFixture.h"

namespace kv::test {

using kv::test::kFrame;

class CoreTest : public kv::test::SceneTest {
 protected:
  static kv::Scheduler* scheduler() { return director()->getScheduler(); }
};

}  // namespace kv::test
