#include "Units/SmokePuffs.h"

#include <algorithm>
#include <cmath>

#include "Core/Action.h"
#include "Sprites/GLProgram.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Units/EffectParts.h"

namespace {

// The trails in running batches (one a batch; a battle has one or two).
std::vector<SmokePuffs*>& Trails() {
  static std::vector<SmokePuffs*> trails;
  return trails;
}

void Forget(SmokePuffs* trail) {
  auto& trails = Trails();
  trails.erase(std::remove(trails.begin(), trails.end(), trail), trails.end());
}

}  // namespace

// Steps every puff of the trail in the action manager's pass, where each puff's own action
// stepped, so a puff added during a frame's updates takes its first step on the next frame.
class SmokePuffsStep : public kv::Action {
 public:
  static SmokePuffsStep* create() { return kv::createAutoreleased<SmokePuffsStep>(); }
  bool init() { return true; }
  bool isDone() const override { return false; }
  void step(float dt) override {
    if (auto* trail = dynamic_cast<SmokePuffs*>(getTarget())) trail->Step(dt);
  }
  SmokePuffsStep* clone() const override { return create(); }
};

SmokePuffs* SmokePuffs::In(kv::SpriteBatchNode* batch) {
  if (!batch || !batch->isRunning() || !batch->getTexture()) return nullptr;
  for (SmokePuffs* trail : Trails())
    if (trail->m_batch == batch && trail->getParent() == batch) return trail;
  auto* trail = new SmokePuffs();
  if (!trail->initWithTexture(batch->getTexture(), kv::Rect())) {
    delete trail;
    return nullptr;
  }
  trail->autorelease();
  trail->m_batch = batch;
  batch->addChild(trail, 0);
  trail->runAction(SmokePuffsStep::create());
  return trail;
}

SmokePuffs::~SmokePuffs() { Forget(this); }

void SmokePuffs::onEnter() {
  kv::Sprite::onEnter();
  if (std::find(Trails().begin(), Trails().end(), this) == Trails().end()) Trails().push_back(this);
}

void SmokePuffs::onExit() {
  Forget(this);
  kv::Sprite::onExit();
}

int SmokePuffs::PictureIndex(const char* name) {
  for (size_t i = 0; i < m_pictures.size(); ++i)
    if (m_pictures[i].name == name) return int(i);
  kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame || !m_batch || frame->getTexture() != m_batch->getTexture()) return -1;
  // The quad and anchor of a puff sprite of the frame, made as the puff sprites are made, so a
  // puff covers exactly what the sprite covered.
  kv::Sprite* sprite = CreateEffectSprite<kv::Sprite>(name, kv::Vec2());
  if (!sprite) return -1;
  Picture picture;
  picture.name = name;
  picture.frame = frame;
  picture.quad = sprite->getQuad();
  picture.anchor = sprite->getAnchorPointInPoints();
  for (const kv::V3F_C4B_T2F* v :
       {&picture.quad.tl, &picture.quad.bl, &picture.quad.tr, &picture.quad.br})
    picture.reach = std::max(picture.reach, (kv::Vec2(v->x, v->y) - picture.anchor).length());
  m_pictures.push_back(picture);
  return int(m_pictures.size() - 1);
}

bool SmokePuffs::Add(const kv::Vec2& position, const char* picture, float fadeOutTime,
                     float startScale, float endScale) {
  const int index = PictureIndex(picture);
  if (index < 0) return false;
  Puff puff;
  puff.position = position;
  puff.picture = index;
  const SmokeSpin spin = DrawSmokeSpin();
  puff.curve.endScale = endScale;
  puff.curve.fadeTime = fadeOutTime;
  puff.curve.spinPeriod = spin.period;
  puff.curve.spinAngle = spin.angle;
  puff.curve.fromScaleX = startScale;
  puff.curve.fromScaleY = startScale;
  puff.curve.fromOpacity = 255;
  puff.curve.fromRotation = spin.rotation;
  puff.duration = puff.curve.Duration();
  puff.look = {startScale, startScale, spin.rotation, 255};
  puff.reach =
      m_pictures[size_t(index)].reach * std::max({std::fabs(startScale), std::fabs(endScale)});
  m_puffs.push_back(puff);
  return true;
}

kv::SpriteFrame* SmokePuffs::GetPicture(const Puff& puff) const {
  return m_pictures[size_t(puff.picture)].frame.get();
}

SmokeCurve::Look SmokePuffs::LookOf(const Puff& puff) { return puff.look; }

