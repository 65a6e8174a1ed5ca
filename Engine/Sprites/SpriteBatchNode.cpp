/*
 * Holds the texture, blend function and program that child sprites share, and hands those sprites
 * a pointer back to the batch. The class has no drawing code of its own: a sprite given this batch
 * by addChild() reads the shared state in its own draw(). Changes to that state therefore show at
 * the children's next draw.
 */
#include "Sprites/SpriteBatchNode.h"

#include "Base/Log.h"
#include "Sprites/GLProgram.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, unsigned capacity) {
  SpriteBatchNode* batch = createAutoreleased<SpriteBatchNode>();
  return batch && batch->initWithFile(imageFile, capacity) ? batch : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
  SpriteBatchNode* batch = createAutoreleased<SpriteBatchNode>();
  return batch && batch->initWithTexture(texture, capacity) ? batch : nullptr;
}

SpriteBatchNode::SpriteBatchNode() = default;

// Runs before Node's destructor, so the child list can still be walked; setBatchNode(nullptr) also
// reaches sprites nested below.
SpriteBatchNode::~SpriteBatchNode() {
  // Children outlive the batch only if someone else holds them; they must not point back here.
  for (Node* child : getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
  }
}

bool SpriteBatchNode::initWithFile(const std::string& imageFile, unsigned capacity) {
  Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
  if (!texture) {
    logError("SpriteBatchNode: image %s did not load", imageFile.c_str());
    return false;
  }
  return initWithTexture(texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
  if (!texture) {
    logError("SpriteBatchNode: no texture");
    return false;
  }
  m_texture = texture;
  m_capacity = capacity;
  m_blend = texture->hasPremultipliedAlpha() ? BlendFunc::premultiplied() : BlendFunc::alphaNonPremultiplied();
  return true;
}

Texture2D* SpriteBatchNode::getTexture() const { return m_texture.get(); }

void SpriteBatchNode::setTexture(Texture2D* texture) {
  if (!texture) {
    logError("SpriteBatchNode::setTexture: no texture; ignored");
    return;
  }
  // Sprites compare textures at draw time, so children still showing the old texture draw on their
  // own from now on.
  m_texture = texture;
}

void SpriteBatchNode::setBlendFunc(const BlendFunc& blend) {
  if (!BlendFactor::isValid(blend.src) || !BlendFactor::isValid(blend.dst)) {
    logError("SpriteBatchNode::setBlendFunc: invalid factors 0x%x 0x%x; ignored", blend.src, blend.dst);
    return;
  }
  m_blend = blend;
}

// Used for batched sprites that have no program of their own; nullptr is allowed.
void SpriteBatchNode::setShaderProgram(GLProgram* program) { m_program = program; }

GLProgram* SpriteBatchNode::getShaderProgram() const { return m_program.get(); }

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
  const bool parentless = child && !child->getParent();
  Node::addChild(child, zOrder, tag);
  // Stops for a null child, one that already had a parent, or one the base class did not take.
  if (!parentless || child->getParent() != this) return;
  auto* sprite = dynamic_cast<Sprite*>(child);
  if (!sprite) {
    logError("SpriteBatchNode: a child that is not a sprite is drawn unbatched");
    return;
  }
  // Has to follow Node::addChild() and precede isBatched(): that check needs both the parent link
  // and the batch pointer.
  sprite->setBatchNode(this);
  if (!sprite->isBatched()) logError("SpriteBatchNode: child texture differs from the batch's; drawn unbatched");
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
  auto* sprite = dynamic_cast<Sprite*>(child);
  const bool mine = sprite && sprite->getParent() == this;
  Node::removeChild(child, cleanup);
  if (mine && sprite->getParent() != this) sprite->setBatchNode(nullptr);
}

void SpriteBatchNode::removeAllChildren() {
  // Clear the pointers first, while the child list is still intact.
  for (Node* child : getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
  }
  Node::removeAllChildren();
}

}  // namespace kv
