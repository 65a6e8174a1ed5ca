#pragma once
// Runs the frame and owns the engine's per-process services.
//
// stepFrame(dt), in this order:
//   1. queued input is dispatched (touch, keypad, text input);
//   2. the scheduler runs on dt × time scale: actions, per-frame updates, interval timers
//      (skipped while the director is paused);
//   3. a pending scene change takes effect: runWithScene, replaceScene, pushScene and popScene
//      are all deferred to here. The last request of a frame wins; a request made during this
//      step (say from the new scene's onEnter) waits for the next frame. Until then
//      getRunningScene() is the old scene, which keeps running; it stays so while the old scene
//      runs its onExit and cleanup;
//   4. the running scene is visited and drawn into the renderer, then the overlay node, then the
//   notification node over both, and last, while it is switched on, the statistics display;
//   5. the autorelease pool is drained.
//
// Sizes: getWinSize() is the design resolution size (the frame size while none is set);
// getVisibleSize()/getVisibleOrigin() the part of the design area the screen shows (no-border).
//
// The director constructs and owns the scheduler, action manager, touch and keypad dispatchers,
// and a null renderer until another one is set. Text input goes through the process's one
// IMEDispatcher, which text fields reach without the director.

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Singleton.h"

namespace kv {

class ActionManager;
class GLView;
class IMEDispatcher;
class KeypadDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
 public:
  static Director* getInstance();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- Services ---
  Scheduler* getScheduler() const { return m_scheduler.get(); }
  ActionManager* getActionManager() const { return m_actionManager.get(); }
  TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
  KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }
  // The process's one text-input dispatcher (IMEDispatcher::getInstance()).
  IMEDispatcher* getIMEDispatcher() const;
  Renderer* getRenderer() const { return m_renderer.get(); }
  // nullptr restores the null renderer.
  void setRenderer(std::unique_ptr<Renderer> renderer);

  // --- View and sizes ---
  void setOpenGLView(GLView* view);
  GLView* getOpenGLView() const { return m_view.get(); }
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // Above 0 and finite; anything else is logged and ignored.
  void setContentScaleFactor(float scale);
  float getContentScaleFactor() const { return m_contentScaleFactor; }

  // --- Scenes ---
  // Null scenes are logged and ignored. All four are deferred to the scene-change phase.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  // Popping the last scene ends the director.
  void popScene();
  Scene* getRunningScene() const;
  bool hasPendingSceneChange() const { return m_pending.kind != PendingKind::None; }

  // A node drawn over every scene and kept across scene changes (the engine's drawn message
  // boxes live there). Setting one makes it run (onEnter, so its touches, timers and actions
  // work); the one it replaces exits and is cleaned up. nullptr removes it; reset() does too.
  void setNotificationNode(Node* node);
  Node* getNotificationNode() const { return m_notificationNode.get(); }

  // A node of the program's own over every scene (a developer's tools), kept across scene changes
  // the same way: setting it enters it once, so its timers, actions and touch handlers run every
  // frame like a scene's (touches are asked in priority order with everyone else's); it is drawn
  // after the running scene and under the notification node. The one it replaces exits and is
  // cleaned up; nullptr removes it; reset() does too.
  void setOverlayNode(Node* node);
  Node* getOverlayNode() const { return m_overlayNode.get(); }

  // --- Frame ---
  void stepFrame(float dt);
  uint64_t getTotalFrames() const { return m_totalFrames; }
  // The frame clock: the dt of every stepFrame so far, unscaled (the scheduler's time scale and a
  // paused director do not change it), in whole milliseconds rounded to the nearest. It counts
  // from 0 (start-up and reset()) and includes the frame being stepped, whose input already sees
  // it. Logic that needs a time of day between frames (a double tap) reads this and never the
  // wall clock, so the same frames and inputs read the same times.
  int64_t getFrameTimeMillis() const;
  // Seconds per frame the host aims for (1/60 by default). Above 0 and finite.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return m_animationInterval; }
  // Whether the host loop steps frames (stopped while the app is in the background).
  void startAnimation() { m_animating = true; }
  void stopAnimation() { m_animating = false; }
  bool isAnimating() const { return m_animating; }
  // Paused: frames still dispatch input and draw, but the scheduler does not run.
  void pause() { m_paused = true; }
  void resume() { m_paused = false; }
  bool isPaused() const { return m_paused; }
  // The statistics display: while on, every frame measures what it drew and draws the figures in
  // the bottom-left corner, after everything else (so they do not count themselves).
  struct FrameStats {
    double frameSeconds = 0;  // the frame's dt (game time: the same on every run)
    uint32_t drawCalls = 0;   // the frame's draw calls before the display's own
    uint32_t nodes = 0;       // nodes of the running scene, the overlay and the notification node
  };
  void setDisplayStats(bool show) { m_displayStats = show; }
  bool isDisplayStats() const { return m_displayStats; }
  // The figures of the last frame drawn with the display on (zeros until then).
  const FrameStats& getFrameStats() const { return m_frameStats; }
  // Asks the host loop to finish; the application exits after the current frame.
  void end() { m_ended = true; }
  bool hasEnded() const { return m_ended; }

  // Exits and cleans up every scene, drops pending changes, clears every timer and action and
  // restores the defaults (view, sizes, scale factor, interval, renderer). For tests and shutdown.
  void reset();

 private:
  friend class Singleton<Director>;
  Director();
  ~Director();

  enum class PendingKind { None, Replace, Push, Pop };
  struct Pending {
    PendingKind kind = PendingKind::None;
    RefPtr<Scene> scene;
  };

  void request(PendingKind kind, Scene* scene);
  // Exits (and cleans up) the top scene, which stays getRunningScene() until that is done.
  void leaveRunningScene(bool cleanup);
  void applyPendingScene();
  void drawScene(float dt);

  std::unique_ptr<Scheduler> m_scheduler;
  std::unique_ptr<ActionManager> m_actionManager;
  std::unique_ptr<TouchDispatcher> m_touchDispatcher;
  std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
  std::unique_ptr<Renderer> m_renderer;
  RefPtr<GLView> m_view;
  std::vector<RefPtr<Scene>> m_scenes;  // stack; back() is running
  RefPtr<Node> m_notificationNode;
  RefPtr<Node> m_overlayNode;
  FrameStats m_frameStats;
  Pending m_pending;
  float m_contentScaleFactor = 1.0f;
  double m_animationInterval = 1.0 / 60.0;
  uint64_t m_totalFrames = 0;
  double m_frameSeconds = 0;  // summed in double: a float sum drifts by a millisecond in minutes
  bool m_animating = true;
  bool m_paused = false;
  bool m_displayStats = false;
  bool m_ended = false;
};

}  // namespace kv
