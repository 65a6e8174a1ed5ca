#pragma once
// The director's statistics display: three lines of seven-segment figures in the bottom-left
// corner of the visible area, drawn as untextured quads (no font, so it works before any content
// is loaded and in every build): from the top, the frame time in milliseconds with one decimal,
// the draw calls and the node count. Each line starts with a coloured tab that tells them apart
// (yellow, cyan, white). One draw call.

#include "Base/Geometry.h"
#include "Core/Director.h"

namespace kv {

class Renderer;

void drawStatsDisplay(Renderer& renderer, const Director::FrameStats& stats, const Vec2& origin);

}  // namespace kv
