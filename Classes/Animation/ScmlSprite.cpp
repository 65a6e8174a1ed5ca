/*
 * Keeps each non-null sprite in a list, in the order added, and draws it either as a direct child
 * or through a batch node.
 */
#include "Animation/ScmlSprite.h"

#include "Sprites/SpriteBatchNode.h"

namespace scml {

ScmlSprite* ScmlSprite::create() { return kv::createAutoreleased<ScmlSprite>(); }

bool ScmlSprite::init() {
  if (!Node::init()) return false;
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  return true;
}

void ScmlSprite::AddSprite(kv::Sprite* sprite) {
  if (!sprite) return;
  sprite->setCascadeOpacityEnabled(true);
  m_sprites.emplace_back(sprite);
  // A batch needs a texture, so it is made for the first sprite that brings one, and later sprites
  // reuse it.
  if (m_withBatch && !m_batch && sprite->getTexture()) {
    m_batch = kv::SpriteBatchNode::createWithTexture(sprite->getTexture(), 29);
    if (m_batch) {
      m_batch->setCascadeOpacityEnabled(true);
      m_batch->setCascadeColorEnabled(true);
      addChild(m_batch.get());
    }
  }
  if (m_withBatch && m_batch && sprite->getTexture()) {
    m_batch->addChild(sprite);
  } else {
    addChild(sprite);
  }
}

}  // namespace scml
