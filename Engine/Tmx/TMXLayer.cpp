/*
 * A layer copies its cells, shares the map, and turns the cells in view into textured quads on
 * each draw. Setup validates the sizes that later arithmetic divides and indexes by, then loads
 * the art of the tilesets in use. Drawing itself loads nothing, so a cell change has to load its
 * tileset's art before it is stored. Each draw finds the visible cell range, sorts quads into one
 * list per tileset plus one for placeholders, and submits those lists. Geometry is worked out in
 * map pixels and scaled to points at the end.
 */
#include "Tmx/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

namespace {

// Scales one channel by another as fractions of 255, rounding down: 200 and 128 give 100. The
// product is computed as int, so it does not overflow.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

// Placeholder tiles: a checkerboard of two magentas, so missing art and its grid show.
constexpr Color4B kPlaceholderLight(255, 0, 255, 255);
constexpr Color4B kPlaceholderDark(128, 0, 128, 255);

// A content scale factor of 2 gives 0.5. Zero, negative, infinite or NaN factors fall back to 1,
// so positions stay finite and visibleCells can divide by the result.
float pointsPerPixel() {
  const float csf = Director::getInstance()->getContentScaleFactor();
  return csf > 0 && std::isfinite(csf) ? 1 / csf : 1;
}

}  // namespace

TMXLayer* TMXLayer::create(std::shared_ptr<const TmxMap> map, TmxTileLayer layer) {
  return createAutoreleased<TMXLayer>(std::move(map), std::move(layer));
}

TMXLayer::TMXLayer() = default;
TMXLayer::~TMXLayer() = default;

bool TMXLayer::init(std::shared_ptr<const TmxMap> map, TmxTileLayer layer) {
  if (!Node::init()) return false;
  // The parser checks all of this; a map built in code may not have been.
  auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  // The null test comes first, so the map's fields are read only when there is a map; the
  // condition at the size check below relies on the same order.
  const bool gridOk = map && inRange(map->width, 1, kTmxMaxSide) && inRange(map->height, 1, kTmxMaxSide) &&
                      inRange(map->tileWidth, 1, kTmxMaxTileSize) && inRange(map->tileHeight, 1, kTmxMaxTileSize);
  const size_t cells = gridOk ? size_t(map->width) * size_t(map->height) : 0;
  if (!gridOk || layer.width != map->width || layer.height != map->height || layer.gids.size() != cells ||
      layer.flips.size() != cells) {
    logError("TMX layer '%s': its cells do not match the map's size", layer.name.c_str());
    return false;
  }
  // Every tileset of the map is checked, even those this layer does not use, since setTileGID can
  // bring them in later. A tile size of at least 1 with spacing of at least 0 keeps the divisors
  // in artFor above zero. The offset test is a negated "within range", so a NaN offset is refused
  // too.
  for (const TmxTileset& t : map->tilesets) {
    if (!inRange(t.tileWidth, 1, kTmxMaxTileSize) || !inRange(t.tileHeight, 1, kTmxMaxTileSize) ||
        !inRange(t.spacing, 0, kTmxMaxTileSize) || !inRange(t.margin, 0, kTmxMaxTileSize) ||
        !(std::fabs(t.tileOffset.x) <= kTmxMaxTileSize && std::fabs(t.tileOffset.y) <= kTmxMaxTileSize)) {
      logError("TMX layer '%s': tileset '%s' has a bad tile size, spacing, margin or offset", layer.name.c_str(),
               t.name.c_str());
      return false;
    }
  }
  // Members are filled only after all checks have passed. From here on m_art runs parallel to the
  // map's tilesets: one index serves both.
  m_map = std::move(map);
  m_layer = std::move(layer);
  m_art.resize(m_map->tilesets.size());
  for (const TmxTileset& t : m_map->tilesets) {
    // The larger side counts in both directions because a diagonal flip swaps width and height. A
    // 32 × 64 tile with offset (0, -8) reaches 72 pixels. The largest reach of all tilesets
    // becomes the culling margin.
    const int reach = std::max(t.tileWidth, t.tileHeight) +
                      int(std::ceil(std::max(std::fabs(t.tileOffset.x), std::fabs(t.tileOffset.y))));
    m_margin = std::max(m_margin, reach);
  }
  // Load the images the cells use now, so a missing one is reported when the map loads.
  int lastIndex = -1;
  for (uint32_t gid : m_layer.gids) {
    if (gid == 0) continue;
    const int index = tilesetIndexFor(gid);
    // Neighbouring cells mostly share a tileset, so this skips repeated calls; artFor would return
    // at once anyway.
    if (index >= 0 && index != lastIndex) artFor(index);
    lastIndex = index;
  }

  const float toPoints = pointsPerPixel();
  setContentSize(Size(m_map->pixelWidth() * toPoints, m_map->pixelHeight() * toPoints));
  // The file's offset has y down and the node's position has y up, hence the minus sign.
  setPosition(m_layer.offset.x * toPoints, -m_layer.offset.y * toPoints);
  // The clamp keeps the result within a byte: 0.5 becomes 128, and 1.7 becomes 255.
  setOpacity(static_cast<uint8_t>(std::lround(std::clamp(m_layer.opacity, 0.0f, 1.0f) * 255)));
  setVisible(m_layer.visible);
  return true;
}

