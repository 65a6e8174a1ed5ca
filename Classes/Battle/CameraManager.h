#pragma once
// The battle's camera: the map node's position, moved for the scripts (a glide to a unit or a
// tile, a jump to a tile) and kept on a unit that it follows. A child of the battle map layer,
// which creates it over its map node when it enters.
//
// Centring a map position p puts the map node at −(p × scale − visible size ÷ 2), clamped to the
// scroll window (MapLayerHelper::CheckMapPosValid); every target below is one, taken when the call
// is made.
//
// Every call first stops the camera work under way: the map node's running actions and the
// following. Units are looked up with MapLayerHelper::GetUnitByID, which finds none for an id
// below 0. A callback is a target and a member function of it; the glide keeps the target alive
// until it has called it.

#include "Base/Geometry.h"
#include "Base/Selectors.h"
#include "Core/Node.h"

class MapLayerHelper;
class Vehicle;

class CameraManager : public kv::Node {
 public:
  static CameraManager* create();

  // Binds the manager to the layer and its map node (neither retained: the layer owns both).
  void SetManager(MapLayerHelper* layer, kv::Node* map);

  // Follows the unit from the next frame on: each frame the map moves toward the unit's centring
  // by at most speed ÷ 60 points on each axis separately, landing exactly on a coordinate nearer
  // than that; a speed of 0 or less lands on it every frame. Nothing follows (and false is
  // returned) when the unit is not found. The callback is not used.
  bool FollowCamera(int unitId, float speed, kv::Ref* target = nullptr,
                    kv::SEL_CallFunc callback = nullptr);
  // Glides the map to the unit's (the tile centre's) centring over distance ÷ speed seconds
  // (speed in points per second), then calls target's callback once when both are given. True
  // when the glide started: speed above 0 and, for a unit, the unit found.
  bool MoveCamera(int unitId, float speed, kv::Ref* target = nullptr,
                  kv::SEL_CallFunc callback = nullptr);
  bool MoveCamera(const kv::Vec2& tile, float speed, kv::Ref* target = nullptr,
                  kv::SEL_CallFunc callback = nullptr);
  // Centres the map on the tile at once; the callback is not called.
  void SetCamera(const kv::Vec2& tile, kv::Ref* target = nullptr,
                 kv::SEL_CallFunc callback = nullptr);
  void StopCamera();
  // The followed unit died (or leaves): the camera stops when it is that unit.
  void ReceiveMsgFollowTargetReset(Vehicle* unit);

  Vehicle* GetFollowUnit() const { return m_followUnit; }
  // Points per frame; 0 or less lands at once.
  float GetFollowSpeed() const { return m_followSpeed; }

  void update(float dt) override;

 private:
  kv::Vec2 CentringOf(const kv::Vec2& mapPosition) const;
  bool GlideTo(const kv::Vec2& mapPosition, float speed, kv::Ref* target,
               kv::SEL_CallFunc callback);

  MapLayerHelper* m_layer = nullptr;
  kv::Node* m_map = nullptr;
  Vehicle* m_followUnit = nullptr;  // cleared by ReceiveMsgFollowTargetReset before it goes
  float m_followSpeed = 0;
};
