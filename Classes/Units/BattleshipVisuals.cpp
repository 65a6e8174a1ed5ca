// What a ship shows besides its picture: the bow wave, the off-screen marker, the selection
// circle, the state icon and the stealth fade.

#include <cmath>

#include "Actions/Actions.h"
#include "Animation/AnimatePacker.h"
#include "Battle/MapLayerHelper.h"
#include "Common/CommonHelper.h"
#include "Sprites/Animate.h"
#include "Sprites/Sprite.h"
#include "Units/Battleship.h"

namespace {

// Keeps the pictures around a ship in step with its state. SetAnim is called by update when the
// ship starts or stops, and UpdateMarker once per frame; the circle, icon and fade change on
// request and then run as engine actions. Selected, UnSelected and ShowHighlight share
// m_rangeCircle, so each stops the actions the others left on it. The stealth fade also reaches
// into movement, since the wave opacity it sets decides whether wake marks are laid.
constexpr float kHighlightWidth = 200;  // points across the highlight circle
constexpr int kFadeActionTag = 324;     // the stealth fade, on the picture

}  // namespace

// --- Bow wave ---

void Battleship::SetAnim(bool moving) {
  if (!m_waterWave) return;
  m_waterWave->stopAllActions();
  if (kv::Animate* animate = AnimatePacker::getInstance()->getAnimate(
          moving ? "ship_water_wave" : "ship_water_wave_stop"))
    m_waterWave->runAction(kv::RepeatForever::create(animate));
  const kv::Size wave = m_waterWave->getContentSize();
  const kv::Size picture = GetSpriteSize();
  if (!(wave.width > 0) || !(wave.height > 0)) return;
  if (moving) {
    // The wave is sized against the ship's picture: a picture 100 wide and a wave 50 wide give 100
    // x 1.4 / 50 x 0.85 = 2.38, so the wave shows 119 wide.
    m_waterWave->setScaleX(picture.width * 1.4f / wave.width * 0.85f);
    m_waterWave->setScaleY(picture.height / wave.height * 0.7f);
  } else if (m_isBase) {
    m_waterWave->setScaleX(picture.width * 1.3f / wave.width);
    m_waterWave->setScaleY(picture.height * 1.05f / wave.height);
  } else {
    m_waterWave->setScaleX(picture.width * 1.05f / wave.width);
    m_waterWave->setScaleY(picture.height * 0.95f / wave.height);
  }
}

// --- Off-screen marker ---

// On the screen's edge where the line from the screen's centre to the ship leaves it, pointing
// out; a marker on the bottom edge stands clear of the bottom bar's free strip.
void Battleship::UpdateMarker() {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!m_marker || !layer) return;
  const kv::Rect visible = layer->GetVisibleRect();
  const kv::Vec2 position = getPosition();
  if (visible.containsPoint(position)) {
    m_marker->setVisible(false);
    return;
  }
  m_marker->setVisible(true);
  float side = 0;
  const kv::Vec2 edge = CommonHelper::LineIntersectRect(position, visible, side);
  // Map points become screen points: an edge point 300 right of the visible origin at map scale
  // 0.5 lands at x = 150.
  kv::Vec2 at = (edge - visible.origin) * layer->GetMapScale();
  if (side == 270) {
    const kv::Rect menu = layer->GetMenuSpaceRect();
    at.y += menu.origin.y;
    if (!(at.x > menu.getMinX() && at.x < menu.getMaxX())) at.y += menu.size.height;
  }
  m_marker->setPosition(at);
  m_marker->setRotation(side - 90);
}

// --- Selection ---

void Battleship::Selected() {
  m_selected = true;
  if (!m_rangeCircle) return;
  const float width = m_rangeCircle->getContentSize().width;
  // Without this, the shrink and hide of a recent UnSelected would go on and hide the circle
  // again.
  m_rangeCircle->stopAllActions();
  m_rangeCircle->setVisible(true);
  m_rangeCircle->setScale(0);
  // The end scale makes the circle's radius equal m_range: a range of 150 on art 100 wide gives 3.
  // The spin starts after the growth.
  m_rangeCircle->runAction(kv::Sequence::create(
      kv::ScaleTo::create(0.1f, width > 0 ? 2 * m_range / width : 0),
      kv::CallFunc::create(this, callfunc_selector(Battleship::StartCircleSpin))));
}

void Battleship::StartCircleSpin() {
  if (m_rangeCircle)
    m_rangeCircle->runAction(kv::RepeatForever::create(kv::RotateBy::create(1, 5)));
}

void Battleship::UnSelected() {
  m_selected = false;
  if (!m_rangeCircle) return;
  m_rangeCircle->stopAllActions();
  m_rangeCircle->runAction(kv::Sequence::create(kv::ScaleTo::create(0.1f, 0), kv::Hide::create()));
}

void Battleship::ShowHighlight(bool on) {
  if (!m_rangeCircle) return;
  m_rangeCircle->stopAllActions();
  m_rangeCircle->setVisible(on);
  const float width = m_rangeCircle->getContentSize().width;
  // The highlight has a fixed size whatever the ship's range; art 100 wide gets scale 2.
  if (on && width > 0) m_rangeCircle->setScale(kHighlightWidth / width);
}

void Battleship::ShowStateIcon(bool on) {
  if (!on) {
    if (m_stateIcon) {
      m_stateIcon->stopAllActions();
      m_stateIcon->setVisible(false);
    }
    return;
  }
  if (!m_stateIcon) {
    m_stateIcon = kv::Sprite::createWithSpriteFrameName("ship_selected_icon2.png");
    m_stateIcon->setAnchorPoint(kv::Vec2(0.5f, 0.0f));
    addChild(m_stateIcon);
  }
  // A repeated call would otherwise leave two bobbing actions pulling at the icon.
  m_stateIcon->stopAllActions();
  m_stateIcon->setPosition(0, 0);
  m_stateIcon->setVisible(true);
  m_stateIcon->runAction(kv::RepeatForever::create(kv::Sequence::create(
      kv::MoveTo::create(0.5f, kv::Vec2(0, 5)), kv::MoveTo::create(0.5f, kv::Vec2(0, 0)))));
}

// --- Stealth fade ---

void Battleship::StartFade() {
  if (!m_sprite || !m_fadeEnabled) return;
  // Times that are NaN, infinite, zero or negative start no fade.
  if (!(m_fadeDelay > 0) || !(m_fadeHidden > 0) || !std::isfinite(m_fadeDelay) ||
      !std::isfinite(m_fadeHidden))
    return;
  // Stopped by tag, because the picture also carries the turn that StartMove gives it.
  m_sprite->stopActionByTag(kFadeActionTag);
  // With a delay of 10 s and 5 s hidden, one round takes 10 + 3 + 5 + 3 = 21 s. The wave goes
  // before the picture fades out and returns once the picture is back.
  kv::Action* fade = kv::RepeatForever::create(kv::Sequence::create(
      kv::DelayTime::create(m_fadeDelay),
      kv::CallFunc::create(this, callfunc_selector(Battleship::HideWaterWave)),
      kv::FadeOut::create(3), kv::DelayTime::create(m_fadeHidden), kv::FadeIn::create(3),
      kv::CallFunc::create(this, callfunc_selector(Battleship::ShowWaterWave))));
  fade->setTag(kFadeActionTag);
  m_sprite->runAction(fade);
}

void Battleship::HideWaterWave() {
  if (m_waterWave) m_waterWave->setOpacity(0);
}

void Battleship::ShowWaterWave() {
  if (m_waterWave) m_waterWave->setOpacity(255);
}