// --- Cells ---

bool TMXLayer::cellIndex(const Vec2& p, size_t* index) const {
  // Comparisons written so that NaN fails them.
  if (!(p.x >= 0 && p.x < float(m_layer.width) && p.y >= 0 && p.y < float(m_layer.height))) return false;
  *index = size_t(int(p.y)) * size_t(m_layer.width) + size_t(int(p.x));
  return true;
}

// The index is read only when cellIndex has accepted the coordinate and set it. In a layer 10
// wide, (2.7, 1.2) gives index 12; -0.5 is refused before the cast could turn it into 0.
uint32_t TMXLayer::tileGIDAt(const Vec2& tileCoordinate) const {
  size_t i;
  return cellIndex(tileCoordinate, &i) ? m_layer.gids[i] : 0;
}

uint8_t TMXLayer::tileFlagsAt(const Vec2& tileCoordinate) const {
  size_t i;
  return cellIndex(tileCoordinate, &i) ? m_layer.flips[i] : 0;
}

// Both checks come before the first write, so a refused call leaves the cell as it was. The change
// shows at the next draw, which builds its quads from the cells again.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
  size_t i;
  if (!cellIndex(tileCoordinate, &i)) {
    logError("TMX layer '%s': setTileGID at (%g, %g) is outside the layer", m_layer.name.c_str(),
             double(tileCoordinate.x), double(tileCoordinate.y));
    return;
  }
  const uint32_t plain = gid & kTmxGidMask;
  const int index = plain ? tilesetIndexFor(plain) : -1;
  if (plain && index < 0) {
    logError("TMX layer '%s': gid %u is in no tileset", m_layer.name.c_str(), plain);
    return;
  }
  // Must happen here, because draw uses whatever art is already loaded; without it a tileset new
  // to this layer would show placeholders.
  if (index >= 0) artFor(index);
  m_layer.gids[i] = plain;
  // The top four bits move down to the low four: 0x80000005 stores flips 8. An emptied cell stores
  // no flips, even if the gid carried some.
  m_layer.flips[i] = plain ? uint8_t(gid >> 28) : 0;
}

// Does no bounds check, so coordinates outside the layer give positions on the continued grid. Row
// + 1 picks the cell's lower edge, as rows count down while y goes up: with a map 320 pixels high,
// 32-pixel tiles and a scale factor of 1, cell (2, 3) is at (64, 192).
Vec2 TMXLayer::positionAt(const Vec2& p) const {
  const float toPoints = pointsPerPixel();
  const float column = std::floor(p.x), row = std::floor(p.y);
  return Vec2(column * float(m_map->tileWidth) * toPoints,
              (m_map->pixelHeight() - (row + 1) * float(m_map->tileHeight)) * toPoints);
}

// --- Tileset ---

int TMXLayer::tilesetIndexFor(uint32_t gid) const {
  // The subtraction relies on the returned pointer being an element of m_map->tilesets. The result
  // also indexes m_art.
  const TmxTileset* t = m_map->tilesetForGid(gid);
  return t ? int(t - m_map->tilesets.data()) : -1;
}

