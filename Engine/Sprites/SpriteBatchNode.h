#pragma once
// Groups sprites of one texture so they draw as one call.
//
// Children (and sprite children of those sprites, at any depth) that show the batch's texture
// draw with the batch's texture, blend function and program; the renderer merges their quads into
// one draw call per run of consecutive batched sprites (a child of another texture, or a z < 0
// child drawn behind its parent, starts a new run). A child whose texture differs is logged when
// added and drawn on its own. The capacity is only the initial reservation; batches grow.

#include <string>

#include "Core/Node.h"
#include "Render/Renderer.h"

namespace kv {

class GLProgram;
class Sprite;
class Texture2D;

class SpriteBatchNode : public Node {
 public:
  static constexpr unsigned kDefaultCapacity = 29;

  // nullptr when the image does not load (logged).
  static SpriteBatchNode* create(const std::string& imageFile, unsigned capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);

  SpriteBatchNode();
  ~SpriteBatchNode() override;
  bool initWithFile(const std::string& imageFile, unsigned capacity);
  bool initWithTexture(Texture2D* texture, unsigned capacity);

  Texture2D* getTexture() const;
  void setTexture(Texture2D* texture);
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }
  void setShaderProgram(GLProgram* program);
  GLProgram* getShaderProgram() const;
  unsigned getCapacity() const { return m_capacity; }

  using Node::addChild;
  using Node::removeChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void removeChild(Node* child, bool cleanup) override;
  void removeAllChildren() override;

 private:
  RefPtr<Texture2D> m_texture;
  RefPtr<GLProgram> m_program;
  BlendFunc m_blend;
  unsigned m_capacity = kDefaultCapacity;
};

}  // namespace kv
