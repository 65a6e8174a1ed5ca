// The wave call button with its entrance warnings, and the off-screen markers.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Actions/Actions.h"
#include "Battle/AirPackage.h"
#include "Battle/EnemyEntranceWarnningSprite.h"
#include "Battle/MapLayerHelper.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Data/StageData.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

namespace {

constexpr int kWaveButtonZ = 4;
constexpr int kWarningZ = 9;
constexpr uint8_t kWaveButtonOpacity = 220;
constexpr int kSoundCallWave = 21;
constexpr float kFade = 0.5f;

kv::Action* Pulse() {
  return kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(0.5f, 0.96f), kv::ScaleTo::create(0.5f, 1.0f)));
}

}  // namespace

void MapLayerHelper::InitWaveWaitBtn() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::Sprite* normal = kv::Sprite::createWithSpriteFrameName("bat_wave_start_btn.png");
  kv::Sprite* selected = kv::Sprite::createWithSpriteFrameName("bat_wave_start_btn.png");
  auto* button = kv::MenuItemSprite::create(normal, selected, this,
                                            menu_selector(MapLayerHelper::WaveWaitBtnCallback));
  const float imageHeight = normal->getContentSize().height;
  button->setPosition(visible.width / 2, visible.height - 0.8f * imageHeight);
  button->setOpacity(kWaveButtonOpacity);
  button->setCascadeOpacityEnabled(true);
  m_waveButton = button;

  m_waveProgress =
      kv::ProgressTimer::create(kv::Sprite::createWithSpriteFrameName("bat_wave_start_pg.png"));
  m_waveProgress->setType(kv::ProgressTimerType::Radial);
  m_waveProgress->setPosition(button->getContentSize().width / 2,
                              button->getContentSize().height / 2);
  button->addChild(m_waveProgress);

  m_waveMenu = kv::Menu::create(button);
  m_waveMenu->setPosition(0, 0);
  m_waveMenu->setVisible(false);
  addChild(m_waveMenu, kWaveButtonZ);

  AddWaveTip();
  SetWaveWaitBtnHide(false);
  m_waveProgressPercent = 100;
  m_waveProgress->setPercentage(100);
}

void MapLayerHelper::SetWaveWaitBtnHide(bool hide) {
  if (!m_waveMenu) return;
  m_waveButton->stopAllActions();
  m_waveProgress->stopAllActions();
  m_waveMenu->stopAllActions();
  if (hide) {
    m_waveButton->runAction(kv::FadeOut::create(kFade));
    m_waveProgress->runAction(kv::FadeOut::create(kFade));
    m_waveMenu->runAction(kv::Sequence::create(kv::DelayTime::create(kFade), kv::Hide::create()));
    m_waveButton->setEnabled(false);
    for (EnemyEntranceWarnningSprite* warning : m_entranceWarnings) warning->Destroy();
    m_entranceWarnings.clear();
    return;
  }
  m_waveButton->setOpacity(255);
  m_waveProgress->setOpacity(255);
  m_waveButton->setEnabled(true);
  m_waveMenu->setVisible(true);
  m_waveButton->setVisible(true);
  m_waveProgress->setVisible(true);
  m_waveButton->setScale(1);
  m_waveButton->runAction(Pulse());
  m_waveProgressPercent = 0;
  m_waveProgress->setPercentage(0);
  for (EnemyEntranceWarnningSprite* warning : m_entranceWarnings)
    warning->removeFromParentAndCleanup(true);
  m_entranceWarnings.clear();
  if (m_scriptMode || m_stageId < 0 || m_waveIndex < 0) return;
  const std::vector<int>& entrances =
      StageData::GetInstance()->GetWaveEntranceVec(m_stageId, m_waveIndex);
  for (const MapEffectNode& effect : m_entranceEffects) {
    if (std::find(entrances.begin(), entrances.end(), effect.id) == entrances.end()) continue;
    EnemyEntranceWarnningSprite* warning = EnemyEntranceWarnningSprite::create(float(effect.dir));
    if (!warning) continue;
    warning->setPosition(effect.position);
    AddToMainNode(warning, kWarningZ);
    m_entranceWarnings.push_back(warning);
  }
}

void MapLayerHelper::WaveWaitBtnCallback(kv::Ref*) {
  // The button shows only while the next wave is awaited; a call at any other time (an order of
  // the simulator, a late touch) must not restart the spawning or undo an ended battle. Calling
  // a wave early grants nothing.
  if (m_battleState != kBattleWaiting) return;
  StartWave();
  SoundArchive::GetInstance()->PlaySFX(kSoundCallWave);
}

void MapLayerHelper::UpdateWaveWaitBtn() {
  // A wait of 0 frames (or less) is over at once: the button shows full.
  m_waveProgressPercent =
      m_waveWaitTime <= 0 ? 100 : int(int64_t(m_stateCounter) * 100 / m_waveWaitTime);
  if (m_waveProgress) m_waveProgress->setPercentage(float(m_waveProgressPercent));
}

int MapLayerHelper::GetWaveWaitProgress() const { return m_waveProgressPercent; }

// --- Off-screen markers ---

void MapLayerHelper::UpdateMarkers() {
  for (EnemyEntranceWarnningSprite* warning : m_entranceWarnings)
    PlaceOffScreenMarker(warning, warning->GetMarker(), warning->GetMarkerArrow());
  for (AirPackage* crate : m_airPackages)
    PlaceOffScreenMarker(crate, crate->GetMarker(), crate->GetMarkerArrow());
}

void MapLayerHelper::PlaceOffScreenMarker(const kv::Node* owner, kv::Node* marker,
                                          kv::Node* arrow) const {
  if (!owner || !marker || !arrow || !owner->isVisible()) return;
  // The view widened by most of an arrow's width, so that an owner just past the edge, still
  // partly in sight, gets no marker.
  const kv::Rect visible = GetVisibleRect();
  const float grow = 0.8f * arrow->getContentSize().width;
  const kv::Rect view(visible.origin.x - grow / 2, visible.origin.y - grow / 2,
                      visible.size.width + grow, visible.size.height + grow);
  const kv::Vec2 target = owner->getPosition();
  if (view.containsPoint(target)) {
    marker->setVisible(false);
    return;
  }
  marker->setVisible(true);
  float side = 0;
  const kv::Vec2 crossing = CommonHelper::LineIntersectRect(target, view, side);
  // To the screen from the visible part's own origin: measured from the widened one, every
  // marker would shift by half the widening toward the top right, and the right edge's markers
  // would stand off the screen.
  const float scale = GetMapScale();
  kv::Vec2 at = (crossing - visible.origin) * scale;
  // Inward from the edge by most of the arrow's length.
  const float inward = 0.6f * arrow->getContentSize().height * marker->getScale();
  const float radians = (side + 90) * float(M_PI) / 180;
  at = at + kv::Vec2(inward * std::sin(radians), inward * std::cos(radians));
  if (side == 270) {
    // Above the bottom bar: the free strip where the marker stands over it, else the bar.
    const kv::Rect space = m_menuSpaceRect;
    if (at.x > space.getMinX() && at.x < space.getMaxX())
      at.y += space.origin.y;
    else
      at.y += space.origin.y + space.size.height;
  } else if (side == 90) {
    at.y -= inward;
  }
  marker->setPosition(at);
  arrow->setRotation(side + 90);
}