void SmokePuffs::Step(float dt) {
  // Every puff steps, and the finished ones go (a puff sprite's last step removes it before it
  // is drawn again); the rest keep their order, the draw order.
  size_t kept = 0;
  for (size_t i = 0; i < m_puffs.size(); ++i) {
    Puff& puff = m_puffs[i];
    puff.elapsed += dt;
    const SmokeProgress progress = SmokeProgressAt(puff.elapsed, puff.duration);
    if (progress.done) continue;
    puff.look = puff.curve.At(progress.elapsed);
    if (kept != i) m_puffs[kept] = puff;
    ++kept;
  }
  m_puffs.resize(kept);
}

void SmokePuffs::draw(kv::Renderer& renderer) {
  if (m_puffs.empty() || !getTexture()) return;
  kv::Texture2D* texture = getTexture();
  const bool premultiplied = texture->hasPremultipliedAlpha();
  // The target's area in design points, as the renderer's vertices arrive there; without a
  // usable viewport every puff is drawn.
  const kv::Viewport& vp = renderer.getTargetViewport();
  const bool cull =
      vp.scaleX > 0 && vp.scaleY > 0 && vp.targetPixels.width > 0 && vp.targetPixels.height > 0;
  const float x0 = cull ? -vp.originPixels.x / vp.scaleX : 0;
  const float x1 = cull ? (vp.targetPixels.width - vp.originPixels.x) / vp.scaleX : 0;
  const float y0 = cull ? -vp.originPixels.y / vp.scaleY : 0;
  const float y1 = cull ? (vp.targetPixels.height - vp.originPixels.y) / vp.scaleY : 0;
  const kv::AffineTransform& mv = renderer.getModelView();
  const float stretch = std::max(std::hypot(mv.a, mv.b), std::hypot(mv.c, mv.d));
  m_quads.clear();
  for (const Puff& puff : m_puffs) {
    if (cull) {
      const kv::Vec2 at = mv.apply(puff.position);
      const float reach = puff.reach * stretch + 1;  // a point to spare for rounding
      if (at.x + reach < x0 || at.x - reach > x1 || at.y + reach < y0 || at.y - reach > y1)
        continue;
    }
    const Picture& picture = m_pictures[size_t(puff.picture)];
    const SmokeCurve::Look& look = puff.look;
    // The puff's transform as a node's: scale, then a clockwise turn, about the anchor.
    const float r = kv::degreesToRadians(look.rotation);
    const float cs = std::cos(r), sn = std::sin(r);
    const float a = cs * look.scaleX, b = -sn * look.scaleX;
    const float c = sn * look.scaleY, d = cs * look.scaleY;
    const float tx = puff.position.x - (a * picture.anchor.x + c * picture.anchor.y);
    const float ty = puff.position.y - (b * picture.anchor.x + d * picture.anchor.y);
    // Carried on through the model-view here, so the renderer takes the quad as it is.
    const float ma = mv.a * a + mv.c * b, mb = mv.b * a + mv.d * b;
    const float mc = mv.a * c + mv.c * d, md = mv.b * c + mv.d * d;
    const float mtx = mv.a * tx + mv.c * ty + mv.tx, mty = mv.b * tx + mv.d * ty + mv.ty;
    const uint8_t o = look.opacity;
    const kv::Color4B color =
        premultiplied ? kv::Color4B(o, o, o, o) : kv::Color4B(255, 255, 255, o);
    m_quads.push_back(picture.quad);
    kv::Quad& quad = m_quads.back();
    for (kv::V3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
      const float x = v->x, y = v->y;
      v->x = ma * x + mc * y + mtx;
      v->y = mb * x + md * y + mty;
      v->color = color;
    }
  }
  if (m_quads.empty()) return;
  kv::DrawQuads command;
  command.texture = texture->getName();
  command.quads = m_quads.data();
  command.quadCount = m_quads.size();
  command.inDesignPoints = true;
  kv::GLProgram* program =
      m_batch && getParent() == m_batch ? m_batch->getShaderProgram() : nullptr;
  if (!program)
    program = kv::ShaderCache::getInstance()->programForKey(kv::kShaderPositionTextureColor);
  command.blend = m_batch && getParent() == m_batch ? m_batch->getBlendFunc() : getBlendFunc();
  if (program) {
    command.program = program->getProgram();
    command.uniforms = program->getUniforms();
    command.uniformCount = program->getUniformCount();
  }
  renderer.drawQuads(command);
}
