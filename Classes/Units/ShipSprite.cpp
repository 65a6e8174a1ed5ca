#include "Units/ShipSprite.h"

kv::Node* ShipSprite::create(int, bool) { return nullptr; }
kv::Node* ShipSprite::createWithSCML(int) { return nullptr; }
