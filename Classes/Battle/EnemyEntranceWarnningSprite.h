#pragma once
// The warning at an enemy entrance of the coming wave: the wave icon with an arrow behind it
// turned toward the sea the enemies come from, pulsing, and a small copy of both (the off-screen
// marker) that the battle map layer keeps on the screen's edge while the entrance is out of view.
//
// The warning lives in the map node; its marker lives in the layer's UI batch, is created when
// the warning enters the scene and is removed when it leaves, so the marker never outlives it.
// Pictures are frames of the battle atlas.

#include "Sprites/Sprite.h"

class EnemyEntranceWarnningSprite : public kv::Sprite {
 public:
  // rotation: the arrow's turn in degrees (the entrance effect's dir).
  static EnemyEntranceWarnningSprite* create(float rotation);
  bool init(float rotation);

  float GetArrowRotation() const { return m_rotation; }
  // The marker and its arrow; nullptr until the warning has entered the scene.
  kv::Sprite* GetMarker() const { return m_marker; }
  kv::Sprite* GetMarkerArrow() const { return m_markerArrow; }

  // Fades the warning and its marker out over 0.5 s, then removes the warning.
  void Destroy();

  void onEnter() override;
  void onExit() override;

 private:
  void RemoveMarker();

  float m_rotation = 0;
  kv::Sprite* m_marker = nullptr;  // owned by the UI batch
  kv::Sprite* m_markerArrow = nullptr;
};
