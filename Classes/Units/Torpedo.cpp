/*
 * Adds the torpedo's looks, sound and bubble trail to the tracking missile it derives from, and
 * changes what happens when its target dies. Entering the scene starts both a timer for bubbles
 * and the per-frame update.
 */
#include "Units/Torpedo.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Animate.h"
#include "Sprites/Sprite.h"
#include "Units/BattleEffects.h"
#include "Units/EffectParts.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBubbleInterval = 0.03f;
constexpr int kSoundTorpedo = 11;

}  // namespace

Torpedo* Torpedo::create(int side, const LauncherParam& param) {
  auto* torpedo = new Torpedo();
  if (!torpedo->initWithWeapon(side, param, nullptr, 0)) {
    delete torpedo;
    return nullptr;
  }
  torpedo->autorelease();
  return torpedo;
}

void Torpedo::onEnter() {
  kv::Node::onEnter();
  // The picture is built on the first entry only, while the timer, sound and update start on each
  // one.
  if (!m_picture) {
    m_picture = WeaponSprite("torpedo_1.png");
    if (m_picture) {
      m_picture->setOpacity(128);
      if (kv::Animation* animation = FindEffectAnimation("torpedo"))
        m_picture->runAction(kv::RepeatForever::create(kv::Animate::create(animation)));
      addChild(m_picture);
    }
  }
  schedule(schedule_selector(Torpedo::Bubble), kBubbleInterval);
  SoundArchive::GetInstance()->PlaySFX(kSoundTorpedo);
  scheduleUpdate();
}

void Torpedo::Bubble(float) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  // The heading is read from the picture, not from this node; without a picture the bubble appears
  // at the torpedo's own position.
  const float rotation = m_picture ? m_picture->getRotation() : 0.0f;
  const float d = m_picture ? 0.4f * m_picture->getContentSize().height : 0.0f;
  // Radians for the sine and cosine below: height 50 and rotation 0 give d = 20 and a = pi, so the
  // bubble lands at y + 20.
  const float a = (rotation + 180.0f) * kPi / 180.0f;
  const kv::Vec2 here = getPosition();
  SmokeEffectNode* bubble = SmokeEffectNode::create(
      kv::Vec2(here.x - d * std::sin(a), here.y - d * std::cos(a)), "smoke3.png");
  if (!bubble) return;
  bubble->SetEndScale(0.3f);
  layer->AddUnderWaterEffect(bubble);
}

void Torpedo::TargetDead(Vehicle* unit) {
  // Deaths of other units are ignored, and the null test keeps a null unit from matching an empty
  // target.
  if (!unit || unit != m_target.Get()) return;
  m_mode = kFlightStraight;
  m_target.Clear();
}
