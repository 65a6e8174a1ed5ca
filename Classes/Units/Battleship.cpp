// A ship's creation from its records, its entry onto the map and its exit, and the oil fetch.

#include "Units/Battleship.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Units/BattleEffects.h"
#include "Units/ShipSprite.h"

namespace {

// Hit points scaled by the difficulty, kept in 1..INT_MAX whatever the record holds.
int ScaledMaxHp(int hp, float factor) {
  const double scaled = double(hp) * double(factor);
  // The test is negated so that a NaN product also gives 1, since any comparison with NaN is
  // false. Fractions are cut: 15 at factor 1.25 makes 18.75 and returns 18.
  if (!(scaled >= 1.0)) return 1;
  if (scaled >= double(INT_MAX)) return INT_MAX;
  return int(scaled);
}

bool HasFrame(const std::string& name) {
  return kv::SpriteFrameCache::getInstance()->spriteFrameByName(name) != nullptr;
}

// A sprite of a frame of the battle atlas, or nullptr when the atlas lacks it, so a missing
// picture leaves the piece out rather than drawing a placeholder into a batch.
kv::Sprite* FrameSprite(const std::string& name) {
  return HasFrame(name) ? kv::Sprite::createWithSpriteFrameName(name) : nullptr;
}

}  // namespace

// The ship comes back autoreleased, so a caller that wants to keep it must retain it or give it a
// parent.
Battleship* Battleship::create(int typeId) {
  auto* ship = new Battleship(typeId);
  if (!ship->init()) {
    delete ship;
    return nullptr;
  }
  ship->autorelease();
  return ship;
}

// These values hold until a record fills the speed and the first entry measures the weapons. A
// type without a record keeps the default flags, because ReadTypeRecord returns on null.
Battleship::Battleship(int typeId) : m_typeId(typeId) {
  m_speed = 40;
  m_range = 100;
  m_fireInterval = 1.0f;
  ReadTypeRecord(StageData::GetInstance()->GetShipTypeData(typeId));
}

Battleship::~Battleship() = default;

void Battleship::ReadTypeRecord(const _SHIP_TYPE_DATA* type) {
  if (!type) return;
  m_isBase = type->IsBase();
  m_isOilShip = type->IsOilShip();
  m_oilPeriod = 0;
  // The period is taken only when a fourth entry exists and is positive. Otherwise it stays 0, and
  // RestartOilFetchIfInField then starts no fetch.
  if (m_isOilShip && type->extra.size() >= 4 && type->extra[3] > 0) m_oilPeriod = type->extra[3];
}

// --- Data ---

void Battleship::SetUnitDataFromList(const _SHIP_DATA& record, bool applyDifficulty) {
  m_baseSpeed = float(record.speed);
  SetSpeedValue(m_baseSpeed);
  float factor = 1.0f;
  // The factor stays 1 without a layer or when the layer reports zero or less. At a factor of 1.5,
  // a record of 400 hit points gives 600.
  if (MapLayerHelper* layer = MapLayerHelper::Peek(); layer && applyDifficulty) {
    const float m = layer->GetEnemyHpFactor();
    if (m > 0) factor = m;
  }
  m_maxHp = ScaledMaxHp(record.hp, factor);
  m_hp = m_maxHp;
  m_hpPercent = 1.0f;
  m_coinReward = record.coinsOnKill;
  m_expReward = record.expOnKill;
  m_roleType = record.roleType;
  m_weaponsA = record.weaponsA;
  m_weaponsB = record.weaponsB;
  const _SHIP_TYPE_DATA* type = record.GetShipTypeData();
  if (type) {
    m_isBase = type->IsBase();
    m_isOilShip = type->IsOilShip();
    m_acePointsWorth = type->acePointsOnKill;
  }
  m_oilLoad = record.GetLoad(0);
  // Building comes last because it works from m_weaponsA and m_weaponsB, which must already hold
  // this record's lists.
  BuildWeapons(false);
}

