#pragma once
// The console as a layer over a scene: a small terminal button at (0.05 W, 0.88 H) of the
// visible area (W x H) that opens and closes the band (ConsoleScreenView), the controller that
// runs what is typed, and the game's entries registered on the registry.
//
// Closed, the button shows at opacity 128 and the view is not a child; a press opens it (the
// button at 255, the view added under the button: the keyboard opens) or closes it again. The
// button's menu has touch priority kButtonTouchPriority, served before the view's, so it works
// while the open band claims every other touch. The layer holds the view across openings, so the
// input line, history and auto-complete state survive closing; as the director's overlay node
// they survive scene changes too.
//
// The layer sits at the visible origin. Destroying the last living overlay layer destroys its
// controller and releases the registry and the similarity helper (every entry is deleted); one
// overlay destroyed while another lives leaves the registry to the other.

#include "Base/Ref.h"
#include "Core/Layer.h"

namespace kv {
class MenuItemImage;
}

namespace ConsoleLib {

class ConsoleControllerBase;
class ConsoleScreenView;

class ConsoleOverlayLayer : public kv::Layer {
 public:
  static constexpr int kButtonTouchPriority = -139;
  static constexpr uint8_t kClosedOpacity = 128;
  static constexpr uint8_t kOpenOpacity = 255;
  static constexpr const char* kButtonFile = "Console/Terminal.png";

  // nullptr when the view or the button cannot be made.
  static ConsoleOverlayLayer* create();
  ~ConsoleOverlayLayer() override;

  bool init() override;
  // Registers the game's entries (ConsoleGameEntries.h); true.
  bool initCVarAndCCmd();
  // Opens a closed console, closes an open one.
  void onConsoleButtonClick(kv::Ref* sender);

  bool IsOpen() const;
  ConsoleScreenView* GetView() const { return m_view.get(); }
  ConsoleControllerBase* GetController() const { return m_controller; }
  kv::MenuItemImage* GetButton() const { return m_button; }

 private:
  kv::RefPtr<ConsoleScreenView> m_view;
  ConsoleControllerBase* m_controller = nullptr;  // owned
  kv::MenuItemImage* m_button = nullptr;          // a child of the menu
  bool m_counted = false;                         // counted among the living overlays
};

}  // namespace ConsoleLib