const TmxTileset* TMXLayer::getTileSet() const { return m_map->tilesetForLayer(m_layer); }

Texture2D* TMXLayer::getTexture() const {
  const TmxTileset* t = getTileSet();
  return t ? m_art[size_t(t - m_map->tilesets.data())].texture.get() : nullptr;
}

// Loads a tileset's image at most once per layer. The flag is set before the attempt, so a missing
// image is neither requested nor logged again.
TMXLayer::TilesetArt& TMXLayer::artFor(int index) {
  TilesetArt& art = m_art[size_t(index)];
  if (art.tried) return art;
  art.tried = true;
  const TmxTileset& t = m_map->tilesets[size_t(index)];
  Texture2D* texture = t.imageSource.empty() ? nullptr : TextureCache::getInstance()->addImage(t.imageSource);
  if (texture) {
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // n tiles with n - 1 gaps fill the width inside the margins, so adding one spacing makes it n
    // × (tile + spacing). A 265-pixel image with margin 1, spacing 1 and 32-pixel tiles gives 264
    // / 33 = 8 columns. A partial tile at the edge is not counted, and an image smaller than its
    // margins gives 0.
    art.columns = std::max(0, (w - 2 * t.margin + t.spacing) / (t.tileWidth + t.spacing));
    art.rows = std::max(0, (h - 2 * t.margin + t.spacing) / (t.tileHeight + t.spacing));
    art.texture = texture;
  }
  if (!texture || art.columns == 0 || art.rows == 0) {
    logWarning("TMX layer '%s': tileset '%s' has no usable image '%s'; its tiles draw as placeholders",
               m_layer.name.c_str(), t.name.c_str(), t.imageSource.c_str());
  }
  return art;
}

// --- Drawing ---

bool TMXLayer::visibleCells(Renderer& renderer, float toPoints, int* c0, int* c1, int* r0, int* r1) const {
  const double tileW = m_map->tileWidth, tileH = m_map->tileHeight;
  const double mapH = m_map->pixelHeight();
  // Starts with the whole map plus the margin. The viewport below can only narrow this, so an
  // unusable viewport or a non-finite corner means culling less, not losing tiles.
  double minX = -m_margin, maxX = m_map->pixelWidth() + m_margin;
  double minY = -m_margin, maxY = mapH + m_margin;
  const Viewport& vp = renderer.getTargetViewport();
  const AffineTransform& mv = renderer.getModelView();
  const double det = double(mv.a) * mv.d - double(mv.b) * mv.c;
  // Also keeps the inversion below from dividing by a zero or nearly zero determinant.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;  // squashed flat: nothing shows
  if (vp.scaleX > 0 && vp.scaleY > 0 && vp.targetPixels.width > 0 && vp.targetPixels.height > 0) {
    // The target's area in design points, carried into this layer's space, in pixels.
    const float x0 = -vp.originPixels.x / vp.scaleX, x1 = (vp.targetPixels.width - vp.originPixels.x) / vp.scaleX;
    const float y0 = -vp.originPixels.y / vp.scaleY, y1 = (vp.targetPixels.height - vp.originPixels.y) / vp.scaleY;
    const AffineTransform inverse = mv.inverted();
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    // All four corners are needed, since a rotated or skewed node turns the target's rectangle;
    // the box around them may take in extra cells but misses none.
    for (const Vec2& corner : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)}) {
      const Vec2 p = inverse.apply(corner);
      const double px = double(p.x) / toPoints, py = double(p.y) / toPoints;
      lo[0] = std::min(lo[0], px), hi[0] = std::max(hi[0], px);
      lo[1] = std::min(lo[1], py), hi[1] = std::max(hi[1], py);
    }
    if (std::isfinite(lo[0]) && std::isfinite(hi[0]) && std::isfinite(lo[1]) && std::isfinite(hi[1])) {
      // The margin widens the view because a tile can reach into it from a cell outside it.
      minX = std::max(minX, lo[0] - m_margin), maxX = std::min(maxX, hi[0] + m_margin);
      minY = std::max(minY, lo[1] - m_margin), maxY = std::min(maxY, hi[1] + m_margin);
    }
  }
  if (minX > maxX || minY > maxY) return false;
  // Rows count from the top, so the highest y gives the first row. With a map 3200 pixels high and
  // 32-pixel tiles, y from 3100 to 3200 covers rows 0 to 3. Clamping keeps the margin from
  // yielding indexes outside the layer.
  const double lastColumn = m_layer.width - 1, lastRow = m_layer.height - 1;
  *c0 = int(std::clamp(std::floor(minX / tileW), 0.0, lastColumn));
  *c1 = int(std::clamp(std::floor(maxX / tileW), 0.0, lastColumn));
  *r0 = int(std::clamp(std::floor((mapH - maxY) / tileH), 0.0, lastRow));
  *r1 = int(std::clamp(std::floor((mapH - minY) / tileH), 0.0, lastRow));
  return true;
}