// Speed and hit points follow the save's levels even when useDefaults is set; only the weapons and
// the oil load change with it. The difficulty does not scale these ships, hence the fixed factor
// 1.
void Battleship::SetUnitDataFromSave(const _SHIP_DATA& record, bool useDefaults) {
  const UnitSaveData* save = GameData::GetInstance()->GetUnitSaveData(record.id);
  const int hpLevel = save ? save->hpLevel : 0;
  const int speedLevel = save ? save->speedLevel : 0;
  m_baseSpeed = float(record.GetSpeed(speedLevel));
  SetSpeedValue(m_baseSpeed);
  m_maxHp = ScaledMaxHp(record.GetHP(hpLevel), 1.0f);
  m_hp = m_maxHp;
  m_hpPercent = 1.0f;
  m_coinReward = 0;
  m_expReward = 0;
  m_roleType = record.roleType;
  if (const _SHIP_TYPE_DATA* type = record.GetShipTypeData()) {
    m_isBase = type->IsBase();
    m_isOilShip = type->IsOilShip();
  }
  m_weaponsA.clear();
  m_weaponsB.clear();
  // Defaults take the first A weapon, plus all B weapons for a base or the catalogue's level 1
  // weapons of kinds 0 and 1 for another ship. Without defaults, the save supplies its own lists
  // and load level. With neither, both lists stay empty.
  if (useDefaults) {
    if (!record.weaponsA.empty()) m_weaponsA.push_back(record.weaponsA.front());
    if (m_isBase) {
      m_weaponsB = record.weaponsB;
    } else {
      for (int kind : {0, 1})
        if (const _WEAPON_DATA* weapon = StageData::GetInstance()->GetWeaponDataByLv(kind, 1))
          m_weaponsB.push_back(weapon->id);
    }
    m_oilLoad = record.GetLoad(0);
  } else if (save) {
    m_weaponsA = save->weaponsA;
    m_weaponsB = save->weaponsB;
    m_oilLoad = record.GetLoad(save->loadLevel);
  } else {
    m_oilLoad = record.GetLoad(0);
  }
  BuildWeapons(true);
}

// --- Entering and leaving ---

void Battleship::onEnter() {
  Vehicle::onEnter();
  MapLayerHelper* layer = MapLayerHelper::Peek();

  // The wave and the marker are made anew on each entry because onExit drops them, whereas the
  // pieces from BuildVisuals stay children of the ship.
  m_waterWave = FrameSprite("water_wave_1.png");
  if (m_waterWave && layer) layer->AddWaterEffect(m_waterWave.get());

  if (layer && !layer->IsScriptMode()) {
    const char* marker = !m_isMyForce  ? "bat_trangle_red.png"
                         : m_isControl ? "bat_trangle_blue.png"
                                       : "bat_trangle_gray.png";
    m_marker = FrameSprite(marker);
    if (m_marker) {
      m_marker->setAnchorPoint(kv::Vec2(0.5f, 1.0f));
      m_marker->setVisible(false);
      layer->AddUIElement(m_marker.get());
    }
  }

  if (!m_built) BuildVisuals();

  SetAnim(false);
  if (m_waterWave) {
    m_waterWave->setRotation(GetRotation());
    m_waterWave->setPosition(getPosition());
  }

  scheduleUpdate();
  // The timer starts after BuildVisuals because the first entry settles the fire interval there,
  // through SetWeaponRanges.
  StartFireTimer();

  // Only an oil ship has a board. Progress left from an earlier stay is thrown away, and the bar
  // starts again from 0 if the ship enters in a field.
  if (m_oilBoard) {
    StopOilFetch();
    RestartOilFetchIfInField();
  }
  StartFade();
}

// The pieces that live on the ship itself, made once.
void Battleship::BuildVisuals() {
  m_built = true;
  m_sprite = ShipSprite::create(m_typeId, true);
  if (m_sprite) addChild(m_sprite, 0);

  m_rangeCircle = FrameSprite("range_ship.png");
  if (m_rangeCircle) {
    m_rangeCircle->setVisible(false);
    addChild(m_rangeCircle);
  }

  if (kv::ParticleSystem* smoke = kv::ParticleSmoke::create()) {
    m_smoke = smoke;
    m_smoke->setScale(0.2f);
    if (kv::Texture2D* texture = kv::TextureCache::getInstance()->addImage("fire.png"))
      m_smoke->setTexture(texture);
    m_smoke->setPosition(0, 0);
    m_smoke->setPositionType(kv::ParticlePositionType::Relative);
    m_smoke->stopSystem();
    addChild(m_smoke);
  }

  // This also scales the selection circle, so the circle has to exist by now.
  SetWeaponRanges();

  if (m_isBase) BuildHpPips();

  if (m_isOilShip) {
    m_oilBoard = FrameSprite("bat_oil_fetch_board.png");
    if (m_oilBoard) {
      m_oilBoard->setPosition(m_sprite ? m_sprite->getPosition() : kv::Vec2(0, 0));
      m_oilBoard->setVisible(false);
      addChild(m_oilBoard, 2);
      if (kv::Sprite* bar = FrameSprite("bat_oil_fetch_progress.png")) {
        m_oilProgress = kv::ProgressTimer::create(bar);
        if (m_oilProgress) {
          const kv::Size board = m_oilBoard->getContentSize();
          m_oilProgress->setPosition(board.width / 2, board.height / 2);
          m_oilProgress->setPercentage(0);
          m_oilBoard->addChild(m_oilProgress);
        }
      }
    }
  }

  // The icon stays hidden until AddAcePoint raises the first level. Ships without one can still
  // gain levels, as that method checks for null.
  if (m_isMyForce && !m_isBase) {
    m_aceIcon = HasFrame("ace_icon1.png") ? kv::Sprite::createWithSpriteFrameName("ace_icon1.png")
                                          : nullptr;
    if (m_aceIcon) {
      m_aceIcon->setPosition(15, 20);
      m_aceIcon->setVisible(false);
      addChild(m_aceIcon);
    }
  }
}

