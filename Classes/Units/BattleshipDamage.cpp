// A ship's damage and death: hits, the kill's credit, the sinking and its wreck, the rewards, ace
// points and a base's hit point pips.

#include <algorithm>
#include <climits>
#include <cmath>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Common/SoundArchive.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/ShipSprite.h"

namespace {

kv::SpriteFrame* Frame(const char* name) {
  return kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
}

void AddExplosion(const kv::Vec2& position, const char* animation, int z) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  if (ExplodeEffectNode* explosion = ExplodeEffectNode::create(position, animation, false))
    layer->AddEffect(explosion, z);
}

// The callbacks of a wreck's sinking; one per wreck, kept alive by its actions.
class WreckSinking : public kv::Ref {
 public:
  static WreckSinking* create() { return kv::createAutoreleased<WreckSinking>(); }
  bool init() { return true; }

  // A small explosion somewhere on the wreck: a whole-point offset within half its smaller side.
  void SmallBurst(kv::Node* wreck) {
    kv::Size size(6, 6);  // a wreck that is no sprite counts as this small
    if (dynamic_cast<kv::Sprite*>(wreck)) size = wreck->getContentSize();
    // The offset is a whole number from -e to e. For an 80 by 30 wreck e is 15, so the draw is
    // scaled by 31, floored to 0..30 and shifted to -15..15.
    const int e = std::clamp(int(std::min(size.width, size.height) / 2), 0, 4096);
    const int dx = int(std::floor(kv::random01() * (2 * e + 1))) - e;
    const int dy = int(std::floor(kv::random01() * (2 * e + 1))) - e;
    AddExplosion(wreck->getPosition() + kv::Vec2(float(dx), float(dy)), "explode_small", 2);
  }

  // The large explosion; the wreck darkens, fades and shrinks away.
  void LastBurst(kv::Node* wreck) {
    wreck->setColor(kv::Color3B(128, 128, 128));
    wreck->setOpacity(220);
    if (MapLayerHelper* layer = MapLayerHelper::Peek()) {
      if (ExplodeEffectNode* explosion =
              ExplodeEffectNode::create(wreck->getPosition(), "ship_explode", false)) {
        // The explosion is drawn at full scale for a wreck 100 points high; one 150 points high
        // gets 1.5.
        explosion->setScale(wreck->getContentSize().height / 100.0f);
        layer->AddEffect(explosion, 1);
      }
    }
    // The fade and the shrink run side by side with the same timing. The wreck removes itself at
    // the end of the fade, after 1.5 seconds.
    wreck->runAction(kv::Sequence::create(kv::DelayTime::create(0.3f), kv::FadeOut::create(1.2f),
                                          kv::RemoveSelf::create()));
    wreck->runAction(
        kv::Sequence::create(kv::DelayTime::create(0.3f), kv::ScaleTo::create(1.2f, 0.95f)));
  }
};

}  // namespace

// --- Damage ---

void Battleship::Damage(int amount, kv::Node* attacker, bool showHit) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (layer && (layer->IsBattleOver() || layer->GetBattleState() == kBattleVictory ||
                layer->GetBattleState() == kBattleDefeat))
    return;
  // Several hits in one frame reach a ship that is already sinking; only the first one counts.
  if (IsDead()) return;
  if (!m_lockHp) {
    // The subtraction runs in 64 bits because a large negative amount would overflow an int; the
    // clamp then makes the conversion back well defined.
    const long long loss = m_isBase ? 1 : amount;
    const long long left = std::clamp<long long>(m_hp - loss, INT_MIN, INT_MAX);
    m_hp = int(left);
    if (m_hp <= 0) {
      m_hp = 0;
      // SetDead takes effect at once, so the branch below already sees a dead ship and goes to the
      // credit instead of the hit effects. With 30 hit points, a blow of 50 leaves -20, which is
      // stored as 0.
      SetDead();
    }
  }
  if (showHit && !IsDead()) {
    AddExplosion(getPosition(), "explode_small", 0);
    if (layer)
      if (BangEffectNode* bang = BangEffectNode::create(getPosition() + kv::Vec2(0, 25)))
        layer->AddEffect(bang);
  } else if (IsDead() && !m_isMyForce && !m_isControl && !(layer && layer->IsScriptMode())) {
    CreditKill(attacker);
  }
  RefreshHp();
}

