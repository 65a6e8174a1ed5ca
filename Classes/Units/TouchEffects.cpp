// The markers of touch orders: where a ship was sent, and a touch that was refused.

#include "Units/BattleEffects.h"

#include "Actions/Actions.h"
#include "Common/SoundArchive.h"
#include "Units/EffectParts.h"

namespace {

constexpr float kBounceTime = 0.3f;  // each way
constexpr float kBounceDepth = 3;    // points inward from the edge
constexpr float kMarkerFadeTime = 1.0f;
constexpr int kSoundDestination = 21;
constexpr int kSoundRefused = 20;

}  // namespace

// --- TouchEffect ---

TouchEffect* TouchEffect::create(const kv::Vec2& position) {
  TouchEffect* board = CreateEffectSprite<TouchEffect>("dest_board.png", position);
  if (!board) return nullptr;
  // Lets the fade that onEnter runs on the board reach the four arrows as well; without it they
  // would stay fully opaque until the board is removed.
  board->setCascadeOpacityEnabled(true);
  const kv::Size size = board->getContentSize();
  // The middles of the bottom, right, top and left edges, each arrow turned to point inward.
  const struct {
    kv::Vec2 edge;
    kv::Vec2 inward;
    float rotation;
  } arrows[] = {
      {{size.width / 2, 0}, {0, 1}, 0},
      {{size.width, size.height / 2}, {-1, 0}, -90},
      {{size.width / 2, size.height}, {0, -1}, -180},
      {{0, size.height / 2}, {1, 0}, -270},
  };
  for (const auto& arrow : arrows) {
    kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName("dest_arrow.png");
    // With the anchor at the middle of its lower side, the arrow stands on the edge point and also
    // turns about it, so one picture serves all four edges.
    sprite->setAnchorPoint(kv::Vec2(0.5f, 0));
    sprite->setPosition(arrow.edge);
    sprite->setRotation(arrow.rotation);
    board->addChild(sprite);
    // On the right edge of a board w wide and h high, the inward vector (-1, 0) gives (w - 3, h /
    // 2).
    const kv::Vec2 inside =
        arrow.edge + kv::Vec2(arrow.inward.x * kBounceDepth, arrow.inward.y * kBounceDepth);
    // One swing in and out takes 0.6 s and has no end of its own; it stops when the board is
    // removed with its children.
    sprite->runAction(kv::RepeatForever::create(kv::Sequence::create(
        kv::MoveTo::create(kBounceTime, inside), kv::MoveTo::create(kBounceTime, arrow.edge))));
  }
  return board;
}

void TouchEffect::onEnter() {
  kv::Sprite::onEnter();
  SoundArchive::GetInstance()->PlaySFX(kSoundDestination);
  // The marker removes itself after the 1 s fade, so whoever creates it need not track it.
  runAction(kv::Sequence::create(kv::FadeOut::create(kMarkerFadeTime), kv::RemoveSelf::create()));
}

// --- TouchDisableEffect ---

TouchDisableEffect* TouchDisableEffect::create(const kv::Vec2& position) {
  auto* node = kv::createAutoreleased<TouchDisableEffect>();
  if (!node) return nullptr;
  node->setPosition(position);
  node->m_zone = kv::Sprite::createWithSpriteFrameName("disable_zone.png");
  node->addChild(node->m_zone);
  return node;
}

void TouchDisableEffect::onEnter() {
  kv::Node::onEnter();
  SoundArchive::GetInstance()->PlaySFX(kSoundRefused);
  runAction(kv::RepeatForever::create(kv::Sequence::create(
      kv::ScaleTo::create(kBounceTime, 0.8f), kv::ScaleTo::create(kBounceTime, 1.0f))));
  // The fade runs on the sprite while the pulse scales the parent node. The callback names the
  // parent, so the whole marker goes and the endless pulse stops with it.
  m_zone->runAction(kv::Sequence::create(
      kv::FadeOut::create(kMarkerFadeTime),
      kv::CallFunc::create(this, callfunc_selector(TouchDisableEffect::Remove))));
}

void TouchDisableEffect::Remove() { removeFromParentAndCleanup(true); }
