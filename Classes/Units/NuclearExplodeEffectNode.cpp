#include "Units/NuclearExplodeEffectNode.h"

NuclearExplodeEffectNode* NuclearExplodeEffectNode::create(const kv::Vec2&, int, bool, int) {
  return nullptr;
}
void NuclearExplodeEffectNode::onEnter() { kv::Sprite::onEnter(); }
