#pragma once
// A pot of a round map: a button whose art follows its type (battle 0 and 4, 1, 5; shipyard 2;
// armory 3; any other a plain marker without icon), anchored at its bottom centre, pressed image
// tinted grey. It keeps the pot's record from the story.

#include "Data/StoryData.h"
#include "UI/MenuItem.h"

class RoundPot : public kv::MenuItemSprite {
 public:
  static RoundPot* create(const MapPotData& pot, kv::Ref* target, kv::SEL_MenuHandler selector);
  bool init(const MapPotData& pot, kv::Ref* target, kv::SEL_MenuHandler selector);

  const MapPotData& GetData() const { return m_data; }
  int GetType() const { return m_data.type; }
  int GetTargetID() const { return m_data.targetId; }
  int GetPositionID() const { return m_data.positionId; }
  // The same pot: type, target and position.
  bool Matches(const MapPotData& pot) const {
    return pot.type == m_data.type && pot.targetId == m_data.targetId &&
           pot.positionId == m_data.positionId;
  }
  // "" for a plain marker.
  static const char* IconFrame(int type);
  static const char* ButtonFrame(int type);

 private:
  MapPotData m_data;
};