// Follows the node's opacity but not its colour, so the magentas stay recognisable. Colour is
// multiplied by opacity to suit the premultiplied blend used in draw, and the texture coordinates
// are 0 because no texture is bound.
void TMXLayer::addPlaceholder(float left, float bottom, float width, float height, bool dark) {
  const Color4B c = dark ? kPlaceholderDark : kPlaceholderLight;
  const uint8_t opacity = getDisplayedOpacity();
  const Color4B color(mul(c.r, opacity), mul(c.g, opacity), mul(c.b, opacity), opacity);
  Quad q;
  q.tl = {left, bottom + height, 0, color, 0, 0};
  q.bl = {left, bottom, 0, color, 0, 0};
  q.tr = {left + width, bottom + height, 0, color, 0, 0};
  q.br = {left + width, bottom, 0, color, 0, 0};
  m_placeholderQuads.push_back(q);
}

void TMXLayer::addTile(int column, int row, uint32_t gid, uint8_t flips, int index, const Color4B& color,
                       float toPoints) {
  const TmxTileset& t = m_map->tilesets[size_t(index)];
  TilesetArt& art = m_art[size_t(index)];
  // The tile's bottom-left corner sits on its cell's, moved by the tile offset (y down in the file).
  const float left = (float(column) * float(m_map->tileWidth) + t.tileOffset.x) * toPoints;
  // Row + 1 selects the cell's lower edge. A positive file offset moves the tile down, so it is
  // subtracted here.
  const float bottom = (m_map->pixelHeight() - float(row + 1) * float(m_map->tileHeight) - t.tileOffset.y) * toPoints;
  // The diagonal flip swaps x and y, so a tile that is not square shows turned on its side,
  // still standing on its cell's bottom-left corner.
  const bool swapped = flips & kTmxFlipDiagonal;
  const float width = float(swapped ? t.tileHeight : t.tileWidth) * toPoints;
  const float height = float(swapped ? t.tileWidth : t.tileHeight) * toPoints;

  const uint32_t local = gid - t.firstGid;
  // The column count is tested before it is used as a divisor. Only tiles that pass get a quad in
  // art.quads, so a tileset with quads has a texture, which draw depends on.
  const bool inImage = art.texture && art.columns > 0 && local / uint32_t(art.columns) < uint32_t(art.rows);
  if (!inImage) {
    if (art.texture && !art.warnedPastImage) {
      art.warnedPastImage = true;
      logWarning("TMX layer '%s': tile %u is past the end of tileset '%s''s image; drawing a placeholder",
                 m_layer.name.c_str(), local, t.name.c_str());
    }
    // The parity of column + row alternates between neighbours, which makes the checkerboard.
    addPlaceholder(left, bottom, width, height, (column + row) & 1);
    return;
  }
  const float texW = float(art.texture->getPixelsWide()), texH = float(art.texture->getPixelsHigh());
  // With firstGid 1 and 8 columns, gid 11 is local tile 10: column 2, row 1. Margin 1, spacing 1
  // and 32-pixel tiles put its corner at (67, 34) in the image.
  const float px = float(t.margin + int(local % uint32_t(art.columns)) * (t.tileWidth + t.spacing));
  const float py = float(t.margin + int(local / uint32_t(art.columns)) * (t.tileHeight + t.spacing));
  const float u0 = px / texW, u1 = (px + float(t.tileWidth)) / texW;
  // Image rows count down from the top while v grows upwards, so the image's top row is at v = 1.
  const float vTop = 1 - py / texH, vBottom = 1 - (py + float(t.tileHeight)) / texH;

  // Which picture corner shows at a display corner (x, y in 0..1, y down): the flips of the file
  // are the diagonal (x/y swap) first, then horizontal, then vertical, so undo them in reverse.
  auto corner = [&](float x, float y, float posX, float posY) {
    // For a horizontal plus diagonal flip, the display's top-left (0, 0) becomes (1, 0), then (0,
    // 1) after the swap: the picture's bottom-left shows there, a quarter turn clockwise. Swapping
    // before the mirrors would turn it the other way.
    float a = x, b = y;
    if (flips & kTmxFlipHorizontal) a = 1 - a;
    if (flips & kTmxFlipVertical) b = 1 - b;
    if (flips & kTmxFlipDiagonal) std::swap(a, b);
    return V3F_C4B_T2F{posX, posY, 0, color, u0 + a * (u1 - u0), vTop + b * (vBottom - vTop)};
  };
  Quad q;
  q.tl = corner(0, 0, left, bottom + height);
  q.bl = corner(0, 1, left, bottom);
  q.tr = corner(1, 0, left + width, bottom + height);
  q.br = corner(1, 1, left + width, bottom);
  art.quads.push_back(q);
}

