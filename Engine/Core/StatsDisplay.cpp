#include "Core/StatsDisplay.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Render/Renderer.h"

namespace kv {

namespace {

constexpr float kSegment = 8;     // a segment's length, design points
constexpr float kThickness = 2;   // its thickness
constexpr float kDigitStep = 14;  // pen advance per character
constexpr float kLineStep = 26;   // between lines
constexpr float kMargin = 6;

// Segments a..g: top, top right, bottom right, bottom, bottom left, top left, middle.
constexpr unsigned char kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                              0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void addRect(std::vector<Quad>& quads, float x, float y, float w, float h, const Color4B& color) {
  Quad q;
  q.bl = {x, y, 0, color, 0, 0};
  q.br = {x + w, y, 0, color, 0, 0};
  q.tl = {x, y + h, 0, color, 0, 0};
  q.tr = {x + w, y + h, 0, color, 0, 0};
  quads.push_back(q);
}

void addDigit(std::vector<Quad>& quads, float x, float y, int digit, const Color4B& color) {
  const unsigned char on = kDigitSegments[digit];
  const float s = kSegment, t = kThickness;
  if (on & 0x01) addRect(quads, x, y + 2 * s, s + t, t, color);  // a
  if (on & 0x02) addRect(quads, x + s, y + s, t, s + t, color);  // b
  if (on & 0x04) addRect(quads, x + s, y, t, s + t, color);      // c
  if (on & 0x08) addRect(quads, x, y, s + t, t, color);          // d
  if (on & 0x10) addRect(quads, x, y, t, s + t, color);          // e
  if (on & 0x20) addRect(quads, x, y + s, t, s + t, color);      // f
  if (on & 0x40) addRect(quads, x, y + s, s + t, t, color);      // g
}

void addLine(std::vector<Quad>& quads, float x, float y, const char* text, const Color4B& tab) {
  const Color4B white(255, 255, 255, 255);
  addRect(quads, x, y, 4, 2 * kSegment + kThickness, tab);
  float pen = x + 10;
  for (const char* c = text; *c; ++c) {
    if (*c >= '0' && *c <= '9') {
      addDigit(quads, pen, y, *c - '0', white);
    } else if (*c == '.') {
      addRect(quads, pen, y, kThickness, kThickness, white);
      pen -= kDigitStep / 2;  // the point takes half a place
    }
    pen += kDigitStep;
  }
}

}  // namespace

void drawStatsDisplay(Renderer& renderer, const Director::FrameStats& stats, const Vec2& origin) {
  char frameTime[32], drawCalls[16], nodes[16];
  const double ms = std::isfinite(stats.frameSeconds) ? stats.frameSeconds * 1000.0 : 0.0;
  std::snprintf(frameTime, sizeof frameTime, "%.1f", ms < 0 ? 0.0 : (ms > 99999 ? 99999.0 : ms));
  std::snprintf(drawCalls, sizeof drawCalls, "%u", stats.drawCalls);
  std::snprintf(nodes, sizeof nodes, "%u", stats.nodes);

  std::vector<Quad> quads;
  quads.reserve(160);
  const float x = origin.x + kMargin, y = origin.y + kMargin;
  // A dark plate behind the figures keeps them readable over any scene.
  addRect(quads, x - 4, y - 4, 150, 3 * kLineStep + 2, Color4B(0, 0, 0, 160));
  addLine(quads, x, y + 2 * kLineStep, frameTime, Color4B(255, 220, 0, 255));
  addLine(quads, x, y + kLineStep, drawCalls, Color4B(0, 220, 255, 255));
  addLine(quads, x, y, nodes, Color4B(255, 255, 255, 255));

  // Figures in screen space, whatever transform the scene left.
  renderer.pushModelView(AffineTransform::identity());
  DrawQuads command;
  command.texture = 0;
  command.blend = BlendFunc::alphaNonPremultiplied();
  command.program = programId(StandardProgram::PositionColor);
  command.quads = quads.data();
  command.quadCount = quads.size();
  renderer.drawQuads(command);
  renderer.popModelView();
}

}  // namespace kv
