// The main() of every test program: GoogleTest's, plus one step a frame would take at its end —
// draining the autorelease pool — so objects a test created with create() are freed before the
// program exits and leak checkers see only real leaks.
#include <gtest/gtest.h>

#include "Base/Ref.h"

namespace {

class DrainPoolAtExit : public ::testing::Environment {
 public:
  void TearDown() override { kv::AutoreleasePool::getInstance().drain(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new DrainPoolAtExit);
  return RUN_ALL_TESTS();
}