// The wave and the marker hang in the layer, not under the ship, so they would stay on the map if
// they were not removed here.
void Battleship::onExit() {
  if (m_marker) {
    m_marker->removeFromParentAndCleanup(true);
    m_marker.reset();
  }
  if (m_waterWave) {
    m_waterWave->removeFromParentAndCleanup(true);
    m_waterWave.reset();
  }
  Vehicle::onExit();
}

// --- Geometry and names ---

kv::Rect Battleship::Rect() const {
  const kv::Vec2 position = getPosition();
  if (!m_sprite) return kv::Rect(position.x, position.y, 0, 0);
  const kv::Size size = m_sprite->getContentSize();
  const kv::Vec2 anchor = m_sprite->getAnchorPoint();
  // The anchor offset turns the position into the rectangle's origin: a 60 by 40 picture anchored
  // at its centre and standing at (100, 100) gives an origin of (70, 80).
  return kv::Rect(position.x - size.width * anchor.x, position.y - size.height * anchor.y,
                  size.width, size.height);
}

void Battleship::SetRotation(float degrees) {
  Vehicle::SetRotation(degrees);
  if (m_waterWave) m_waterWave->setRotation(GetRotation());
}

std::string Battleship::GetImageName() const { return GetShipImageName(m_typeId); }

std::string Battleship::GetShipImageName(int typeId) {
  const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId);
  return type ? type->image + ".png" : "";
}

std::string Battleship::GetShipPaintingImageName(int typeId) {
  const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId);
  return type ? type->image + "_p.png" : "";
}

void Battleship::SetEnableShipTransparency(bool on, float delay, float hidden) {
  m_fadeEnabled = on;
  m_fadeDelay = delay;
  m_fadeHidden = hidden;
}

// --- Oil fetch ---

bool Battleship::StandsInOilField() const {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  return layer && layer->IsInOilField(getPosition());
}

void Battleship::RestartOilFetchIfInField() {
  if (m_oilPeriod > 0 && StandsInOilField()) {
    if (m_oilBoard) m_oilBoard->setVisible(true);
    StartOilFetch();
  }
}

// The period is in frames and the action in seconds, so 300 frames fill the bar in 5 seconds. Any
// earlier run is stopped first, so two sequences cannot both reach OilFetchDone.
void Battleship::StartOilFetch() {
  if (!m_oilProgress) return;
  m_oilProgress->stopAllActions();
  m_oilProgress->setPercentage(0);
  m_oilProgress->runAction(kv::Sequence::create(
      kv::ProgressTo::create(float(m_oilPeriod) / 60.0f, 100),
      kv::CallFunc::create(this, callfunc_selector(Battleship::OilFetchDone))));
}

void Battleship::StopOilFetch() {
  if (m_oilBoard) m_oilBoard->setVisible(false);
  if (m_oilProgress) {
    m_oilProgress->stopAllActions();
    m_oilProgress->setPercentage(0);
  }
}

// The conditions are checked again because the ship may have died or left the field while the bar
// filled. A payment starts the next round, so a load of 20 with a period of 300 frames earns 20
// coins every 5 seconds while the ship stays.
void Battleship::OilFetchDone() {
  if (!m_isOilShip || m_oilLoad <= 0 || IsDead() || !StandsInOilField()) return;
  GameData::GetInstance()->AddCoin(m_oilLoad, true);
  if (MapLayerHelper* layer = MapLayerHelper::Peek())
    layer->AddCoinEffect(m_oilLoad, getPosition() + kv::Vec2(0, 3), 0);
  RestartOilFetchIfInField();
}
