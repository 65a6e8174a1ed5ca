// genart: draws the game's placeholder art from frames.txt into a resource folder.
//
//   genart <frames.txt> <font.ttf> <output folder> [--keep <folder>]
//
// Every picture is a clear shape in a colour of its own (from its name) with its text drawn on
// it, so a player sees what is what. Frames of one sheet are packed into <sheet>.png and listed
// in <sheet>.plist (texture-packer format 2); images are files of their own, and so are tile
// strips (a row of equal tiles, each its own box and label, for map tilesets); the anim lines
// become anim/anim_inbattle.xml and their frames join the inbattle sheet. Any bad line stops the
// tool with its line number and nothing is written.
//
// Skeletal parts ("part" lines) are frames of their sheet too, and become entities of
// anim/entity_anim.scml: each entity has one looping "idle" animation in which every part swings
// by its angle and back, the sheet being the folder (so the runtime finds the sheet's plist).
//
// --keep names the folder of real art (the checked-in files the build copies into the same
// tree): a file of the output that exists there, by its path below the output folder, is not
// written, so the real picture (or sheet list, or pack) is the one the game reads.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Assets/Image.h"
#include "Canvas.h"

namespace {

constexpr const char* kUsage =
    "usage: genart <frames.txt> <font.ttf> <output folder> [--keep <folder>]\n";

// One picture to draw. Its name serves as file name or plist key and, outside animations, picks
// the colour. A frameCount of 0 marks a still picture.
struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::string text;
  Shape shape = Shape::Box;
  int frameIndex = 0, frameCount = 0;  // animation frames
};

// The name is the stem of the frame names, such as "name_01.png"; delay is in seconds.
struct Animation {
  std::string name;
  int frames = 0;
  double delay = 0;
};

// A tileset image: one row of tiles of one size, each drawn as a picture of its own. A char-map
// font is such a row too, one character a tile, drawn as white glyphs on a clear ground.
struct TileStrip {
  std::string name;
  int tileWidth = 0, tileHeight = 0;
  std::vector<std::string> labels;
  bool glyphs = false;
};

// One picture of a skeletal entity: where it sits (from the entity's centre, y up) and how far it
// swings, in degrees counter-clockwise, over the idle animation.
struct Part {
  std::string sheet, entity, frame;
  int width = 0, height = 0;
  double x = 0, y = 0, swing = 0;
};

struct ArtList {
  std::map<std::string, std::vector<Picture>> sheets;
  std::vector<Picture> images;
  std::vector<TileStrip> strips;
  std::vector<Animation> animations;
  std::vector<Part> parts;
};

// Returns false, so that a bool function can report and give up in one statement.
bool fail(const std::string& message) {
  std::fprintf(stderr, "genart: %s\n", message.c_str());
  return false;
}

bool parseSize(const std::string& text, int* w, int* h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  // The fourth conversion is there to catch trailing text: "64x32" converts 3 items, "64x32a"
  // converts 4 and "64x" only 2. The outputs are left untouched on failure.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || x != 'x') return false;
  if (a < 1 || b < 1 || a > 1024 || b > 1024) return false;
  *w = a;
  *h = b;
  return true;
}

// Names become file names in the output folder and go into the XML unescaped, so slashes, spaces,
// "&" and "<" are all refused. Keep both uses in mind before allowing more characters.
bool safeName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  // unsigned char matters here: isalnum is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

// A file of its own may sit in a folder ("sea/sea_bed.png"): every part between slashes is a
// safe name, and there is no leading, trailing or doubled slash.
bool safePath(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    if (!safeName(
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start)))
      return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// A sheet may sit one folder down ("menu/shopUI"): its plist and texture go there together.
bool safeSheet(const std::string& name) {
  return safePath(name) && std::count(name.begin(), name.end(), '/') <= 1;
}

bool isPngName(const std::string& name) {
  return name.size() >= 5 && name.compare(name.size() - 4, 4, ".png") == 0;
}

