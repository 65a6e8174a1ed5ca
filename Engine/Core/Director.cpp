/*
 * Runs the frame loop and owns what it needs: scheduler, action manager, input dispatchers,
 * renderer and a stack of scenes. Scene changes are not made where they are asked for; they go
 * into one pending slot that stepFrame() applies between the scheduler's update and drawing. The
 * top of the stack is the running scene, and the overlay and notification nodes stand outside it,
 * so they outlast scene changes. reset() takes all this back to its starting values.
 */
#include "Core/Director.h"

#include <cmath>

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Core/ActionManager.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Core/Scheduler.h"
#include "Core/StatsDisplay.h"
#include "Input/IMEDispatcher.h"
#include "Input/KeypadDispatcher.h"
#include "Input/TouchDispatcher.h"
#include "Render/NullRenderer.h"

namespace kv {

Director* Director::getInstance() {
  // Never destroyed: nodes freed during static destruction still reach their scheduler.
  return Singleton<Director>::getInstance();
}

// Starts with a NullRenderer, and setRenderer() puts one in for null, so drawing needs no check of
// m_renderer. The scheduler gets a plain pointer to the action manager, which stays owned here.
Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()),
      m_keypadDispatcher(new KeypadDispatcher()),
      m_renderer(new NullRenderer()) {
  m_scheduler->setActionManager(m_actionManager.get());
}

Director::~Director() = default;

IMEDispatcher* Director::getIMEDispatcher() const { return IMEDispatcher::getInstance(); }

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
  m_renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// --- View and sizes ---

void Director::setOpenGLView(GLView* view) { m_view.reset(view); }

Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(); }

Size Director::getWinSizeInPixels() const { return getWinSize() * m_contentScaleFactor; }

Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size(); }

Vec2 Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Vec2(); }

void Director::setContentScaleFactor(float scale) {
  // A refused value leaves the previous factor in force; 0 would make getWinSizeInPixels() empty.
  if (!std::isfinite(scale) || scale <= 0) {
    logAssert("setContentScaleFactor: %f ignored", static_cast<double>(scale));
    return;
  }
  m_contentScaleFactor = scale;
}

void Director::setAnimationInterval(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    logAssert("setAnimationInterval: %f ignored", seconds);
    return;
  }
  m_animationInterval = seconds;
}

// --- Scenes ---

void Director::request(PendingKind kind, Scene* scene) {
  if (kind != PendingKind::Pop && !scene) {
    logAssert("Director: null scene ignored");
    return;
  }
  // There is one slot, so the last request before applyPendingScene() wins: replaceScene(a)
  // followed by pushScene(b) in the same frame only pushes b.
  m_pending.kind = kind;
  m_pending.scene.reset(scene);
}

void Director::runWithScene(Scene* scene) {
  if (!m_scenes.empty()) {
    logWarning("runWithScene: a scene is already running; replacing it");
  }
  // The scene does not enter here but in the next applyPendingScene(). With an empty stack,
  // Replace simply pushes it.
  request(PendingKind::Replace, scene);
}

void Director::replaceScene(Scene* scene) { request(PendingKind::Replace, scene); }

void Director::pushScene(Scene* scene) { request(PendingKind::Push, scene); }

void Director::popScene() { request(PendingKind::Pop, nullptr); }

namespace {

// Makes `node` the one held in `slot`: the old one exits and is cleaned up, the new one enters.
void replaceStandingNode(RefPtr<Node>& slot, Node* node) {
  // Without this, setting the same node again would make it exit and lose what cleanup() clears.
  if (node == slot.get()) return;
  RefPtr<Node> old = std::move(slot);
  // The slot already holds the new node while the old one exits, and `old` keeps that one alive
  // until this function returns.
  slot.reset(node);
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  if (node && !node->isRunning()) node->onEnter();
}

uint32_t countNodes(const Node* node) {
  if (!node) return 0;
  uint32_t count = 1;
  for (const Node* child : node->getChildren()) count += countNodes(child);
  return count;
}

}  // namespace

void Director::setNotificationNode(Node* node) { replaceStandingNode(m_notificationNode, node); }

void Director::setOverlayNode(Node* node) { replaceStandingNode(m_overlayNode, node); }

Scene* Director::getRunningScene() const { return m_scenes.empty() ? nullptr : m_scenes.back().get(); }

void Director::leaveRunningScene(bool cleanup) {
  // The scene stays the running one until it has exited: exit code may still reach it.
  RefPtr<Scene> old = m_scenes.back();
  if (old->isRunning()) old->onExit();
  if (cleanup) old->cleanup();
  // Exit or cleanup code may have changed the stack, for instance through reset(), so the top is
  // popped only if it is still this scene.
  if (!m_scenes.empty() && m_scenes.back() == old.get()) m_scenes.pop_back();
}

