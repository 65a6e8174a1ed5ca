/*
 * Turns TMX text into a TmxMap in one pass over the pugixml tree, then checks the cells against
 * the tilesets. The parse function hands the root element to a Parser, which walks the layers in
 * file order, carrying path, opacity, visibility and offset down through the groups and appending
 * finished tilesets and layers to the map. The first failed check stores its reason, and false
 * travels back up to the entry point, which logs it and drops the partly filled map. Lesser
 * problems are logged as warnings and parsing goes on. A second entry point reads just the map's
 * own properties and skips the Parser.
 */
#include "Tmx/TmxParser.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>

#include "Base/Log.h"
#include "Tmx/TmxTileData.h"

namespace kv {
namespace {

// Bounds the recursion between readLayers and readGroup, so file nesting cannot exhaust the stack.
// A top-level group has depth 1, so 32 nested groups pass and the 33rd is refused.
constexpr int kMaxGroupDepth = 32;
// Also the upper limit for a tileset's column count, since a column is at least one pixel wide.
constexpr int kMaxImageSide = 1 << 16;

// Quotes file text in a message, cut short so one bad value cannot flood the log.
std::string quoted(std::string_view text) {
  constexpr size_t kMax = 40;
  std::string s = "'" + std::string(text.substr(0, kMax));
  if (text.size() > kMax) s += "...";
  return s + "'";
}

// Strict whole-text numbers for attributes: "12", "-3", "1.5"; nothing else.
bool parseWholeLong(const char* text, long long& out) {
  if (!*text) return false;
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  // No digits leaves end at text, and trailing characters as in "12px" leave *end non-zero; both
  // are refused. On failure `out` may already be overwritten, so callers parse into a local first.
  return errno != ERANGE && end != text && *end == '\0';
}

bool parseWholeDouble(const char* text, double& out) {
  if (!*text) return false;
  char* end = nullptr;
  out = std::strtod(text, &end);
  // strtod accepts "inf" and "nan" and turns "1e999" into infinity; isfinite refuses all three.
  return end != text && *end == '\0' && std::isfinite(out);
}

// A stored gid: 0 … 2^32 − 1, flip bits included.
bool parseGid(const char* text, uint32_t& out) {
  // Parsed as 64 bits because flip bits push a gid past the int range: tile 1 flipped horizontally
  // is stored as 2147483649.
  long long v = 0;
  if (!parseWholeLong(text, v) || v < 0 || v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// Reads <properties> of `owner` into `out`; returns how many had no name (skipped).
int readPropertyElements(const pugi::xml_node& owner, TmxProperties& out) {
  int nameless = 0;
  // A missing <properties> gives a null node in pugixml, whose child range is empty, so owners
  // without properties need no special case.
  for (pugi::xml_node p : owner.child("properties").children("property")) {
    std::string name = p.attribute("name").as_string();
    if (name.empty()) {
      ++nameless;
      continue;
    }
    // Multi-line text is written as the element's body instead of a value attribute.
    pugi::xml_attribute value = p.attribute("value");
    std::string type = p.attribute("type").as_string();
    // The test is whether the attribute exists, not whether it has text: value="" gives an empty
    // string and does not fall back to the body.
    out.set(std::move(name), value ? value.as_string() : p.child_value(), type.empty() ? "string" : type);
  }
  return nameless;
}

// What the enclosing groups add up to at one point of the walk. Each group builds its own copy and
// passes it down by const reference, so siblings cannot affect each other. The default value
// stands for the top level.
struct GroupContext {
  std::string path;
  float opacity = 1;
  bool visible = true;
  Vec2 offset;
};

// Good for one map: the error, the layer order and the cell total are never reset. The name and
// the file callbacks are held by reference and must outlive the parser.
class Parser {
 public:
  Parser(const std::string& mapName, const TmxFiles& files) : m_mapName(mapName), m_files(files) {}

  // On false the map may be partly filled and must be thrown away; error() then holds the reason.
  bool parse(const pugi::xml_node& root, TmxMap& map) {
    map.name = m_mapName;
    if (std::string_view(root.name()) != "map") return fail("the root element is not <map>");
    std::string_view orientation = root.attribute("orientation").as_string();
    if (orientation != "orthogonal") {
      return fail("orientation " + quoted(orientation) + " is not supported; only orthogonal maps are");
    }
    if (root.attribute("infinite").as_int(0) != 0) return fail("infinite maps are not supported");
    if (!readInt(root, "width", map.width, 1, kTmxMaxSide, true) ||
        !readInt(root, "height", map.height, 1, kTmxMaxSide, true)) {
      return false;
    }
    // The side limits alone do not ensure this: 1024 x 1024 passes both but is 1,048,576 cells and
    // is refused, while 1024 x 976 is 999,424 and passes.
    if (int64_t(map.width) * map.height > kTmxMaxCells) {
      return fail("map of " + std::to_string(map.width) + " x " + std::to_string(map.height) + " cells is above the limit of " +
                  std::to_string(kTmxMaxCells));
    }
    if (!readInt(root, "tilewidth", map.tileWidth, 1, kTmxMaxTileSize, true) ||
        !readInt(root, "tileheight", map.tileHeight, 1, kTmxMaxTileSize, true)) {
      return false;
    }
    // Must be set before readLayers, because the tileset, layer and object readers all go through
    // this pointer for the map's size and to store results.
    m_map = &map;
    readProperties(root, map.properties);
    if (!readLayers(root, GroupContext{}, 0)) return false;
    // Runs last so that a <tileset> written after a layer that uses it is still counted.
    return checkGids();
  }

  const std::string& error() const { return m_error; }

 private:
  // Returns false so that a check can end with "return fail(...)". The first message is kept,
  // which leaves the innermost cause in place if a caller fails again on the way out.
  bool fail(std::string message) {
    if (m_error.empty()) m_error = std::move(message);
    return false;
  }

  void warn(const std::string& message) {
    logWarning("TMX map %s: %s", m_mapName.c_str(), message.c_str());
  }

  // Reads an optional (or required) whole-number attribute within [min, max]; `out` keeps its
  // value when the attribute is absent.
  bool readInt(const pugi::xml_node& node, const char* name, int& out, long long min, long long max, bool required = false) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return required ? fail(std::string("<") + node.name() + "> has no attribute '" + name + "'") : true;
    long long v = 0;
    // The range is tested on the 64-bit value before narrowing, so `max` must itself fit in an
    // int. A refused value leaves `out` untouched.
    if (!parseWholeLong(a.value(), v) || v < min || v > max) {
      return fail(std::string("<") + node.name() + "> attribute '" + name + "' = " + quoted(a.value()) + " is not a whole number from " +
                  std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<int>(v);
    return true;
  }

  // An absent attribute is not an error and leaves `out` as the caller set it; readObject starts
  // from 0, which there means "not a tile object".
  bool readGid(const pugi::xml_node& node, const char* name, uint32_t& out) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    if (!parseGid(a.value(), out)) {
      return fail(std::string("<") + node.name() + "> attribute '" + name + "' = " + quoted(a.value()) + " is not a gid");
    }
    return true;
  }

  bool readFloat(const pugi::xml_node& node, const char* name, float& out) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    double v = 0;
    // The 1e9 bound keeps the value well inside float range, so the narrowing below cannot
    // overflow.
    if (!parseWholeDouble(a.value(), v) || std::fabs(v) > 1e9) {
      return fail(std::string("<") + node.name() + "> attribute '" + name + "' = " + quoted(a.value()) + " is not a number");
    }
    out = static_cast<float>(v);
    return true;
  }

  void readProperties(const pugi::xml_node& owner, TmxProperties& out) {
    if (int nameless = readPropertyElements(owner, out)) warn(std::to_string(nameless) + " propert(ies) without a name ignored");
  }

  // The opacity, visibility and offset of a layer or group element folded into those of the
  // groups around it (`inner.path` is left alone).
  bool foldLook(const pugi::xml_node& node, const GroupContext& outer, GroupContext& inner) {
    float opacity = 1;
    Vec2 offset;
    if (!readFloat(node, "opacity", opacity) || !readFloat(node, "offsetx", offset.x) || !readFloat(node, "offsety", offset.y)) {
      return false;
    }
    // The element's own value is clamped before multiplying: a layer at 0.5 in a group at 0.5
    // gives 0.25, and a layer claiming 3 in that group counts as 1 and gives 0.5.
    inner.opacity = outer.opacity * std::fmin(std::fmax(opacity, 0.0f), 1.0f);
    inner.visible = outer.visible && node.attribute("visible").as_int(1) != 0;
    inner.offset = outer.offset + offset;
    return true;
  }

  // Common attributes of every layer kind.
  template <typename Layer>
  bool readLayerBase(const pugi::xml_node& node, const GroupContext& group, Layer& layer) {
    // Works for the three layer structs because they share these field names; renaming a field in
    // one of them breaks the build here.
    layer.name = node.attribute("name").as_string();
    layer.group = group.path;
    // One counter serves all layer kinds, so draw order survives their split into separate
    // vectors. A tile layer, then a group holding an object group, then an image layer get 0, 1
    // and 2; the group itself takes no number.
    layer.order = m_nextOrder++;
    // Its path stays empty and is not used; the layer's path was taken from `group` above.
    GroupContext look;
    if (!foldLook(node, group, look)) return false;
    layer.opacity = look.opacity;
    layer.visible = look.visible;
    layer.offset = look.offset;
    readProperties(node, layer.properties);
    return true;
  }

  // Walks the children in file order, which is what gives `order` its meaning. Elements of other
  // kinds, such as <properties>, match no branch and are passed over.
  bool readLayers(const pugi::xml_node& parent, const GroupContext& group, int depth) {
    for (pugi::xml_node node : parent.children()) {
      std::string_view kind = node.name();
      bool ok = true;
      if (kind == "tileset") {
        ok = depth == 0 ? readTileset(node) : fail("<tileset> inside a group layer");
      } else if (kind == "layer") {
        ok = readTileLayer(node, group);
      } else if (kind == "objectgroup") {
        ok = readObjectGroup(node, group);
      } else if (kind == "imagelayer") {
        ok = readImageLayer(node, group);
      } else if (kind == "group") {
        ok = readGroup(node, group, depth + 1);
      }
      if (!ok) return false;
    }
    return true;
  }

  // `depth` is this group's own level, already raised by the caller. Paths grow as "a", then
  // "a/b". The group gets no entry in the map; its path and look live on in the layers below it.
  bool readGroup(const pugi::xml_node& node, const GroupContext& outer, int depth) {
    if (depth > kMaxGroupDepth) return fail("group layers nest deeper than " + std::to_string(kMaxGroupDepth));
    GroupContext inner;
    std::string name = node.attribute("name").as_string();
    inner.path = outer.path.empty() ? name : outer.path + "/" + name;
    return foldLook(node, outer, inner) && readLayers(node, inner, depth);
  }

  bool readTileset(const pugi::xml_node& node) {
    TmxTileset tileset;
    int firstGid = 0;
    // Starts at 1 because gid 0 marks an empty cell, and stops at the gid mask so that a first gid
    // never reaches into the flip bits.
    if (!readInt(node, "firstgid", firstGid, 1, kTmxGidMask, true)) return false;
    tileset.firstGid = static_cast<uint32_t>(firstGid);
    for (const TmxTileset& other : m_map->tilesets) {
      // A gid is matched to the tileset with the largest first gid not above it, so two equal
      // starts would leave the owner undecided.
      if (other.firstGid == tileset.firstGid) return fail("two tilesets start at gid " + std::to_string(firstGid));
    }
    pugi::xml_attribute source = node.attribute("source");
    if (!source) {
      if (!readTilesetBody(node, m_mapName, tileset)) return false;
    } else {
      // With an external file, the map's element supplies the first gid and the source; the rest
      // of the tileset comes from the .tsx.
      std::optional<std::string> name = resolveTmxReference(m_mapName, source.value());
      if (!name) return fail("tileset source " + quoted(source.value()) + " is not an acceptable file name");
      // Calling an empty std::function throws, so a missing reader is treated like a missing file
      // and refuses the map.
      std::vector<uint8_t> bytes = m_files.read ? m_files.read(*name) : std::vector<uint8_t>{};
      if (bytes.empty()) return fail("tileset file " + *name + " is missing");
      pugi::xml_document doc;
      pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
      if (!result) return fail("tileset file " + *name + " is not valid XML (" + result.description() + ")");
      pugi::xml_node root = doc.child("tileset");
      if (!root) return fail("tileset file " + *name + " has no <tileset> element");
      tileset.source = *name;
      // Passes the .tsx name rather than the map's, so an image "../t.png" in "maps/sets/a.tsx"
      // resolves to "maps/t.png".
      if (!readTilesetBody(root, *name, tileset)) return false;
    }
    m_map->tilesets.push_back(std::move(tileset));
    return true;
  }

  // The part of a tileset that an external .tsx and an embedded <tileset> share; images are
  // resolved against `fileName`, the file the element sits in.
  bool readTilesetBody(const pugi::xml_node& node, const std::string& fileName, TmxTileset& t) {
    t.name = node.attribute("name").as_string();
    // The map's tile size is the default; readInt leaves it in place when the tileset gives none.
    t.tileWidth = m_map->tileWidth;
    t.tileHeight = m_map->tileHeight;
    if (!readInt(node, "tilewidth", t.tileWidth, 1, kTmxMaxTileSize) || !readInt(node, "tileheight", t.tileHeight, 1, kTmxMaxTileSize) ||
        !readInt(node, "spacing", t.spacing, 0, kTmxMaxTileSize) || !readInt(node, "margin", t.margin, 0, kTmxMaxTileSize) ||
        !readInt(node, "tilecount", t.tileCount, 0, kTmxGidMask) || !readInt(node, "columns", t.columns, 0, kMaxImageSide)) {
      return false;
    }
    if (pugi::xml_node offset = node.child("tileoffset")) {
      if (!readFloat(offset, "x", t.tileOffset.x) || !readFloat(offset, "y", t.tileOffset.y)) return false;
    }
    if (pugi::xml_node image = node.child("image")) {
      if (!readInt(image, "width", t.imageWidth, 0, kMaxImageSide) || !readInt(image, "height", t.imageHeight, 0, kMaxImageSide)) {
        return false;
      }
      t.imageSource = resolveImage(image, fileName, "tileset " + quoted(t.name));
    }
    readProperties(node, t.properties);
    int outside = 0;
    int firstOutside = 0;
    for (pugi::xml_node tile : node.children("tile")) {
      int id = 0;
      if (!readInt(tile, "id", id, 0, kTmxGidMask, true)) return false;
      // Ids count from 0, so with a tile count of 10 the first id outside is 10. A count of 0
      // means unknown and turns the check off. Strays are counted and reported once below instead
      // of one log line per tile.
      if (t.tileCount > 0 && id >= t.tileCount) {
        if (outside++ == 0) firstOutside = id;
        continue;
      }
      TmxProperties props;
      readProperties(tile, props);
      // Tiles without properties are left out, so an entry in this table means there is something
      // to read. A repeated id replaces the earlier entry.
      if (!props.empty()) t.tileProperties[static_cast<uint32_t>(id)] = std::move(props);
    }
    if (outside > 0) {
      warn("tileset " + quoted(t.name) + " describes " + std::to_string(outside) + " tile(s) past its " + std::to_string(t.tileCount) +
           " tiles (first: tile " + std::to_string(firstOutside) + "); ignored");
    }
    return true;
  }

  // The resolved name of an <image>, or empty (with a warning) when it is refused or missing.
  std::string resolveImage(const pugi::xml_node& image, const std::string& fileName, const std::string& owner) {
    std::string_view source = image.attribute("source").as_string();
    // An image element without a source is accepted silently and gives an empty name.
    if (source.empty()) return {};
    std::optional<std::string> name = resolveTmxReference(fileName, source);
    if (!name) {
      warn(owner + ": image " + quoted(source) + " is not an acceptable file name");
      return {};
    }
    // The name is returned even when the file is absent; this only warns, and an empty `exists`
    // callback skips the check.
    if (m_files.exists && !m_files.exists(*name)) warn(owner + ": image " + *name + " is missing");
    return *name;
  }

  // Each encoding ends in the same `raw` array of stored gids, one per cell, which is split into
  // gids and flips at the end.
  bool readTileLayer(const pugi::xml_node& node, const GroupContext& group) {
    TmxTileLayer layer;
    if (!readLayerBase(node, group, layer)) return false;
    const std::string what = "layer " + quoted(layer.name);
    layer.width = m_map->width;
    layer.height = m_map->height;
    if (!readInt(node, "width", layer.width, 1, kTmxMaxSide) || !readInt(node, "height", layer.height, 1, kTmxMaxSide)) return false;
    if (layer.width != m_map->width || layer.height != m_map->height)
      return fail(what + " is not the size of the map");
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    // Added up before any data is decoded, so an oversized map is refused before memory is spent
    // on the layer that breaks the limit. Sixteen layers of 1000 x 1000 reach exactly 16,000,000
    // and pass; one more cell does not.
    m_totalCells += cells;
    if (m_totalCells > size_t(kTmxMaxTotalCells)) {
      return fail("the tile layers hold more than " + std::to_string(kTmxMaxTotalCells) + " cells together");
    }
    pugi::xml_node data = node.child("data");
    if (!data) return fail(what + " has no <data>");
    if (data.child("chunk")) return fail(what + " is stored in chunks (infinite maps are not supported)");

    std::string_view encoding = data.attribute("encoding").as_string();
    std::string_view compression = data.attribute("compression").as_string();
    std::vector<uint32_t> raw;
    std::string error;
    bool ok = false;
    if (encoding.empty()) {
      if (!compression.empty()) return fail(what + ": compression without an encoding");
      ok = readXmlTiles(data, cells, raw, error);
    } else if (encoding == "csv") {
      if (!compression.empty()) return fail(what + ": csv data cannot be compressed");
      ok = decodeTmxCsv(data.child_value(), cells, raw, error);
    } else if (encoding == "base64") {
      TmxCompression c;
      if (compression.empty()) {
        c = TmxCompression::None;
      } else if (compression == "zlib") {
        c = TmxCompression::Zlib;
      } else if (compression == "gzip") {
        c = TmxCompression::Gzip;
      } else {
        return fail(what + ": compression " + quoted(compression) + " is not supported");
      }
      ok = decodeTmxBase64(data.child_value(), c, cells, raw, error);
    } else {
      return fail(what + ": encoding " + quoted(encoding) + " is not supported");
    }
    if (!ok) return fail(what + ": " + error);

    layer.gids.resize(cells);
    layer.flips.resize(cells);
    // Indexes `raw` without a check, so a decoder may return true only when it has filled in
    // `cells` values.
    for (size_t i = 0; i < cells; ++i) {
      layer.gids[i] = raw[i] & kTmxGidMask;
      // Example: raw 0xA0000005 gives gid 5 and flips 10, which is horizontal (8) plus diagonal
      // (2).
      layer.flips[i] = static_cast<uint8_t>(raw[i] >> 28);
    }
    m_map->layers.push_back(std::move(layer));
    return true;
  }

  bool readXmlTiles(const pugi::xml_node& data, size_t cells, std::vector<uint32_t>& out, std::string& error) {
    out.clear();
    for (pugi::xml_node tile : data.children("tile")) {
      // Tested before the push, so `out` never grows past the layer however many tiles the file
      // lists.
      if (out.size() == cells) {
        error = "xml layer data holds more tiles than the layer";
        return false;
      }
      uint32_t gid = 0;
      pugi::xml_attribute a = tile.attribute("gid");
      // A <tile> without a gid attribute is an empty cell, not an error; it still takes its place
      // in the row.
      if (a && !parseGid(a.value(), gid)) {
        error = "xml layer data holds " + quoted(a.value()) + ", which is not a gid";
        return false;
      }
      out.push_back(gid);
    }
    if (out.size() != cells) {
      error = "xml layer data holds " + std::to_string(out.size()) + " tiles, the layer has " + std::to_string(cells);
      return false;
    }
    return true;
  }

  bool readObjectGroup(const pugi::xml_node& node, const GroupContext& group) {
    TmxObjectGroup objects;
    if (!readLayerBase(node, group, objects)) return false;
    for (pugi::xml_node o : node.children("object")) {
      TmxObject object;
      if (!readObject(o, object)) return false;
      objects.objects.push_back(std::move(object));
    }
    m_map->objectGroups.push_back(std::move(objects));
    return true;
  }

  bool readObject(const pugi::xml_node& node, TmxObject& o) {
    if (!readInt(node, "id", o.id, 0, INT32_MAX)) return false;
    o.name = node.attribute("name").as_string();
    // "type" wins whenever it is present, even if empty; "class" is read only in its absence.
    o.type = node.attribute("type") ? node.attribute("type").as_string() : node.attribute("class").as_string();
    float fileY = 0;
    uint32_t rawGid = 0;
    if (!readFloat(node, "x", o.x) || !readFloat(node, "y", fileY) || !readFloat(node, "width", o.width) ||
        !readFloat(node, "height", o.height) || !readFloat(node, "rotation", o.rotation) || !readGid(node, "gid", rawGid)) {
      return false;
    }
    if (o.width < 0 || o.height < 0) return fail("object " + std::to_string(o.id) + " has a negative size");
    o.visible = node.attribute("visible").as_int(1) != 0;
    // A gid takes precedence over shape children. With neither a gid nor a known child the shape
    // stays Rectangle, the struct's default.
    if (rawGid != 0) {
      o.shape = TmxObjectShape::Tile;
      o.gid = rawGid & kTmxGidMask;
      o.flips = static_cast<uint8_t>(rawGid >> 28);
    } else if (node.child("ellipse")) {
      o.shape = TmxObjectShape::Ellipse;
    } else if (node.child("point")) {
      o.shape = TmxObjectShape::Point;
    } else if (pugi::xml_node poly = node.child("polygon")) {
      o.shape = TmxObjectShape::Polygon;
      if (!readPoints(poly, o)) return false;
    } else if (pugi::xml_node line = node.child("polyline")) {
      o.shape = TmxObjectShape::Polyline;
      if (!readPoints(line, o)) return false;
    }
    // The file measures y down from the top; a tile object's position is its bottom-left corner,
    // every other object's its top-left corner.
    double y = double(m_map->pixelHeight()) - fileY;
    if (o.shape != TmxObjectShape::Tile) y -= o.height;
    o.y = static_cast<float>(y);
    readProperties(node, o.properties);
    return true;
  }

  // Splits on whitespace, then each pair at its first comma. Points are relative to the object, so
  // turning y up needs just a sign change: "0,0 16,-8" gives (0,0) and (16,8). Empty text adds no
  // points and is accepted.
  bool readPoints(const pugi::xml_node& node, TmxObject& o) {
    std::string_view text = node.attribute("points").as_string();
    size_t pos = 0;
    while (pos < text.size()) {
      if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '\r') {
        ++pos;
        continue;
      }
      size_t end = text.find_first_of(" \n\t\r", pos);
      std::string pair(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
      pos = end == std::string_view::npos ? text.size() : end;
      size_t comma = pair.find(',');
      double x = 0, y = 0;
      // "1,2,3" is refused here, because the part after the first comma, "2,3", is not a whole
      // number text.
      if (comma == std::string::npos || !parseWholeDouble(pair.substr(0, comma).c_str(), x) ||
          !parseWholeDouble(pair.substr(comma + 1).c_str(), y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) {
        return fail("object " + std::to_string(o.id) + " has a bad point " + quoted(pair));
      }
      o.points.push_back(Vec2(static_cast<float>(x), static_cast<float>(-y)));
    }
    return true;
  }

  bool readImageLayer(const pugi::xml_node& node, const GroupContext& group) {
    TmxImageLayer layer;
    if (!readLayerBase(node, group, layer)) return false;
    if (pugi::xml_node image = node.child("image"))
      layer.imageSource = resolveImage(image, m_mapName, "image layer " + quoted(layer.name));
    // A layer without an image, or with a refused one, is still kept, so its name, order and
    // properties remain available.
    m_map->imageLayers.push_back(std::move(layer));
    return true;
  }

  // Every gid drawn must belong to a tileset; a map that draws from none is damaged.
  bool checkGids() {
    // Without tilesets this stays at UINT32_MAX, so the first non-empty cell or tile object
    // refuses the map, while a map with no tiles at all passes.
    uint32_t lowest = UINT32_MAX;
    for (const TmxTileset& t : m_map->tilesets) lowest = std::min(lowest, t.firstGid);
    for (const TmxTileLayer& layer : m_map->layers) {
      uint32_t pastCount = 0;
      for (uint32_t gid : layer.gids) {
        if (gid == 0) continue;
        if (gid < lowest) return fail("layer " + quoted(layer.name) + " uses gid " + std::to_string(gid) + ", which no tileset holds");
        // Not null, because the gid is at least the lowest first gid. The check above has to stay
        // ahead of this line, and it also keeps the subtraction below from wrapping.
        const TmxTileset* t = m_map->tilesetForGid(gid);
        // Holds the first stray gid and doubles as the "already found" flag, which works because
        // gid 0 was skipped. With first gid 100 and 50 tiles, 149 is the last inside and 150 is
        // reported.
        if (!pastCount && t->tileCount > 0 && gid - t->firstGid >= uint32_t(t->tileCount)) pastCount = gid;
      }
      // Drawn as a placeholder by the node; worth telling the map's author.
      if (pastCount) warn("layer " + quoted(layer.name) + " uses gid " + std::to_string(pastCount) + ", past the end of its tileset");
    }
    // Objects get just the lower-bound check; a gid past the end of its tileset is not reported
    // for them.
    for (const TmxObjectGroup& group : m_map->objectGroups) {
      for (const TmxObject& o : group.objects) {
        if (o.gid != 0 && o.gid < lowest) {
          return fail("object " + std::to_string(o.id) + " uses gid " + std::to_string(o.gid) + ", which no tileset holds");
        }
      }
    }
    return true;
  }

  const std::string& m_mapName;
  const TmxFiles& m_files;
  // Borrowed from the caller of parse and null until the header checks have passed.
  TmxMap* m_map = nullptr;
  std::string m_error;
  int m_nextOrder = 0;
  size_t m_totalCells = 0;
};

bool loadDocument(pugi::xml_document& doc, std::string_view xml, std::string& error) {
  // Tested first so that an empty file gets a plain message instead of an XML parser error.
  if (xml.empty()) {
    error = "the file is empty";
    return false;
  }
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    error = std::string("not valid XML (") + result.description() + " at byte " + std::to_string(result.offset) + ")";
    return false;
  }
  return true;
}

// Both entry points send their refusals through here, so the log line and the caller's `error`
// carry the same reason. `error` may be null.
void report(const std::string& mapName, const std::string& reason, std::string* error) {
  logError("TMX map %s refused: %s", mapName.c_str(), reason.c_str());
  if (error) *error = reason;
}

}  // namespace

std::optional<TmxMap> parseTmxMap(std::string_view xml, const std::string& mapName, const TmxFiles& files, std::string* error) {
  pugi::xml_document doc;
  std::string reason;
  if (!loadDocument(doc, xml, reason)) {
    report(mapName, reason, error);
    return std::nullopt;
  }
  TmxMap map;
  Parser parser(mapName, files);
  // The document has to stay alive during this call, since the nodes point into it; the map keeps
  // its own strings and does not need it afterwards.
  if (!parser.parse(doc.document_element(), map)) {
    report(mapName, parser.error(), error);
    return std::nullopt;
  }
  return map;
}

// Orientation, size and layers are not looked at, so a file that parseTmxMap refuses for one of
// those can still give its properties here.
std::optional<TmxProperties> parseTmxMapProperties(std::string_view xml, const std::string& mapName, std::string* error) {
  pugi::xml_document doc;
  std::string reason;
  if (!loadDocument(doc, xml, reason)) {
    report(mapName, reason, error);
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "map") {
    report(mapName, "the root element is not <map>", error);
    return std::nullopt;
  }
  TmxProperties properties;
  // The count of nameless properties is dropped, so unlike a full parse this logs no warning about
  // them.
  readPropertyElements(root, properties);
  return properties;
}

}  // namespace kv
