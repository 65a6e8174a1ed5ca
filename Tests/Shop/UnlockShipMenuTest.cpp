// The unlock dialog: one ship a press, the callback once after the last, and an empty list that
// has nothing to show.

#include <gtest/gtest.h>

#include "Core/Scene.h"
#include "Shop/UIUnlockShipMenu.h"
#include "ShopTestSupport.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace kv::test {
namespace {

// Counts the dialog's callbacks. It derives from kv::Ref because the menu takes its target as a
// Ref and a selector on it.
struct Receiver : public kv::Ref {
  int calls = 0;
  void Done() { ++calls; }
};

class UnlockShipMenuTest : public ShopTest {
 protected:
  kv::RefPtr<Receiver> m_receiver{new Receiver};
  void SetUp() override {
    ShopTest::SetUp();
    m_receiver->release();  // the RefPtr holds the only reference
  }
  // Sets the list before the menu enters the scene, then runs 30 frames so that a test starts with
  // the first ship on show. The returned pointer is not retained here.
  UIUnlockShipMenu* present(kv::Scene* scene, const std::vector<int>& ships) {
    UIUnlockShipMenu* menu =
        UIUnlockShipMenu::create(m_receiver.get(), callfunc_selector(Receiver::Done));
    menu->SetUnlockID(ships);
    scene->addChild(menu, 20);
    step(30);
    return menu;
  }
};

TEST_F(UnlockShipMenuTest, PresentsEachShipThenCallsBackOnceAndLeaves) {
  kv::Scene* scene = runScene();
  // 555 is not in the catalogue: skipped.
  UIUnlockShipMenu* menu = present(scene, {103, 555, 102, 120});
  // The last press takes the menu out of the scene, so this reference keeps it alive for the
  // getParent() check after the loop.
  kv::RefPtr<UIUnlockShipMenu> keep(menu);
  ASSERT_EQ(menu->GetUnlockID(), (std::vector<int>{103, 102, 120}));
  const char* names[] = {"Destroyer", "Frigate", "Raider Fort"};
  // The checks come before each tap: at i = 2 the menu is still in the scene with 0 calls, and
  // only the third tap ends it.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(menu->getParent(), scene);
    EXPECT_EQ(menu->GetCurrent(), size_t(i));
    EXPECT_EQ(menu->GetNameLabel()->getString(), names[i]);
    EXPECT_TRUE(menu->GetPicture()->isVisible());
    EXPECT_EQ(m_receiver->calls, 0);
    clearAudio();
    tap(buttonOf(menu, UIUnlockShipMenu::kContinueTag));
    EXPECT_EQ(effectPlays(19), 1);
  }
  EXPECT_EQ(m_receiver->calls, 1);
  EXPECT_EQ(menu->getParent(), nullptr);
  // Further frames would expose a second, delayed callback.
  step(5);
  EXPECT_EQ(m_receiver->calls, 1);
}

TEST_F(UnlockShipMenuTest, AnEmptyListCallsBackAtOnce) {
  kv::Scene* scene = runScene();
  UIUnlockShipMenu* menu =
      UIUnlockShipMenu::create(m_receiver.get(), callfunc_selector(Receiver::Done));
  kv::RefPtr<UIUnlockShipMenu> keep(menu);
  menu->SetUnlockID({});
  EXPECT_EQ(m_receiver->calls, 1) << "nothing to present";
  // The callback has already run inside SetUnlockID, before the menu had a parent; once added, it
  // must leave within two frames without calling again.
  scene->addChild(menu, 20);
  step(2);
  EXPECT_EQ(menu->getParent(), nullptr);
  EXPECT_EQ(m_receiver->calls, 1);
}

}  // namespace
}  // namespace kv::test
