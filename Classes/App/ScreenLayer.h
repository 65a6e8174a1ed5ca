#pragma once
// What a screen's contents go on: a layer placed at the visible origin and the size of the
// visible area. The design resolution is fitted with no border, so part of the design area may be
// cropped on one axis; on this layer (visible.width / 2, visible.height / 2) is the middle of what
// the player sees, on every screen shape.

namespace kv {
class Layer;
}

kv::Layer* CreateScreenLayer();
