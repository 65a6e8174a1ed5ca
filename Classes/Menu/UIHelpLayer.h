#pragma once
// A help page over the screen: an annotated picture read from a tile map, closed by any touch.
//
// Kinds: kArmory (0) "map/help_armory.tmx", kShipyard (1) "map/help_shipyard.tmx", kRoundMap (2)
// "map/help_roundmap.tmx". Built when it enters (once): a swallowing one-by-one touch handler at
// kTouchPriority (above every button below it), a black layer at alpha 200, and the map centred
// on the layer's position (SetPosition; the screen's middle until set). The map's tile layer
// "image" is the picture; its texture leaves the texture cache as soon as the page is built (the
// page keeps what it shows). Each object of the group "text" with a "text_id" puts that text in
// kFontTTFName at "font_size" (absent: 16; clamped to kMinFontSize … kMaxFontSize), wrapped in
// the object's box and centred in it, at the box's centre; positions and sizes are divided by the
// content scale factor when it is above 1. An object without a usable "text_id", with a
// position or size that is not a finite number, or with a side beyond kMaxBoxSide, is skipped. A
// missing or refused map shows the dimmed screen alone.
//
// A touch that ends anywhere removes the page; the touch after it reaches the screen below.

#include <vector>

#include "Base/Geometry.h"
#include "Core/Layer.h"

namespace kv {
class LabelTTF;
class TMXTiledMap;
}  // namespace kv

class UIHelpLayer : public kv::Layer {
 public:
  enum Kind { kArmory = 0, kShipyard = 1, kRoundMap = 2 };
  static constexpr int kTouchPriority = -1000;
  static constexpr float kDefaultFontSize = 16;
  static constexpr float kMinFontSize = 8;
  static constexpr float kMaxFontSize = 128;
  // A label's box is its texture: a side beyond this is no help text but a damaged map.
  static constexpr float kMaxBoxSide = 4096;

  static UIHelpLayer* create(int kind);
  using kv::Layer::init;
  bool init(int kind);
  void onEnter() override;

  // The map file of a kind, or "" for an unknown kind.
  static const char* MapFile(int kind);
  // The centre of the page, in the parent's space.
  void SetPosition(const kv::Vec2& centre);

  int GetKind() const { return m_kind; }
  kv::TMXTiledMap* GetMap() const { return m_map; }
  const std::vector<kv::LabelTTF*>& GetLabels() const { return m_labels; }

  void registerWithTouchDispatcher() override;
  bool onTouchBegan(kv::Touch* touch) override { return true; }
  void onTouchEnded(kv::Touch* touch) override;
  void onTouchCancelled(kv::Touch* touch) override { onTouchEnded(touch); }

 private:
  void Build();

  int m_kind = kArmory;
  kv::Vec2 m_centre;
  bool m_centreSet = false;
  bool m_built = false;
  kv::TMXTiledMap* m_map = nullptr;     // a child
  std::vector<kv::LabelTTF*> m_labels;  // children of the map
};
