#pragma once
// The trail puffs of one effect batch as plain data: one node owns them all, steps them in one
// action and draws them as quads of the batch's texture in one submission, which the renderer
// joins to the batch's run. A battle drops hundreds of puffs a frame, each living seconds; a
// sprite and an action each made stepping and drawing them most of a frame.
//
// A puff looks and lasts as a SmokeEffectNode of the same values added to the batch at the same
// moment: the same draws in the same order when it is added, the same curves, its first step on
// the frame after the one that added it, gone when its life ends. Puffs draw in the order they
// were added, where the trail node stands among the batch's children (it joins at z 0 when the
// first puff comes). Puffs wholly outside the target being drawn are left out of the submission
// (they would show nothing).

#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Sprites/Sprite.h"
#include "Units/SmokeDrift.h"

namespace kv {
class SpriteBatchNode;
class SpriteFrame;
}  // namespace kv

class SmokePuffs : public kv::Sprite {
 public:
  // The trail of a running batch, made on the first call; nullptr without a batch or when the
  // batch is not in a running scene.
  static SmokePuffs* In(kv::SpriteBatchNode* batch);

  // A puff of the picture (a frame of the batch's texture) at the position, with SmokeEffectNode's
  // start scale, end scale and fade-out time. False, with no draw made, when the atlas has no such
  // frame of the batch's texture (the caller shows a SmokeEffectNode instead).
  bool Add(const kv::Vec2& position, const char* picture, float fadeOutTime = 1.5f,
           float startScale = 0.2f, float endScale = 0.8f);

  struct Puff {
    kv::Vec2 position;
    int picture = 0;  // index of m_pictures
    SmokeCurve curve;
    float duration = 0;
    double elapsed = 0;       // seconds stepped
    float reach = 0;          // the farthest its quad gets from its position, in points
    SmokeCurve::Look look{};  // as of the last step
  };
  const std::vector<Puff>& GetPuffs() const { return m_puffs; }
  // The frame a puff shows.
  kv::SpriteFrame* GetPicture(const Puff& puff) const;
  // How a puff looks now (what a puff sprite would show after the same steps).
  static SmokeCurve::Look LookOf(const Puff& puff);

  void onEnter() override;
  void onExit() override;
  void draw(kv::Renderer& renderer) override;
  ~SmokePuffs() override;

 private:
  friend class SmokePuffsStep;
  void Step(float dt);
  int PictureIndex(const char* name);

  struct Picture {
    std::string name;
    kv::RefPtr<kv::SpriteFrame> frame;
    kv::Quad quad;    // in the puff's own space, colour unset
    kv::Vec2 anchor;  // the sprite's anchor, in points
    float reach = 0;  // the farthest corner from the anchor at scale 1, in points
  };
  std::vector<Picture> m_pictures;
  std::vector<Puff> m_puffs;
  std::vector<kv::Quad> m_quads;  // reused by draw
  kv::SpriteBatchNode* m_batch = nullptr;
};
