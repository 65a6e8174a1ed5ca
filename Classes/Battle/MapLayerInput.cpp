// Fingers on the battle map: the gestures (drag, glide, pinch), the zoom and its toggle, the
// double tap's clock, and the back key.

#include <algorithm>
#include <cmath>

#include "Base/TimeTolerance.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/TextData.h"
#include "Dialog/TipDialog.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Tmx/TMXTiledMap.h"

namespace {

constexpr float kTapSlack = 10;       // points a finger may move on each axis and still tap
constexpr float kGlideMinSpeed = 10;  // a last step longer than this glides on
constexpr float kGlideDecay = 0.7f;
constexpr float kGlideGain = 1.5f;
constexpr double kGlideSeconds = 2;
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 1.2f;
// Scales the relative change in finger distance. Doubling the distance adds (2 - 1) * 0.2 = 0.2,
// which is the whole range from kMinZoom to kMaxZoom.
constexpr float kPinchGain = 0.2f;
constexpr float kZoomStep = 0.01f;
constexpr int64_t kDoubleTapMilliseconds = 400;
constexpr int kBackKeyText = 4002;

}  // namespace

void MapLayerHelper::registerWithTouchDispatcher() {
  kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -getZOrder(), true);
}

bool MapLayerHelper::IsHeldTouch(const kv::Touch* touch) const {
  return std::find(m_activeTouches.begin(), m_activeTouches.end(), touch) != m_activeTouches.end();
}

// Gives back the reference taken in onTouchBegan. A touch that is not held is ignored, so retain
// and release stay paired.
void MapLayerHelper::ForgetTouch(const kv::Touch* touch) {
  auto it = std::find(m_activeTouches.begin(), m_activeTouches.end(), touch);
  if (it == m_activeTouches.end()) return;
  (*it)->release();
  m_activeTouches.erase(it);
}

void MapLayerHelper::CleanTouch() {
  for (kv::Touch* touch : m_activeTouches) touch->release();
  m_activeTouches.clear();
  m_singleTouch = false;
  m_touchMoved = false;
}

bool MapLayerHelper::onTouchBegan(kv::Touch* touch) {
  // A finger put down stops a running glide and clears the old speed, so a new gesture cannot
  // glide on a step left from the last one.
  StopDragInertia();
  if (!IsHeldTouch(touch)) {
    touch->retain();
    m_activeTouches.push_back(touch);
  }
  const kv::Vec2 at = touch->getLocation();
  if (m_activeTouches.size() == 1) {
    m_singleTouch = true;
    // Zero marks that no pinch has a start distance yet. onTouchMoved tests for it before
    // dividing.
    m_pinchStartDistance = 0;
    m_touchMoved = false;
    m_gestureStartZoom = GetMapScale();
    m_touchStart = m_lastTouch = at;
  } else if (m_activeTouches.size() == 2) {
    m_pinchStartDistance =
        m_activeTouches[0]->getLocation().distance(m_activeTouches[1]->getLocation());
    m_gestureStartZoom = GetMapScale();
    // Stays false when one finger of a pinch lifts, so the remaining finger neither drags nor
    // taps. The next finger put down with none held sets it again.
    m_singleTouch = false;
    m_touchStart = m_lastTouch = at;
  }
  return true;
}

void MapLayerHelper::onTouchMoved(kv::Touch* touch) {
  if (m_battleState == kBattleVictory || m_battleState == kBattleDefeat) return;
  if (!m_mapNode || !IsHeldTouch(touch)) return;
  const kv::Vec2 at = touch->getLocation();
  if (m_activeTouches.size() == 1 && m_singleTouch) {
    const kv::Vec2 delta = at - m_lastTouch;
    // The glide starts from this last step alone, while the map itself follows the distance from
    // m_lastTouch.
    m_dragVelocity = at - touch->getPreviousLocation();
    m_dragSpeed = m_dragVelocity.length();
    MoveMapBy(delta);
    m_lastTouch = at;
    // Each axis is tested alone, so 8 points right and 8 up is still a tap. Once set, the flag
    // holds even if the finger returns to its start.
    if (std::fabs(at.x - m_touchStart.x) > kTapSlack ||
        std::fabs(at.y - m_touchStart.y) > kTapSlack)
      m_touchMoved = true;
  } else if (m_activeTouches.size() == 2 && !m_singleTouch && m_pinchStartDistance != 0) {
    // Both distances on the screen: a distance taken at the current scale would change as the
    // zoom it gives changes, feeding the zoom back on itself.
    const float distance =
        m_activeTouches[0]->getLocation().distance(m_activeTouches[1]->getLocation());
    // With a start distance of 200, a distance of 300 and a start zoom of 1.0, this gives (1.5 -
    // 1) * 0.2 + 1.0 = 1.1.
    const float zoom = (distance / m_pinchStartDistance - 1) * kPinchGain + m_gestureStartZoom;
    SetMapZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
  }
}