Shape shapeFor(const std::string& name) {
  // The sea bed and its overlays repeat across the whole map.
  if (name.rfind("sea/", 0) == 0) return Shape::Tile;
  for (const char* part :
       {"board9", "btn9", "9board", "scroller9", "com_frame_", "dialog_info_board"})
    if (name.find(part) != std::string::npos) return Shape::NineSlice;
  // A range is drawn scaled around what it rings (a ship, an oil platform, a blast).
  if (name.find("range") != std::string::npos) return Shape::Ring;
  for (const char* part : {"icon", "medal", "star", "rate", "mark", "point"})
    if (name.find(part) != std::string::npos) return Shape::Disc;
  if (name.find("_hull") != std::string::npos) return Shape::Hull;
  return Shape::Box;
}

// Lets a label contain spaces, which >> would split. Nothing but spaces gives an empty string.
std::string restOfLine(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t start = rest.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : rest.substr(start);
}

bool readList(const std::string& path, ArtList* list) {
  std::ifstream file(path);
  if (!file) return fail("cannot read " + path);
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const bool inSheet =
        kind == "frame" || kind == "hull" || kind == "paint" || kind == "craft" || kind == "shell";
    if (inSheet || kind == "image") {
      std::string sheet, name, size;
      if (inSheet) in >> sheet;
      in >> name >> size;
      Picture p;
      p.name = name;
      const bool nameOk = inSheet ? safeSheet(sheet) && safeName(name) : safePath(name);
      if (!nameOk || !isPngName(name)) return fail(where + "bad sheet or picture name");
      if (!parseSize(size, &p.width, &p.height))
        return fail(where + "bad size '" + size + "' (WxH, 1-1024)");
      p.text = restOfLine(in);
      if (p.text.empty()) p.text = name.substr(0, name.size() - 4);
      p.shape = kind == "hull"    ? Shape::Hull
                : kind == "paint" ? Shape::Paint
                : kind == "craft" ? Shape::NoseDown
                : kind == "shell" ? Shape::NoseUp
                                  : shapeFor(name);
      if (inSheet)
        list->sheets[sheet].push_back(p);
      else
        list->images.push_back(p);
    } else if (kind == "part") {
      Part part;
      std::string size;
      in >> part.sheet >> part.entity >> part.frame >> size >> part.x >> part.y >> part.swing;
      if (!in || !safeName(part.sheet) || !safeName(part.entity) || !safeName(part.frame) ||
          !isPngName(part.frame))
        return fail(where + "bad part line (sheet, entity, frame, WxH, x, y, swing)");
      if (!parseSize(size, &part.width, &part.height))
        return fail(where + "bad part size '" + size + "' (WxH, 1-1024)");
      if (std::fabs(part.x) > 1024 || std::fabs(part.y) > 1024 || std::fabs(part.swing) > 180)
        return fail(where +
                    "a part sits within 1024 pixels of its centre and swings at most 180 degrees");
      if (!restOfLine(in).empty())
        return fail(where + "bad part line (sheet, entity, frame, WxH, x, y, swing)");
      Picture p;
      p.name = part.frame;
      p.width = part.width;
      p.height = part.height;
      p.text = part.frame.substr(0, part.frame.size() - 4);
      p.shape = shapeFor(part.frame);
      list->sheets[part.sheet].push_back(p);
      list->parts.push_back(part);
    } else if (kind == "tiles" || kind == "glyphs") {
      TileStrip strip;
      std::string size, label;
      in >> strip.name >> size;
      strip.glyphs = kind == "glyphs";
      if (strip.glyphs) {
        // One word of characters, each a tile of its own.
        in >> label;
        for (char c : label) strip.labels.push_back(std::string(1, c));
        if (!restOfLine(in).empty()) strip.labels.clear();
      } else {
        while (in >> label) strip.labels.push_back(label);
      }
      if (!safePath(strip.name) || !isPngName(strip.name))
        return fail(where + "bad tile strip name");
      if (!parseSize(size, &strip.tileWidth, &strip.tileHeight))
        return fail(where + "bad tile size '" + size + "' (WxH, 1-1024)");
      if (strip.labels.empty() || strip.labels.size() * strip.tileWidth > 1024)
        return fail(where + "a tile strip needs 1 or more labels and at most 1024 pixels of width");
      list->strips.push_back(strip);
    } else if (kind == "anim") {
      Animation a;
      in >> a.name >> a.frames >> a.delay;
      if (!in || !safeName(a.name) || a.frames < 1 || a.frames > 32 ||
          !(a.delay > 0 && a.delay < 10))
        return fail(where + "bad animation line (name, 1-32 frames, delay in seconds)");
      // Frames are growing rings of 64 x 64 unless the line gives another shape and size.
      Shape shape = Shape::Burst;
      int width = 64, height = 64;
      std::string form, size;
      if (in >> form) {
        if (form == "craft")
          shape = Shape::NoseDown;
        else if (form == "beam")
          shape = Shape::Beam;
        else if (form != "burst")
          return fail(where + "bad animation shape '" + form + "' (burst, craft or beam)");
        if (!(in >> size) || !parseSize(size, &width, &height) || !restOfLine(in).empty())
          return fail(where + "bad animation size (a shape is followed by WxH, 1-1024)");
      }
      list->animations.push_back(a);
      for (int i = 0; i < a.frames; ++i) {
        Picture p;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d.png", i + 1);
        p.name = a.name + suffix;
        p.width = width;
        p.height = height;
        p.text = a.name;
        p.shape = shape;
        p.frameIndex = i;
        p.frameCount = a.frames;
        list->sheets["inbattle"].push_back(p);
      }
    } else {
      return fail(where + "unknown line kind '" + kind + "'");
    }
  }
  return true;
}