void Director::applyPendingScene() {
  // Take the request first: whatever the scenes ask for while entering waits for the next frame.
  Pending pending = std::move(m_pending);
  // Moving leaves the kind as it was, so without this the same request would be applied again next
  // frame.
  m_pending = Pending();
  switch (pending.kind) {
    case PendingKind::None:
      return;
    case PendingKind::Replace: {
      // Replace touches only the top: with A below B, replacing by C leaves A below C.
      if (!m_scenes.empty()) leaveRunningScene(true);
      m_scenes.push_back(pending.scene);
      pending.scene->onEnter();
      return;
    }
    case PendingKind::Push: {
      // The covered scene exits but is not cleaned up, because a later Pop calls its onEnter()
      // again.
      if (!m_scenes.empty() && m_scenes.back()->isRunning()) m_scenes.back()->onExit();
      m_scenes.push_back(pending.scene);
      pending.scene->onEnter();
      return;
    }
    case PendingKind::Pop: {
      // Popping an empty stack does nothing; end() is called only when this pop removed the last
      // scene.
      if (m_scenes.empty()) return;
      leaveRunningScene(true);
      if (m_scenes.empty()) {
        end();
      } else {
        m_scenes.back()->onEnter();
      }
      return;
    }
  }
}

// --- Frame ---

void Director::stepFrame(float dt) {
  if (!std::isfinite(dt) || dt < 0) {
    logAssert("stepFrame: dt %f treated as 0", static_cast<double>(dt));
    dt = 0;
  }
  // Counted before input is dispatched, so handlers already see this frame's time. It also
  // advances while paused, since only the scheduler's update is held back then.
  m_frameSeconds += dt;
  m_touchDispatcher->dispatchQueuedEvents();
  m_keypadDispatcher->dispatchQueuedEvents();
  getIMEDispatcher()->dispatchQueuedEvents();
  if (!m_paused) m_scheduler->update(dt);
  // Comes after input and updates, so a scene they asked for is drawn in this same frame.
  applyPendingScene();
  drawScene(dt);
  // Drained last, so objects autoreleased during the frame stay valid through drawing.
  AutoreleasePool::getInstance().drain();
  ++m_totalFrames;
}

int64_t Director::getFrameTimeMillis() const {
  // Rounds the running sum rather than each frame: three frames of 1/60 s give 50 ms, where adding
  // rounded frames of 17 ms would give 51.
  return static_cast<int64_t>(std::llround(m_frameSeconds * 1000.0));
}

void Director::drawScene(float dt) {
  Viewport viewport;
  if (m_view) {
    const Rect vp = m_view->getViewportRect();
    viewport.designSize = m_view->getDesignResolutionSize();
    viewport.targetPixels = m_view->getFrameSize();
    viewport.originPixels = vp.origin;
    viewport.scaleX = m_view->getScaleX();
    viewport.scaleY = m_view->getScaleY();
  }
  m_renderer->beginFrame(viewport);
  // Visiting order is stacking order: the overlay is drawn after the scene, and the notification
  // node after both. With no view, the viewport keeps its default values.
  if (Scene* scene = getRunningScene()) scene->visit(*m_renderer);
  if (m_overlayNode) m_overlayNode->visit(*m_renderer);
  if (m_notificationNode) m_notificationNode->visit(*m_renderer);
  if (m_displayStats) {
    m_renderer->flush();
    m_frameStats.frameSeconds = dt;
    // Read after the flush but before drawStatsDisplay(), so the display's own drawing is not part
    // of the figure it shows.
    m_frameStats.drawCalls = m_renderer->getDrawCalls();
    m_frameStats.nodes = countNodes(getRunningScene()) + countNodes(m_overlayNode.get()) +
                         countNodes(m_notificationNode.get());
    drawStatsDisplay(*m_renderer, m_frameStats, getVisibleOrigin());
  }
  m_renderer->endFrame();
}

void Director::reset() {
  // Drops a waiting request first, so a scene that has not entered yet is not started after the
  // reset.
  m_pending = Pending();
  setNotificationNode(nullptr);
  setOverlayNode(nullptr);
  while (!m_scenes.empty()) leaveRunningScene(true);
  // The nodes have left by now, so this and the calls below clear whatever they did not remove
  // themselves.
  m_scheduler->unscheduleAll();
  m_scheduler->setTimeScale(1.0f);
  m_actionManager->removeAllActions();
  m_touchDispatcher->removeAllDelegates();
  // Frees what the departing scenes left in the pool while the view and renderer are still in
  // place.
  AutoreleasePool::getInstance().drain();
  m_view.reset();
  m_renderer = std::make_unique<NullRenderer>();
  m_contentScaleFactor = 1.0f;
  m_animationInterval = 1.0 / 60.0;
  m_totalFrames = 0;
  m_frameSeconds = 0;
  m_animating = true;
  m_paused = false;
  m_displayStats = false;
  m_frameStats = FrameStats();
  m_ended = false;
}

}  // namespace kv
