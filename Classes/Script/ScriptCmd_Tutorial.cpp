/*
 * Runs the tutorial records of a battle script. An Excute that returns true puts the script to
 * sleep until its callback fires, as the control request does and the assistant can; the rest
 * return false and the next command follows at once. A command that lacks the host layer or
 * manager it depends on does nothing and does not wait. Hints and assistant boxes go into the
 * manager's UI list with their tag set, and the removal command later finds them there by that
 * tag.
 */
#include "Script/ScriptCmd_Tutorial.h"

#include <algorithm>

#include "Actions/CompositeActions.h"
#include "Animation/AnimatePacker.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "Script/ScriptManager.h"
#include "Script/TutorialTextBox.h"
#include "Sprites/Animate.h"
#include "Sprites/Sprite.h"
#include "Tmx/TMXTiledMap.h"

namespace {

constexpr float kDesignHalfWidth = 512;
constexpr float kDesignHalfHeight = 384;

// On a window 1280 wide the shift is 512 - 640 = -128, so offset -500 becomes -628 and lands at x
// = 12, as far from the left edge as on the design screen; +500 becomes 628 and lands at 1268, 12
// from the right. Offset 0 takes the first branch and lands at 512.
float KeepEdgeDistance(float offset, float designHalf, float windowHalf) {
  const float shift = designHalf - windowHalf;
  return offset <= 0 ? offset + shift : offset - shift;
}

// Puts a hint on the screen (map layer) or on the map (map node) at the command's position.
bool PlaceHint(MapLayerHelper* host, kv::Node* hint, int screenZ, const kv::Vec2& position,
               bool screen, kv::Vec2* placed) {
  if (screen) {
    *placed = ScriptScreenPosition(position);
    host->addChild(hint, screenZ);
    return true;
  }
  kv::Node* map = host->GetMapNode();
  // On failure the hint has no parent and the position is not written, so callers must stop here.
  if (!map) return false;
  *placed = host->TilePositionFromCood(position);
  map->addChild(hint, kHintMapZ);
  return true;
}

}  // namespace

kv::Vec2 ScriptScreenPosition(const kv::Vec2& offset) {
  const kv::Size window = kv::Director::getInstance()->getWinSize();
  const float halfW = window.width / 2;
  const float halfH = window.height / 2;
  return kv::Vec2(halfW + KeepEdgeDistance(offset.x, kDesignHalfWidth, halfW),
                  halfH + KeepEdgeDistance(offset.y, kDesignHalfHeight, halfH));
}

bool ScriptCmd_ShowPlayView::Excute() {
  if (m_hostLayer) m_hostLayer->ShowPlayView(m_show);
  return false;
}

bool ScriptCmd_EnableTouch::Excute() {
  if (!m_hostLayer) return false;
  m_hostLayer->setTouchEnabled(m_enable);
  m_hostLayer->CleanTouch();
  return false;
}

bool ScriptCmd_Control::Excute() {
  // Without a callback nothing could wake the script, so it must not wait.
  if (!m_manager || !m_callback) return false;
  ScriptControlManager& control = m_manager->GetControl();
  control.controlType = m_controlType;
  control.targetId = m_targetId;
  control.targetTile = m_tile;
  control.target = m_callback.GetTarget();
  control.callback = m_callback.GetSelector();
  return true;
}

bool ScriptCmd_SetMoney::Excute() {
  GameData::GetInstance()->SetCoin(std::max(0, m_coins));
  kv::NotificationCenter::getInstance()->postNotification(kNotificationUpdateCoin, nullptr);
  kv::NotificationCenter::getInstance()->postNotification(kNotificationUpdateBuyUnit, nullptr);
  return false;
}

bool ScriptCmd_ArrowText::Excute() {
  if (!m_hostLayer || !m_manager) return false;
  TutorialTextBox* box = TutorialTextBox::create();
  if (!box) return false;
  kv::Vec2 position;
  if (!PlaceHint(m_hostLayer, box, kArrowTextScreenZ, m_position, m_screen, &position))
    return false;
  box->SetString(TextData::GetString(m_textId));
  box->SetArrow(float(m_direction));
  box->SetPositionByArrow(position);
  box->setTag(m_tag);
  m_manager->AddToUIList(box);
  box->StartAnim();
  return false;
}

bool ScriptCmd_TouchHandEffect::Excute() {
  if (!m_hostLayer || !m_manager) return false;
  // Fetched before the sprite is made, so a missing animation leaves no empty node on the map.
  kv::Animate* animate = AnimatePacker::getInstance()->getAnimate("touch_hand");
  if (!animate) return false;
  kv::Sprite* hand = kv::Sprite::create();
  if (!hand) return false;
  // The point a tenth along the width and nine tenths along the height lands on the position, not
  // the picture's middle.
  hand->setAnchorPoint(kv::Vec2(0.1f, 0.9f));
  hand->setOpacity(200);
  kv::Vec2 position;
  if (!PlaceHint(m_hostLayer, hand, kTouchHandScreenZ, m_position, m_screen, &position))
    return false;
  hand->setPosition(position);
  hand->runAction(kv::RepeatForever::create(animate));
  hand->setTag(m_tag);
  m_manager->AddToUIList(hand);
  return false;
}

bool ScriptCmd_RemoveUITag::Excute() {
  if (m_manager && m_tag >= 0) m_manager->RemoveFromUIList(m_tag);
  return false;
}

bool ScriptCmd_Assistant::Excute() {
  // ScriptCmd_RemoveUITag ignores negative tags, so it could never take such a box away.
  if (!m_hostLayer || !m_manager || m_tag < 0) return false;
  // The box gets the callback only when the script will really sleep; otherwise a null target and
  // selector are passed.
  const bool wait = m_wait && m_callback;
  kv::Node* box =
      m_hostLayer->AddAssistantBox(m_textId, true, wait ? m_callback.GetTarget() : nullptr,
                                   wait ? m_callback.GetSelector() : nullptr);
  if (!box) return false;
  box->setTag(m_tag);
  m_manager->AddToUIList(box);
  return wait;
}