Canvas drawPicture(const Picture& p, TTF_Font* font) {
  Canvas canvas(p.width, p.height);
  // An animation keeps one colour across its frames.
  canvas.drawShape(p.shape, colourForName(p.frameCount ? p.text : p.name), p.frameIndex,
                   p.frameCount);
  // A 9-slice stretches its middle: text there would smear, so boards and buttons stay plain. A
  // paint lies over its hull, whose name already shows.
  // A ring is scaled to the range it shows, so a name inside it would sprawl across the map.
  if (p.shape != Shape::NineSlice && p.shape != Shape::Paint && p.shape != Shape::Ring &&
      p.shape != Shape::Beam)
    canvas.drawText(font, p.text);
  return canvas;
}

// Shelf packing, tallest first, 2 pixels apart; the sheet is 1024 wide (or the widest picture).
struct Placed {
  // Points into the list given to pack, so that vector must outlive this entry and must not grow
  // meanwhile.
  const Picture* picture;
  int x, y;
};

std::vector<Placed> pack(const std::vector<Picture>& pictures, int* sheetW, int* sheetH) {
  std::vector<const Picture*> order;
  for (const Picture& p : pictures) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(),
                   [](const Picture* a, const Picture* b) { return a->height > b->height; });
  int width = 1024;
  for (const Picture* p : order) width = std::max(width, p->width + 4);
  std::vector<Placed> placed;
  int x = 2, y = 2, shelf = 0;
  for (const Picture* p : order) {
    if (x + p->width + 2 > width) {
      x = 2;
      y += shelf + 2;
      shelf = 0;
    }
    placed.push_back({p, x, y});
    x += p->width + 2;
    shelf = std::max(shelf, p->height);
  }
  *sheetW = width;
  *sheetH = y + shelf + 2;
  return placed;
}

std::string plistFor(const std::string& texture, const std::vector<Placed>& placed, int w, int h) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const Placed& p : placed) {
    const int fw = p.picture->width, fh = p.picture->height;
    out << "    <key>" << p.picture->name << "</key>\n    <dict>\n"
        << "      <key>frame</key><string>{{" << p.x << "," << p.y << "},{" << fw << "," << fh
        << "}}</string>\n"
        << "      <key>offset</key><string>{0,0}</string>\n"
        << "      <key>rotated</key><false/>\n"
        << "      <key>sourceColorRect</key><string>{{0,0},{" << fw << "," << fh << "}}</string>\n"
        << "      <key>sourceSize</key><string>{" << fw << "," << fh << "}</string>\n"
        << "    </dict>\n";
  }
  out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>realTextureFileName</key><string>" << texture << "</string>\n"
      << "    <key>size</key><string>{" << w << "," << h << "}</string>\n"
      << "    <key>textureFileName</key><string>" << texture << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
  return out.str();
}

