#pragma once
// The node an SCML animation draws into: one child sprite per object of the current pose, in
// creation order (ScmlAnimate makes and poses them). Colour and opacity cascade to the sprites.
//
// With SetWithBatchNode(true), sprites go into one sprite batch node made from the texture of
// the first sprite that has one (capacity 29); sprites without a texture stay direct children.

#include <vector>

#include "Core/Node.h"
#include "Sprites/Sprite.h"

namespace kv {
class SpriteBatchNode;
}

namespace scml {

class ScmlSprite : public kv::Node {
 public:
  static ScmlSprite* create();
  bool init() override;

  // Takes effect for sprites added afterwards.
  void SetWithBatchNode(bool on) { m_withBatch = on; }
  bool isWithBatchNode() const { return m_withBatch; }
  // Adds the sprite (into the batch when enabled) and turns on its opacity cascading.
  void AddSprite(kv::Sprite* sprite);

  const std::vector<kv::RefPtr<kv::Sprite>>& getSprites() const { return m_sprites; }
  kv::SpriteBatchNode* getBatchNode() const { return m_batch.get(); }

 private:
  std::vector<kv::RefPtr<kv::Sprite>> m_sprites;
  kv::RefPtr<kv::SpriteBatchNode> m_batch;
  bool m_withBatch = false;
};

}  // namespace scml
