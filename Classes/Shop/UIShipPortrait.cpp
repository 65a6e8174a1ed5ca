/*
 * Shows a ship type's picture in a fixed box: init only records the type and the size, onEnter
 * looks the type up and adds the sprite, and visit draws under a scissor so the overhang is cut
 * off.
 */
#include "Shop/UIShipPortrait.h"

#include "Common/CommonHelper.h"
#include "Data/StageData.h"
#include "Render/Renderer.h"
#include "Sprites/Sprite.h"

namespace {

constexpr uint8_t kPictureOpacity = 200;

}  // namespace

UIShipPortrait* UIShipPortrait::create(int typeId, const kv::Size& size) {
  return kv::createAutoreleased<UIShipPortrait>(typeId, size);
}

bool UIShipPortrait::init(int typeId, const kv::Size& size) {
  if (!kv::Node::init()) return false;
  m_typeId = typeId;
  setAnchorPoint(kv::Vec2(0, 0));
  setContentSize(size);
  return true;
}

void UIShipPortrait::onEnter() {
  kv::Node::onEnter();
  // The node can enter a scene more than once; the sprite from the first time is still its child.
  if (m_picture) return;
  const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(m_typeId);
  if (!type) return;
  m_picture = kv::Sprite::createWithSpriteFrameName(type->image + ".png");
  m_picture->setAnchorPoint(kv::Vec2(0.5f, 1));
  const kv::Size size = getContentSize();
  m_picture->setPosition(size.width * 0.5f, size.height * 0.85f);
  m_picture->setOpacity(kPictureOpacity);
  addChild(m_picture);
}

void UIShipPortrait::visit(kv::Renderer& renderer) {
  if (!isVisible()) return;
  // Push and pop stay paired around the drawing, or the clip would reach nodes drawn later.
  renderer.pushScissor(CommonHelper::WorldRect(*this, getContentSize()));
  kv::Node::visit(renderer);
  renderer.popScissor();
}