std::string packXml(const std::vector<Animation>& animations) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n  "
         "<plist>inbattle.plist</plist>\n";
  for (const Animation& a : animations) {
    out << "  <animation>\n    <name>" << a.name << "</name>\n    <delay>" << a.delay
        << "</delay>\n";
    for (int i = 0; i < a.frames; ++i) {
      char frame[160];
      std::snprintf(frame, sizeof frame, "%s_%02d.png", a.name.c_str(), i + 1);
      out << "    <spriteFrame>" << frame << "</spriteFrame>\n";
    }
    out << "  </animation>\n";
  }
  out << "</animations>\n";
  return out.str();
}

// The skeletal entities of the part lines, in the order their first part comes. Every part keeps
// its own timeline; the idle animation swings each part to its angle by half time and back by the
// end, turning the short way both times.
std::string entityScml(const std::vector<Part>& parts) {
  constexpr int kIdleLength = 1200;
  std::vector<std::string> sheets, entities;
  auto indexOf = [](std::vector<std::string>& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return int(found - names.begin());
    names.push_back(name);
    return int(names.size()) - 1;
  };
  std::map<int, std::vector<int>> filesOfFolder;  // folder → part positions, one file each
  std::vector<int> fileOf(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    std::vector<int>& files = filesOfFolder[indexOf(sheets, parts[i].sheet)];
    fileOf[i] = int(files.size());
    files.push_back(int(i));
    indexOf(entities, parts[i].entity);
  }
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<spriter_data scml_version=\"1.0\" generator=\"genart\" generator_version=\"1\">\n";
  for (size_t f = 0; f < sheets.size(); ++f) {
    out << "  <folder id=\"" << f << "\" name=\"" << sheets[f] << "\">\n";
    for (int i : filesOfFolder[int(f)]) {
      out << "    <file id=\"" << fileOf[i] << "\" name=\"" << sheets[f] << "/" << parts[i].frame
          << "\" width=\"" << parts[i].width << "\" height=\"" << parts[i].height
          << "\" pivot_x=\"0.5\" pivot_y=\"0.5\"/>\n";
    }
    out << "  </folder>\n";
  }
  for (size_t e = 0; e < entities.size(); ++e) {
    std::vector<size_t> own;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].entity == entities[e]) own.push_back(i);
    out << "  <entity id=\"" << e << "\" name=\"" << entities[e] << "\">\n"
        << "    <animation id=\"0\" name=\"idle\" length=\"" << kIdleLength
        << "\" looping=\"true\">\n"
        << "      <mainline>\n";
    for (int key = 0; key < 2; ++key) {
      out << "        <key id=\"" << key << "\" time=\"" << key * kIdleLength / 2 << "\">\n";
      for (size_t t = 0; t < own.size(); ++t)
        out << "          <object_ref id=\"" << t << "\" timeline=\"" << t << "\" key=\"" << key
            << "\" z_index=\"" << t << "\"/>\n";
      out << "        </key>\n";
    }
    out << "      </mainline>\n";
    for (size_t t = 0; t < own.size(); ++t) {
      const Part& part = parts[own[t]];
      const int folder = indexOf(sheets, part.sheet);
      out << "      <timeline id=\"" << t << "\">\n";
      for (int key = 0; key < 2; ++key) {
        // The turn from this key to the next: spin -1 turns clockwise (toward a smaller angle).
        const double angle = key == 0 ? 0 : part.swing, next = key == 0 ? part.swing : 0;
        out << "        <key id=\"" << key << "\" time=\"" << key * kIdleLength / 2 << "\" spin=\""
            << (next < angle ? -1 : 1) << "\">\n"
            << "          <object folder=\"" << folder << "\" file=\"" << fileOf[own[t]]
            << "\" x=\"" << part.x << "\" y=\"" << part.y
            << "\" pivot_x=\"0.5\" pivot_y=\"0.5\" angle=\"" << angle << "\"/>\n"
            << "        </key>\n";
      }
      out << "      </timeline>\n";
    }
    out << "    </animation>\n  </entity>\n";
  }
  out << "</spriter_data>\n";
  return out.str();
}

// Where the output goes and which of its files real art provides instead.
struct Output {
  std::filesystem::path folder;
  std::filesystem::path keep;  // empty: nothing kept

  bool kept(const std::string& relative) const {
    std::error_code error;
    return !keep.empty() && std::filesystem::exists(keep / relative, error);
  }
};