void TMXLayer::draw(Renderer& renderer) {
  const float toPoints = pointsPerPixel();
  int c0, c1, r0, r1;
  if (!visibleCells(renderer, toPoints, &c0, &c1, &r0, &r1)) return;

  const uint8_t opacity = getDisplayedOpacity();
  const Color3B c = getDisplayedColor();
  // The vertex colour must match how the texture stores alpha. Premultiplied textures need the
  // tint's channels scaled by opacity as well; straight-alpha ones get that from the blend
  // function.
  const Color4B straight(c, opacity);
  const Color4B premultiplied(Color3B{mul(c.r, opacity), mul(c.g, opacity), mul(c.b, opacity)}, opacity);
  // The lists are rebuilt on each draw; clearing keeps their memory for reuse.
  for (TilesetArt& art : m_art) art.quads.clear();
  m_placeholderQuads.clear();

  // Rows from the top, each from the left: a tile taller than the grid is overlapped by the row
  // below it, as the editor draws it.
  int lastIndex = -1;
  const Color4B* color = &premultiplied;
  for (int row = r0; row <= r1; ++row) {
    const size_t rowStart = size_t(row) * size_t(m_layer.width);
    for (int column = c0; column <= c1; ++column) {
      const uint32_t gid = m_layer.gids[rowStart + size_t(column)];
      if (gid == 0) continue;
      const int index = tilesetIndexFor(gid);
      if (index < 0) continue;  // the parser and setTileGID let no such gid in
      // The colour choice depends on the tileset alone, so it is redone only when the tileset
      // changes.
      if (index != lastIndex) {
        const Texture2D* texture = m_art[size_t(index)].texture.get();
        color = texture && !texture->hasPremultipliedAlpha() ? &straight : &premultiplied;
        lastIndex = index;
      }
      addTile(column, row, gid, m_layer.flips[rowStart + size_t(column)], index, *color, toPoints);
    }
  }

  // Batches go out in tileset order, so the row order above holds within each tileset.
  // Placeholders follow last, on top of the layer's other tiles.
  for (const TilesetArt& art : m_art) {
    if (art.quads.empty()) continue;
    DrawQuads command;
    command.texture = art.texture->getName();
    command.blend = art.texture->hasPremultipliedAlpha() ? BlendFunc::premultiplied() : BlendFunc::alphaNonPremultiplied();
    command.quads = art.quads.data();
    command.quadCount = art.quads.size();
    renderer.drawQuads(command);
  }
  if (!m_placeholderQuads.empty()) {
    DrawQuads command;
    // Placeholder quads carry only colour, so they use the program that needs no texture.
    command.texture = 0;
    command.program = programId(StandardProgram::PositionColor);
    command.blend = BlendFunc::premultiplied();
    command.quads = m_placeholderQuads.data();
    command.quadCount = m_placeholderQuads.size();
    renderer.drawQuads(command);
  }
}

}  // namespace kv
