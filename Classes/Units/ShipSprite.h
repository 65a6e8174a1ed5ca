#pragma once
// Ship pictures for the map, for wrecks and for the yard screens.

namespace kv {
class Node;
}

class ShipSprite {
 public:
  // nullptr for a type without a ship type record. With `animated`, a type drawn by the skeletal
  // runtime whose frame (image name + ".png") exists gives an empty node of that frame's size,
  // anchored at its centre and passing its colour and opacity on, holding createWithSCML(typeId)
  // at its centre. Otherwise a sprite of the frame (colour and opacity cascading), with the
  // "_p.png" paint overlay (when that frame exists) tinted by the type's extra entries 0 to 2.
  static kv::Node* create(int typeId, bool animated);
  // The skeletal picture: the entity named like the type's image in "anim/entity_anim.scml",
  // playing "idle" forever; nullptr when the file or the entity is missing.
  static kv::Node* createWithSCML(int typeId);
};