bool writeText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps "\n" as one byte, so the files are the same on every platform.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file) || fail("cannot write " + path.string());
}

bool writeCanvas(const std::filesystem::path& path, const Canvas& canvas) {
  kv::Image* image = new kv::Image();
  const bool ok = image->initWithRawData(canvas.pixels().data(), canvas.width(), canvas.height()) &&
                  image->saveToFile(path.string());
  // Comes after the result is kept in ok and before the return, so it runs whether or not the save
  // worked.
  image->release();
  return ok || fail("cannot write " + path.string());
}

bool generate(const ArtList& list, TTF_Font* font, const Output& out) {
  std::error_code error;
  std::filesystem::create_directories(out.folder / "anim", error);
  if (error) return fail("cannot make " + (out.folder / "anim").string());
  // Files of their own may sit in folders of the output.
  auto prepare = [&](const std::string& name) {
    std::filesystem::create_directories((out.folder / name).parent_path(), error);
    return !error || fail("cannot make the folder of " + (out.folder / name).string());
  };
  for (const Picture& p : list.images) {
    if (out.kept(p.name)) continue;
    if (!prepare(p.name) || !writeCanvas(out.folder / p.name, drawPicture(p, font))) return false;
  }
  for (const TileStrip& strip : list.strips) {
    if (out.kept(strip.name)) continue;
    Canvas canvas(strip.tileWidth * int(strip.labels.size()), strip.tileHeight);
    for (size_t i = 0; i < strip.labels.size(); ++i) {
      Picture tile;
      tile.name = strip.labels[i];
      tile.text = strip.labels[i];
      tile.width = strip.tileWidth;
      tile.height = strip.tileHeight;
      Canvas glyph(strip.tileWidth, strip.tileHeight);
      if (strip.glyphs) glyph.drawGlyph(font, strip.labels[i]);
      canvas.blit(strip.glyphs ? glyph : drawPicture(tile, font), int(i) * strip.tileWidth, 0);
    }
    if (!prepare(strip.name) || !writeCanvas(out.folder / strip.name, canvas)) return false;
  }
  for (const auto& [sheet, pictures] : list.sheets) {
    int w = 0, h = 0;
    std::vector<Placed> placed = pack(pictures, &w, &h);
    if (h > 8192) return fail("sheet " + sheet + " does not fit in 8192 rows");
    if (!prepare(sheet)) return false;
    if (!out.kept(sheet + ".png")) {
      Canvas canvas(w, h);
      for (const Placed& p : placed) canvas.blit(drawPicture(*p.picture, font), p.x, p.y);
      if (!writeCanvas(out.folder / (sheet + ".png"), canvas)) return false;
    }
    if (!out.kept(sheet + ".plist") &&
        !writeText(
            out.folder / (sheet + ".plist"),
            plistFor(std::filesystem::path(sheet + ".png").filename().string(), placed, w, h)))
      return false;
  }
  if (!out.kept("anim/entity_anim.scml") &&
      !writeText(out.folder / "anim" / "entity_anim.scml", entityScml(list.parts)))
    return false;
  if (out.kept("anim/anim_inbattle.xml")) return true;
  return writeText(out.folder / "anim" / "anim_inbattle.xml", packXml(list.animations));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool keep = argc == 6 && std::string(argv[4]) == "--keep";
  if (argc != 4 && !keep) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Output out{argv[3], keep ? argv[5] : ""};
  std::error_code error;
  if (keep && !std::filesystem::is_directory(out.keep, error)) {
    fail("the folder to keep, " + out.keep.string() + ", is not a folder");
    return 1;
  }
  ArtList list;
  if (!readList(argv[1], &list)) return 1;
  if (TTF_Init() != 0) return fail(std::string("SDL_ttf: ") + TTF_GetError()), 1;
  TTF_Font* font = TTF_OpenFont(argv[2], 14);
  if (!font) {
    fail(std::string("cannot open the font ") + argv[2] + ": " + TTF_GetError());
    TTF_Quit();
    return 1;
  }
  const bool ok = generate(list, font, out);
  TTF_CloseFont(font);
  TTF_Quit();
  return ok ? 0 : 1;
}