void MapLayerHelper::onTouchEnded(kv::Touch* touch) {
  if (!IsHeldTouch(touch)) return;
  const bool countdown = m_battleState == kBattleVictory || m_battleState == kBattleDefeat;
  if (m_activeTouches.size() == 1 && m_singleTouch && m_mapNode && !countdown) {
    if (m_touchMoved) {
      if (m_dragSpeed > kGlideMinSpeed) {
        m_inertiaTime = 0;
        m_gliding = true;
        schedule(schedule_selector(MapLayerHelper::DragTimer));
      }
    } else {
      HandleTap(m_mapNode->convertTouchToNodeSpace(touch));
    }
  }
  m_touchMoved = false;
  // Comes after the tap is handled, because this may drop the last reference to the touch.
  ForgetTouch(touch);
  if (m_activeTouches.empty()) {
    m_singleTouch = false;
    m_touchMoved = false;
  }
}

void MapLayerHelper::onTouchCancelled(kv::Touch* touch) {
  // A cancelled touch is let go with neither a tap nor a glide.
  if (!IsHeldTouch(touch)) return;
  ForgetTouch(touch);
  if (m_activeTouches.empty()) {
    m_singleTouch = false;
    m_touchMoved = false;
  }
}

// --- Drag and glide ---

void MapLayerHelper::MoveMapBy(const kv::Vec2& delta) {
  // Needs m_mapNode; onTouchMoved and DragTimer check it before they call.
  kv::Vec2 at = m_mapNode->getPosition() + delta;
  CheckMapPosValid(at);
  m_mapNode->setPosition(at);
}

void MapLayerHelper::StopDragInertia() {
  m_dragVelocity = kv::Vec2();
  m_dragSpeed = 0;
  m_gliding = false;
  unschedule(schedule_selector(MapLayerHelper::DragTimer));
}

void MapLayerHelper::DragTimer(float dt) {
  if (!m_mapNode) return;
  m_inertiaTime += dt;
  // The glide ends on the frame its 2 s are up (with every timer's tolerance); that step moves.
  if (m_inertiaTime >= kGlideSeconds - kv::kTimeEpsilon) {
    m_gliding = false;
    unschedule(schedule_selector(MapLayerHelper::DragTimer));
  }
  // The decay applies per call, whatever dt is, and before the move. A last step of 20 points
  // glides on by 21, then 14.7, then 10.29.
  m_dragVelocity *= kGlideDecay;
  MoveMapBy(m_dragVelocity * kGlideGain);
}

// --- Zoom ---

void MapLayerHelper::SetMapZoom(float zoom) {
  if (!m_mapNode) return;
  const float previous = m_mapNode->getScale();
  m_mapNode->setScale(zoom);
  // Half of the growth is taken off the position, which holds the map's centre still when it
  // scales from its lower left corner. A width of 1000 going from 1.0 to 1.1 shifts by 50.
  const float change = zoom - previous;
  kv::Vec2 at = m_mapNode->getPosition() -
                kv::Vec2(m_mapSize.width * change / 2, m_mapSize.height * change / 2);
  CheckMapPosValid(at);
  m_mapNode->setPosition(at);
}

void MapLayerHelper::MapZoomSchedule(float) {
  const float scale = GetMapScale();
  const float end = m_zoomIn ? kMaxZoom : kMinZoom;
  // The sign makes the remaining distance positive in both directions, so one comparison serves
  // zooming in and out.
  const float toward = m_zoomIn ? 1.0f : -1.0f;
  // Float steps of 0.01 never sum to the end exactly: the step that reaches it lands on it.
  if ((end - scale) * toward > kZoomStep * 1.5f) {
    SetMapZoom(scale + toward * kZoomStep);
    return;
  }
  SetMapZoom(end);
  // Turns round on arrival, so the next double tap zooms the other way.
  m_zoomIn = !m_zoomIn;
  m_zoomRunning = false;
  unschedule(schedule_selector(MapLayerHelper::MapZoomSchedule));
}

int64_t MapLayerHelper::NowMilliseconds() const {
  return m_clock ? m_clock() : kv::Director::getInstance()->getFrameTimeMillis();
}

void MapLayerHelper::CheckDoubleClick() {
  const int64_t now = NowMilliseconds();
  // The flag keeps a first tap from being compared with an unset time. A gap of 399 ms counts as a
  // double tap, 400 does not.
  if (m_hasLastTap && now - m_lastTapTime < kDoubleTapMilliseconds) {
    m_zoomRunning = true;
    schedule(schedule_selector(MapLayerHelper::MapZoomSchedule));
  }
  m_hasLastTap = true;
  m_lastTapTime = now;
}

// --- Keys ---

void MapLayerHelper::keyBackClicked() { showTipDialog("", TextData::GetString(kBackKeyText)); }
