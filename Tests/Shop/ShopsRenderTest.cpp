// The shops drawn through a real OpenGL ES context on a 1280 × 720 frame, compared with reference
// pictures that were looked at (Tests/Shop/reference/shop_*.png): the shipyard focused on a
// locked ship (its silhouette) with a ship for sale in greyscale in the list, and the armory with
// fitted weapons. Skips, saying why, without a GL context.

#include <gtest/gtest.h>

#include <memory>

#include "Assets/Image.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "GLContext.h"
#include "ReferenceImage.h"
#include "Shop/ShipIconCell.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"
#include "ShopTestSupport.h"
#include "UI/ControlButton.h"

namespace kv::test {
namespace {

class ShopsRenderTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1280, 720, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    // The context loaded the sample content again: the shops' catalogue once more.
    loadCatalogue(kShopCatalogue);
    GameData::GetInstance()->Init();
  }
  void TearDown() override {
    ShopTest::TearDown();
    m_gl.reset();
  }
  void expectPicture(const std::string& name) {
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    expectMatchesReference(KV_FIXTURE_DIR, name, *shot, ImageTolerance{12, 0.01});
  }
  std::unique_ptr<GLContext> m_gl;
};

TEST_F(ShopsRenderTest, TheShipyardOnALockedShip) {
  // The locked ship 119 sits in a ship slot of the selection; shop 3 lists it last.
  GameData::GetInstance()->SetVecSelectShipID({100, 101, 119});
  UIShipShop* shop = openShipyard(3);
  ShipIconCell* locked = shop->GetSlots()[2];
  ASSERT_EQ(locked->GetShipID(), 119);
  touch(kv::TouchPhase::Began, 1, centreOf(locked->GetBoundBox()));
  touch(kv::TouchPhase::Ended, 1, centreOf(locked->GetBoundBox()));
  ASSERT_EQ(shop->GetFocusedShip(), 119);
  ASSERT_NE(shop->GetSilhouette(), nullptr);
  step(2);
  expectPicture("shop_shipyard_locked");
}

TEST_F(ShopsRenderTest, TheArmoryWithFittedWeapons) {
  GameData* save = GameData::GetInstance();
  UnitSaveData* unit = save->AddUnitSaveData(103);
  unit->loadLevel = 1;
  unit->weaponsB = {10, 13};
  save->SetVecSelectShipID({100, 103});
  UIWeaponShop* shop = openArmory(0);
  tap(shop->GetShipButtons()[1]);
  ASSERT_EQ(shop->GetCurrentShip(), 103);
  step(2);
  expectPicture("shop_armory_fitted");
}

}  // namespace
}  // namespace kv::test