// The attacker is only compared with the player's list of this moment, never followed on its
// own, so an attacker that has left the list (or was never a unit) earns nothing.
void Battleship::CreditKill(kv::Node* attacker) {
  // With no attacker known, the kill counts for the player, but the killer's serial stays 0 and
  // nobody gains ace points.
  if (!attacker) {
    GameData::GetInstance()->AddShipKillNum(m_typeId);
    m_killCredited = true;
    return;
  }
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  const UnitList& mine = layer->GetMyForce();
  auto found = std::find_if(mine.begin(), mine.end(), [attacker](const Vehicle* unit) {
    return static_cast<const kv::Node*>(unit) == attacker;
  });
  if (found == mine.end()) return;
  Vehicle* killer = *found;
  // The serial is stored before the control check, so the death report names an allied NPC as the
  // killer even though its kill pays nothing.
  m_killerSerial = killer->GetBattleSerial();
  if (!killer->IsControl()) return;  // an allied NPC's kill pays nothing
  GameData::GetInstance()->AddShipKillNum(m_typeId);
  m_killCredited = true;
  if (!killer->IsDead() && !killer->IsBase() && m_acePointsWorth > 0)
    killer->AddAcePoint(m_acePointsWorth);
}

// Both timers stop here because the ship stays on the map until AfterDeath removes it, and it must
// neither fire nor earn in between.
void Battleship::SetDead() {
  StopOilFetch();
  StopFireTimer();
  Vehicle::SetDead();
}

// --- Sinking ---

void Battleship::AfterDeath() {
  if (m_deathHandled) return;
  m_deathHandled = true;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  const kv::Vec2 position = getPosition();
  AddExplosion(position + kv::Vec2(-6, 5), "explode_small", 3);

  // The wreck is added to the ship's parent, not to the ship, so it outlives the ship's own
  // removal below. A type without a record yields no sprite and leaves no wreck.
  if (kv::Node* parent = getParent()) {
    if (auto* wreck = dynamic_cast<kv::Sprite*>(ShipSprite::create(m_typeId, false))) {
      wreck->setColor(kv::Color3B(220, 220, 220));
      wreck->setPosition(position);
      wreck->setRotation(GetRotation());
      parent->addChild(wreck, getZOrder());
      RunDestroyAnim(wreck);
    }
  }

  // Keep the ship alive through the observers and its own removal below.
  kv::RefPtr<Battleship> self(this);
  // The order matters: observers are told while the ship is still in its list, the rewards are
  // paid before the report that carries them, and the ship leaves the list and the map last.
  kv::NotificationCenter::getInstance()->postNotification(kNotificationUnitDead, this);
  // These start at 0 because PayKillRewards writes only what it has paid.
  int coins = 0;
  int exp = 0;
  PayKillRewards(&coins, &exp);
  if (layer) {
    layer->OnUnitDeathReport(this, m_killerSerial, coins, exp);
    layer->RemoveUnitFromList(m_isMyForce, this);
  }
  removeFromParentAndCleanup(true);
}

void Battleship::PayKillRewards(int* coins, int* exp) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (m_isMyForce || m_isControl || !m_killCredited || (layer && layer->IsScriptMode())) return;
  const kv::Vec2 position = getPosition();
  if (m_coinReward > 0) {
    GameData::GetInstance()->AddCoin(m_coinReward, true);
    if (layer) layer->AddCoinEffect(m_coinReward, position, 0);
    *coins = m_coinReward;
  }
  if (m_expReward > 0) {
    const float factor = layer ? layer->GetExpDropFactor() : 1.0f;
    // Experience needs both a lucky draw and a layer to grant it. What the layer returns is
    // reported, which need not equal m_expReward.
    if (KillExpGranted(m_roleType, factor, kv::random01()) && layer)
      *exp = layer->GrantKillExperience(m_expReward, position);
  }
}

// A factor of 0.4 gives a chance of 0.2, and a factor of 3 still gives 0.5. The comparison is
// strict, so a factor of 0 grants nothing even at a draw of 0.
bool Battleship::KillExpGranted(int roleType, float dropFactor, double draw) {
  double chance = 0.5;
  if (roleType == 1) {
    chance = 1.0;
  } else {
    const double f = dropFactor < 0 ? 1.0 : double(dropFactor);
    if (f < 1) chance = 0.5 * f;
  }
  return draw < chance;
}

int Battleship::WreckBurstCount(const kv::Size& size) {
  // 110 = 30 + 80 and 51 = (61 + 100) - 110: a small and a large reference ship.
  const float n = (size.width + size.height - 110.0f) / 51.0f * 3.0f + 2.0f;
  if (!std::isfinite(n)) return 2;
  return int(std::clamp(n, 2.0f, 5.0f));
}

// The small bursts come 0.3 seconds apart and the last one follows the final pause. With three of
// them they start at 0, 0.3 and 0.6 seconds, and the large explosion at 0.9.
void Battleship::RunDestroyAnim(kv::Node* wreck) {
  if (!wreck) return;
  const int bursts = WreckBurstCount(wreck->getContentSize());
  WreckSinking* sinking = WreckSinking::create();
  std::vector<kv::FiniteTimeAction*> steps;
  for (int i = 0; i < bursts; ++i) {
    steps.push_back(kv::CallFuncN::create(sinking, callfuncN_selector(WreckSinking::SmallBurst)));
    steps.push_back(kv::DelayTime::create(0.3f));
  }
  steps.push_back(kv::CallFuncN::create(sinking, callfuncN_selector(WreckSinking::LastBurst)));
  wreck->runAction(kv::Sequence::create(steps));
}

