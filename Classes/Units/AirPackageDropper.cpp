/*
 * Flies a heavy bomber whose drop is a supply crate instead of a bomb. create fills in the launch
 * parameters and the crate's contents, while the flight itself comes from BomberB52, with the
 * pictures and the drop overridden here.
 */
#include "Units/AirPackageDropper.h"

#include <cstdint>

#include "Battle/MapLayerHelper.h"
#include "Sprites/Sprite.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr uint8_t kShadowOpacity = 160;
constexpr float kShadowScale = 0.5f;

}  // namespace

AirPackageDropper* AirPackageDropper::create(int coins, int exp, float coinChance) {
  auto* dropper = new AirPackageDropper();
  LauncherParam param;
  param.launcherType = kLaunchHeavyBomber;
  param.projectileSpeed = kSpeed;
  if (!dropper->initWithBomber(kSidePlayer, param)) {
    delete dropper;
    return nullptr;
  }
  // These are set after initWithBomber, so during it the fields still hold their defaults.
  dropper->m_coins = coins;
  dropper->m_exp = exp;
  dropper->m_coinChance = coinChance;
  dropper->autorelease();
  return dropper;
}

void AirPackageDropper::BuildBomberPictures() {
  m_picture = WeaponSprite("plane_c17.png");
  m_shadow = WeaponSprite("plane_c17_s.png");
  if (m_shadow) {
    const kv::Size size = m_shadow->getContentSize();
    // The offset scales with the shadow picture: a size of 100 by 80 puts it at (80, -40).
    m_shadow->setPosition(0.8f * size.width, -0.5f * size.height);
    m_shadow->setOpacity(kShadowOpacity);
    m_shadow->setScale(kShadowScale);
    addChild(m_shadow, -1);
  }
  if (m_picture) addChild(m_picture, 0);
}

void AirPackageDropper::DropBomb(const kv::Vec2& offset) {
  // Coins alone decide: experience without coins drops nothing.
  if (m_coins < 1) return;
  if (MapLayerHelper* layer = MapLayerHelper::Peek())
    layer->DropAirPackage(m_coins, m_exp, m_coinChance, getPosition(), m_target + offset);
}
