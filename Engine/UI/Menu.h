#pragma once
// A layer of menu items that tracks one touch at a time.
//
// Placed by its bottom-left corner at (0, 0); items are placed in its space. It registers a
// swallowing targeted handler at priority −128 (setTouchPriority changes it). A touch is taken
// only while the menu is running, visible, enabled and so is every ancestor; it then selects the
// topmost visible, enabled item under the finger (by the item's content rectangle). Moving
// re-tracks: leaving the item unselects it, entering another selects that one. Lifting the finger
// on the selected item activates it; a cancel only unselects. A touch that hits no item, or lands
// outside a clipping scroll view the menu sits in, is not claimed, so handlers behind the menu
// still get it.

#include <initializer_list>
#include <vector>

#include "Core/Layer.h"
#include "UI/Enablable.h"

namespace kv {

class MenuItem;

class Menu : public Layer, public Enablable {
 public:
  static constexpr int kDefaultTouchPriority = -128;

  static Menu* create();
  // Null entries are skipped.
  static Menu* create(std::initializer_list<MenuItem*> items);
  template <class... More>
  static Menu* create(MenuItem* first, More*... more) {
    return createWithArray(std::vector<MenuItem*>{first, more...});
  }
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  bool init() override;
  bool initWithArray(const std::vector<MenuItem*>& items);

  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const override { return m_enabled; }
  void registerWithTouchDispatcher() override;

  // The item being tracked, or nullptr.
  MenuItem* getSelectedItem() const { return m_selected.get(); }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 private:
  MenuItem* itemForTouch(Touch* touch) const;
  void select(MenuItem* item);

  RefPtr<MenuItem> m_selected;
  int m_trackedTouch = -1;
  bool m_tracking = false;
  bool m_enabled = true;
};

}  // namespace kv
