#pragma once
// Where a ray from the centre of a rectangle leaves it: the point, relative to the centre, for a
// ray at `angle` degrees (counter-clockwise from the +x axis, y up) and a rectangle of `size`.
// The angle is truncated to whole degrees first; a non-finite angle counts as 0.

#include "Base/Geometry.h"

kv::Vec2 LineCrossQuad(float angle, const kv::Size& size);
