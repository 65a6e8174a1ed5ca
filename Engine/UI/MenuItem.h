#pragma once
// Menu items: a node with a (target, selector) callback that a Menu selects and activates.
//
// MenuItem retains its target while it can still fire, so a callback never reaches a destroyed
// object; it stays alive itself during its own callback (a callback may remove the item or the
// whole menu). Cleanup (removal with cleanup) drops the target: the item can no longer fire, and
// a layer that targets its own items is not kept alive by them. Disabled items do not activate.
// Default anchor (0.5, 0.5).
//
// MenuItemSprite shows one of three images (any nodes, usually sprites) as children: normal,
// selected (while the finger is on it; the normal image when none was given) and disabled (while
// disabled; the normal image when none was given). Its content size is the normal image's.
// Cascading is on: the item's opacity and colour reach its images and other children.
// The class is meant to be subclassed (buttons that add labels, bars and overlays as children).
// MenuItemImage builds the images from files (or sprite frames of that name); a missing image
// shows the magenta placeholder.

#include <string>

#include "Base/Selectors.h"
#include "Core/Node.h"
#include "UI/Enablable.h"

namespace kv {

class MenuItem : public Node, public Enablable {
 public:
  static MenuItem* create(Ref* target, SEL_MenuHandler selector);
  bool init() override { return initWithTarget(nullptr, nullptr); }
  bool initWithTarget(Ref* target, SEL_MenuHandler selector);
  ~MenuItem() override;

  void setTarget(Ref* target, SEL_MenuHandler selector);
  // Calls the callback with this item as sender (when enabled).
  virtual void activate();
  virtual void selected() { m_selected = true; }
  virtual void unselected() { m_selected = false; }
  bool isSelected() const { return m_selected; }
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const override { return m_enabled; }
  // The touch area in the item's own space: its content rectangle.
  Rect rect() const;
  void cleanup() override;

 private:
  RefPtr<Ref> m_target;
  SEL_MenuHandler m_selector = nullptr;
  bool m_enabled = true;
  bool m_selected = false;
};

class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);
  bool init() override { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr); }
  // A null normal image is logged; the item is then an empty (untouchable, zero-size) node.
  bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return m_normal; }
  Node* getSelectedImage() const { return m_selectedImage; }
  Node* getDisabledImage() const { return m_disabled; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void replaceImage(Node*& slot, Node* image);
  void updateImagesVisibility();

  // Children of this item (retained through the tree).
  Node* m_normal = nullptr;
  Node* m_selectedImage = nullptr;
  Node* m_disabled = nullptr;
};

class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                               SEL_MenuHandler selector);
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);
  bool init() override { return MenuItemSprite::init(); }
  // Empty names give no image for that state (the normal one must be given).
  bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                           const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);
};

}  // namespace kv
