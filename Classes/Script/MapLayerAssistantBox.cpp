// The map layer's assistant box: a member of the battle map layer built with the scripts, since
// the box is theirs.

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Script/UIAssistantBox.h"

namespace {
constexpr int kAssistantBoxTag = 123456;
constexpr int kAssistantBoxZ = 2;
constexpr float kDesignWidth = 1024;
constexpr float kLeftInset = 140;
constexpr float kTopInset = 3;
}  // namespace

kv::Node* MapLayerHelper::AddAssistantBox(int textId, bool stays, kv::Ref* target,
                                          kv::SEL_CallFunc callback) {
  if (m_assistantBox && m_assistantBox->getParent() == this)
    m_assistantBox->removeFromParentAndCleanup(true);
  m_assistantBox.reset();
  UIAssistantBox* box = UIAssistantBox::create(textId, stays, target, callback);
  if (!box) return nullptr;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  box->setPosition((visible.width - kDesignWidth) * 0.5f + kLeftInset, visible.height - kTopInset);
  addChild(box, kAssistantBoxZ, kAssistantBoxTag);
  m_assistantBox = box;
  return box;
}
