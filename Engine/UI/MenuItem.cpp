/*
 * Stores a callback as a target and a member function pointer, and shows one of up to three child
 * images to match the item's state. Changes of selection, enabling or images all finish in
 * updateImagesVisibility, which picks the image afresh instead of toggling the previous one.
 * MenuItemImage only turns names into sprites and leaves the rest to initWithNormalSprite.
 */
#include "UI/MenuItem.h"

#include "Base/Log.h"
#include "Sprites/Sprite.h"

namespace kv {

// --- MenuItem ---

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
  MenuItem* item = createAutoreleased<MenuItem>();
  if (item) item->setTarget(target, selector);
  return item;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  setTarget(target, selector);
  return true;
}

MenuItem::~MenuItem() = default;

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
  m_target = target;
  m_selector = selector;
}

void MenuItem::activate() {
  // cleanup clears both the target and the selector, so activating a cleaned-up item ends here.
  if (!m_enabled || !m_target || !m_selector) return;
  // Both stay alive through the call even if the callback removes the item or drops the target.
  RefPtr<MenuItem> self(this);
  RefPtr<Ref> target = m_target;
  (target.get()->*m_selector)(this);
}

// The item's position plays no part, so callers must first convert a point into the item's space,
// as Menu::itemForTouch does.
Rect MenuItem::rect() const { return Rect(Vec2(), getContentSize()); }

void MenuItem::cleanup() {
  m_target.reset();
  m_selector = nullptr;
  Node::cleanup();
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
  return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
  MenuItemSprite* item = createAutoreleased<MenuItemSprite>();
  if (item) item->initWithNormalSprite(normal, selected, disabled, target, selector);
  return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
  if (!initWithTarget(target, selector)) return false;
  // The item's opacity and colour are its images' (a half-transparent button, a fading menu).
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  // Logged only when another image was given; init passes no images at all and stays quiet.
  if (!normal && (selected || disabled)) logError("MenuItemSprite: no normal image");
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// The slot is a reference to one of the three image members, so removing the old child, storing
// the new one and adding it happen together. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  // Must come before the parent check: an image already in its slot has this item as parent and
  // would be reported as an error.
  if (image == slot) return;
  if (image && image->getParent()) {
    logError("MenuItemSprite: image already has a parent; ignored");
    return;
  }
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    addChild(image);
    // Images line up at the item's bottom-left corner; one smaller than the normal image is not
    // centred.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
  }
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(m_normal, image);
  // Read from the slot and not from the argument, so after a refused image the size still fits the
  // one that stayed. The size is taken at this moment; resizing the image later does not resize
  // the item.
  setContentSize(m_normal ? m_normal->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItemSprite::selected() {
  // The base call comes first, because updateImagesVisibility reads the flag it sets.
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  // The normal image is the fallback for both other states. A disabled item without a disabled
  // image shows the normal one even while selected, since the selected image also requires the
  // item to be enabled.
  Node* shown = m_normal;
  if (!isEnabled() && m_disabled) shown = m_disabled;
  if (isEnabled() && isSelected() && m_selectedImage) shown = m_selectedImage;
  for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
    if (image) image->setVisible(image == shown);
  }
}

// --- MenuItemImage ---

namespace {

// A sprite from a file, else from a frame of that name, else the placeholder (logged).
Node* imageNamed(const std::string& name) {
  // An empty name means no image for that state, so it must not reach the placeholder.
  if (name.empty()) return nullptr;
  if (Sprite* s = Sprite::create(name)) return s;
  return Sprite::createWithSpriteFrameName(name);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                     SEL_MenuHandler selector) {
  return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector) {
  MenuItemImage* item = createAutoreleased<MenuItemImage>();
  if (item) item->initWithNormalImage(normalFile, selectedFile, disabledFile, target, selector);
  return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Ref* target, SEL_MenuHandler selector) {
  return initWithNormalSprite(imageNamed(normalFile), imageNamed(selectedFile), imageNamed(disabledFile), target,
                              selector);
}

}  // namespace kv
