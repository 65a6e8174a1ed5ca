#pragma once
// The delayed effects of the scripts: a node, a child of the script manager, that waits its delay
// and then starts an effect on the battle map and removes itself. A delay below 1 frame starts
// the effect while the node enters (and so removes it there); otherwise once, after delay / 60 s.
//
// Script_AddExplode: an explosion at the tile, "explode_small" for kind 1 and "ship_explode" for
// every other kind, in the layer's effect batch; an animation the pack lacks shows nothing.
// Script_AddSmoke: a fire smoke particle system at the tile on the map node (z 1), scale 0.25,
// texture "fire.png", turned by the rotation, emitting relative to its parent.
//
// The host layer is not retained: the spawner lives below it (its clean-up stops the timer).

#include "Base/Geometry.h"
#include "Core/Node.h"

class MapLayerHelper;

class Script_AddExplode : public kv::Node {
 public:
  static Script_AddExplode* create(const kv::Vec2& tile, int delayFrames, MapLayerHelper* host,
                                   int kind);
  void onEnter() override;
  void AddEffect(float elapsed);

 private:
  kv::Vec2 m_tile;
  int m_delayFrames = 0;
  MapLayerHelper* m_host = nullptr;
  int m_kind = 0;
  bool m_started = false;
};

class Script_AddSmoke : public kv::Node {
 public:
  static Script_AddSmoke* create(const kv::Vec2& tile, int delayFrames, MapLayerHelper* host,
                                 int rotation);
  void onEnter() override;
  void AddEffect(float elapsed);

 private:
  kv::Vec2 m_tile;
  int m_delayFrames = 0;
  MapLayerHelper* m_host = nullptr;
  int m_rotation = 0;
  bool m_started = false;
};
