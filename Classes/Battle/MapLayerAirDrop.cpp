// Air drops: the indicator's charge, the drop point, and the supply crates.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/AirPackage.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/CatalogueRecords.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/AirPackageDropper.h"

namespace {

constexpr int kIndicatorZ = 4;
constexpr int kCrateZ = 1;
constexpr float kFade = 0.5f;

// The drawn air-drop point: ⌊r × (n − 1) × 100⌋ mod n.
int AirDropIndex(double r, int n) {
  // Covers one point and none, so the modulo below never divides by zero.
  if (n <= 1) return 0;
  // For r = 0.5 and n = 4 this gives floor(0.5 × 3 × 100) = 150, and 150 mod 4 picks point 2.
  const double spread = std::floor(r * double(n - 1) * 100.0);
  return int(std::fmod(std::max(spread, 0.0), double(n)));
}

}  // namespace

void MapLayerHelper::InitAirDropBtn() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  m_airDropIndicator = kv::Sprite::createWithSpriteFrameName("bat_airdrop_btn.png");
  m_airDropIndicator->setPosition(visible.width - 60, visible.height - 130);
  // Lets a fade of the indicator reach its icon too.
  m_airDropIndicator->setCascadeOpacityEnabled(true);
  m_airDropIndicator->setVisible(false);
  const kv::Vec2 centre(m_airDropIndicator->getContentSize().width / 2,
                        m_airDropIndicator->getContentSize().height / 2);
  kv::Sprite* icon = kv::Sprite::createWithSpriteFrameName("bat_airdrop_icon.png");
  icon->setPosition(centre);
  m_airDropIndicator->addChild(icon, 2);
  m_airDropProgress =
      kv::ProgressTimer::create(kv::Sprite::createWithSpriteFrameName("bat_airdrop_pg.png"));
  m_airDropProgress->setType(kv::ProgressTimerType::Radial);
  m_airDropProgress->setPosition(centre);
  m_airDropProgress->setPercentage(0);
  m_airDropIndicator->addChild(m_airDropProgress);
  addChild(m_airDropIndicator, kIndicatorZ);
}

// A role-4 record of a wave: the next crate's contents and, with a charge and drop points, the
// indicator's charge that ends in the drop.
void MapLayerHelper::StartAirDrop(const _SHIP_DATA& record) {
  // Kept in members because the drop happens later, when the charge ends and AirPackageDrop reads
  // them.
  m_airDropCoins = record.coinsOnKill;
  m_airDropExp = record.expOnKill;
  if (record.extra.size() >= 2) {
    // A percentage and a length in sixtieths of a second: extra values 35 and 300 mean a chance of
    // 0.35 and a charge of 5 seconds.
    m_airDropChance = std::clamp(float(record.extra[0]) / 100.0f, 0.0f, 1.0f);
    m_airDropCharge = float(record.extra[1]) / 60.0f;
  } else {
    m_airDropCharge = 0;
  }
  // Without a charge, a drop point or the indicator, the record changes the stored values and
  // starts nothing.
  if (!(m_airDropCharge > 0) || m_airDropPoints.empty() || !m_airDropIndicator) return;
  m_airDropIndicator->setVisible(true);
  m_airDropIndicator->setOpacity(255);
  // Ends the pulse or fade left from an earlier drop, which would go on changing the scale or the
  // opacity just set. Stopping the progress also cancels a charge still running, so its drop does
  // not happen as well.
  m_airDropIndicator->stopAllActions();
  m_airDropProgress->stopAllActions();
  m_airDropProgress->setOpacity(255);
  m_airDropIndicator->runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(0.5f, 1.05f), kv::ScaleTo::create(0.5f, 1.0f))));
  m_airDropProgress->runAction(kv::Sequence::create(
      kv::ProgressFromTo::create(m_airDropCharge, 0, 100),
      kv::CallFunc::create(this, callfunc_selector(MapLayerHelper::AirPackageDrop))));
}

void MapLayerHelper::AirPackageDrop() {
  if (m_airDropIndicator) {
    m_airDropIndicator->stopAllActions();
    m_airDropIndicator->runAction(kv::FadeOut::create(kFade));
    m_airDropProgress->runAction(kv::FadeOut::create(kFade));
  }
  if (m_airDropPoints.empty()) return;
  const int index = AirDropIndex(kv::random01(), int(m_airDropPoints.size()));
  // Stays "none" in the report when there is no map node or the dropper could not be made.
  const char* transport = "none";
  if (m_mapNode) {
    if (AirPackageDropper* dropper =
            AirPackageDropper::create(m_airDropCoins, m_airDropExp, m_airDropChance)) {
      m_mapNode->addChild(dropper, AirPackageDropper::kZ);
      dropper->Fire(kv::Vec2(0, 0), m_airDropPoints[size_t(index)]);
      transport = "plane";
    }
  }
  char fields[160];
  std::snprintf(fields, sizeof fields, "point=%d coins=%d exp=%d chance=%g transport=%s", index,
                m_airDropCoins, m_airDropExp, double(m_airDropChance), transport);
  ReportEvent("airdrop", fields);
}

void MapLayerHelper::DropAirPackage(int coins, int exp, float coinChance, const kv::Vec2& from,
                                    const kv::Vec2& to) {
  if (!m_mapNode) return;
  AirPackage* crate = AirPackage::create(coins, exp, coinChance);
  if (!crate) return;
  // The crate joins the map and the list before it starts to fall, so TouchAirPackage tests it
  // from then on.
  AddPackage(crate);
  crate->FallTo(from, to);
}

void MapLayerHelper::AddPackage(AirPackage* crate) {
  if (!crate || !m_mapNode) return;
  AddToMainNode(crate, kCrateZ);
  // Nothing is retained here; the map node holds the crate, so it must leave the list before it is
  // destroyed.
  m_airPackages.push_back(crate);
}

void MapLayerHelper::RemoveAirPackageFromList(AirPackage* crate) {
  auto it = std::find(m_airPackages.begin(), m_airPackages.end(), crate);
  // A crate no longer listed is ignored, so a second call does nothing and does not touch its
  // marker.
  if (it == m_airPackages.end()) return;
  m_airPackages.erase(it);
  crate->RemoveMarker();
}

bool MapLayerHelper::TouchAirPackage(const kv::Vec2& mapPoint) {
  for (AirPackage* crate : m_airPackages) {
    if (!crate->CheckTouched(mapPoint)) continue;
    // The erase invalidates the loop's iterators, so the method has to return at once. One touch
    // thus takes at most one crate, the first in the list that it hits.
    RemoveAirPackageFromList(crate);
    crate->removeFromParentAndCleanup(true);
    return true;
  }
  return false;
}
