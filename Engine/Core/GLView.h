#pragma once
// The window (or its headless stand-in) seen from the engine: frame size in pixels, the design
// resolution fitted to it, and host input carried into design points.
//
// Design resolution (no-border): scale = max(frameW ÷ designW, frameH ÷ designH); the design
// area is scaled by it to cover the whole frame, centred, and the overflow is cropped. Visible
// size = frame ÷ scale; visible origin = ((designW − visibleW) ÷ 2, (designH − visibleH) ÷ 2).
// Before a design resolution is set, design size = visible size = frame size, scale 1.
//
// Touches arrive from the host in frame pixels with the origin at the top-left; the view turns
// them into design points (origin bottom-left) and queues them on the director's touch
// dispatcher, which delivers them at the start of the next frame.

#include <cstdint>
#include <string>

#include "Base/Geometry.h"
#include "Base/Ref.h"

namespace kv {

enum class ResolutionPolicy {
  NoBorder,  // cover the frame, crop the overflow
};

class GLView : public Ref {
 public:
  // Sizes must be positive and finite; anything else is logged and ignored.
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return m_frameSize; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The design size (the frame size while none is set).
  const Size& getDesignResolutionSize() const { return m_designSize; }
  bool hasDesignResolution() const { return m_hasDesignResolution; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // Where the scaled design area lies in the frame, in pixels, bottom-left origin (it may stick
  // out of the frame on one axis).
  Rect getViewportRect() const;

  // Host pixels (top-left origin) ↔ design points (bottom-left origin).
  Vec2 pixelsToPoints(float pixelX, float pixelY) const;
  Vec2 pointsToPixels(const Vec2& points) const;

  // Host touch input, in frame pixels. Non-finite coordinates are logged and dropped.
  void handleTouchBegan(int id, float pixelX, float pixelY);
  void handleTouchMoved(int id, float pixelX, float pixelY);
  void handleTouchEnded(int id, float pixelX, float pixelY);
  void handleTouchCancelled(int id, float pixelX, float pixelY);

  // Scissor in design points, through the director's renderer (nesting: Renderer).
  bool isScissorEnabled() const;
  Rect getScissorRect() const;
  void setScissorInPoints(float x, float y, float width, float height);
  void disableScissor();

  // --- Host loop (overridden by real windows) ---
  // Handles the host's pending events; false once the window was closed.
  virtual bool pollEvents() { return !m_closed; }
  virtual void swapBuffers() {}
  // Waits until the next frame is due; headless views do not wait.
  virtual void waitForNextFrame(double intervalSeconds) {}
  virtual void setIMEKeyboardState(bool open) { m_imeOpen = open; }
  bool isIMEKeyboardOpen() const { return m_imeOpen; }
  virtual void close() { m_closed = true; }
  bool isClosed() const { return m_closed; }

 protected:
  GLView() = default;

 private:
  void refit();

  Size m_frameSize;
  Size m_designSize;
  bool m_hasDesignResolution = false;
  float m_scaleX = 1, m_scaleY = 1;
  bool m_imeOpen = false;
  bool m_closed = false;
};

// A view with no window: a frame size and, optionally, a limit on the frames the host loop runs.
class HeadlessView : public GLView {
 public:
  static HeadlessView* create(float frameWidth, float frameHeight);
  bool init(float frameWidth, float frameHeight);
  // 0 = no limit. pollEvents() returns false once this many frames were polled.
  void setFrameLimit(uint64_t frames) { m_frameLimit = frames; }
  uint64_t getPolledFrames() const { return m_polled; }
  bool pollEvents() override;

 private:
  uint64_t m_frameLimit = 0;
  uint64_t m_polled = 0;
};

}  // namespace kv