// --- Ace points ---

void Battleship::AddAcePoint(int points) {
  m_acePoints = int(std::clamp<long long>((long long)m_acePoints + points, INT_MIN, INT_MAX));
  const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(m_typeId);
  // The level stops at 3, which also keeps the icon index below within its three names. A type
  // with fewer thresholds stops earlier.
  if (!type || m_aceLevel > 2 || size_t(m_aceLevel) >= type->aceThresholds.size()) return;
  const int threshold = type->aceThresholds[size_t(m_aceLevel)];
  // Points are a running total and are not spent on a level. With thresholds of 100 and 250, a
  // gain of 300 from zero reaches level 1 only; the next call then finds 250 already passed.
  if (threshold <= 0 || m_acePoints < threshold) return;
  m_aceLevel += 1;
  if (m_aceIcon) {
    static const char* const kIcons[] = {"ace_icon1.png", "ace_icon2.png", "ace_icon3.png"};
    if (kv::SpriteFrame* frame = Frame(kIcons[m_aceLevel - 1])) m_aceIcon->setDisplayFrame(frame);
    m_aceIcon->setVisible(true);
    // A pulse still running from the previous level is stopped so that two scale sequences do not
    // compete for the icon.
    m_aceIcon->stopAllActions();
    m_aceIcon->runAction(
        kv::Sequence::create(kv::ScaleTo::create(0.4f, 1.5f), kv::ScaleTo::create(0.4f, 1.0f)));
  }
  SoundArchive::GetInstance()->PlaySFX(kAceSound);
}

// --- Hit points ---

int Battleship::LitHpPips(int hp, int maxHp, bool* partial) {
  if (partial) *partial = false;
  if (maxHp < 1 || hp <= 0) return 0;
  // With 55 of 100 hit points the share is 550, which leaves a remainder of 50, so the last pip is
  // partial and rounding up lights 6. A single point out of 1000 still lights one.
  const long long share = 10LL * std::min(hp, maxHp);
  if (partial) *partial = share % maxHp != 0;
  return int(std::min<long long>(kHpPipCount, (share + maxHp - 1) / maxHp));
}

void Battleship::RefreshHp() {
  m_hpPercent = float(double(m_hp) / double(m_maxHp));
  if (m_pips.empty()) return;
  bool partial = false;
  const int lit = LitHpPips(m_hp, m_maxHp, &partial);
  kv::SpriteFrame* green = Frame("base_hp_green.png");
  kv::SpriteFrame* gold = Frame("base_hp_gold.png");
  kv::SpriteFrame* black = Frame("base_hp_black.png");
  if (!gold) gold = green;
  for (int i = 0; i < int(m_pips.size()); ++i) {
    // With six lit and the last one partial, pips 0 to 4 are green, 5 is gold and 6 to 9 are
    // black. A frame the atlas lacks leaves the pip's picture as it was.
    kv::SpriteFrame* frame = i >= lit ? black : (i == lit - 1 && partial ? gold : green);
    if (frame) m_pips[size_t(i)]->setDisplayFrame(frame);
  }
}

void Battleship::BuildHpPips() {
  // Without the green frame no pips are made, and RefreshHp then updates only the percentage.
  if (!Frame("base_hp_green.png")) return;
  m_pipBatch = kv::SpriteBatchNode::create("inbattle.png", 29);
  if (!m_pipBatch) return;
  addChild(m_pipBatch, 2);
  kv::Size size(0, 0);
  if (kv::SpriteFrame* frame =
          kv::SpriteFrameCache::getInstance()->spriteFrameByName(GetImageName()))
    size = frame->getOriginalSize();
  // The picture's height sets the row's start and its width sets how far below the ship it lies. A
  // picture 100 wide and 160 high puts the pips at x -50 to 4, 6 apart, and at y -60.
  const float x0 = -(size.height - 60) / 2;
  const float y0 = -size.width / 2;
  for (int i = 0; i < kHpPipCount; ++i) {
    kv::Sprite* pip = kv::Sprite::createWithSpriteFrameName("base_hp_green.png");
    pip->setRotation(0);
    pip->setPosition(x0 + 6.0f * float(i), y0 - 10);
    m_pipBatch->addChild(pip, 0);
    m_pips.push_back(pip);
  }
  // Every pip was created green, so this brings the row in line with the hit points the base has
  // now.
  RefreshHp();
}
