/*
 * Parses a sheet's plist into plain frame records, without needing a texture. The byte overload
 * decodes the plist and passes its root to the other overload, which reads the metadata first
 * because the format number decides which keys readFrame looks up. Text values such as "{x,y}" go
 * through the parsePlist functions, which share readPair. A fault in the sheet's structure fails
 * the whole result, while a fault in one frame only skips and counts that frame.
 */
#include "Sprites/SpriteSheet.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Base/Log.h"

namespace kv {

namespace {

// Sides beyond this are not a real sheet (the largest texture is 8192 pixels).
constexpr float kMaxCoordinate = 65536;

// Lets the parsers below work by exact position: "{ 1, 2 }" and "{1,2}" become the same text.
std::string withoutSpaces(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// NaN and infinity fail here, so later comparisons can rely on ordinary numbers.
bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

// Reads "{a,b}" at `pos`, advancing past it.
bool readPair(const std::string& s, size_t* pos, float* a, float* b) {
  size_t p = *pos;
  if (p >= s.size() || s[p] != '{') return false;
  ++p;
  const char* begin = s.c_str() + p;
  char* end = nullptr;
  // strtof reports overflow only through errno and never resets it, so an old ERANGE would reject
  // a good number.
  errno = 0;
  *a = std::strtof(begin, &end);
  // `end == begin` means no digits were read. The text ends in a null character, so looking at
  // *end is valid even when the number is the last thing in it.
  if (end == begin || errno == ERANGE || *end != ',') return false;
  begin = end + 1;
  *b = std::strtof(begin, &end);
  if (end == begin || errno == ERANGE || *end != '}') return false;
  *pos = static_cast<size_t>(end - s.c_str()) + 1;
  // The outputs may have been written even when this returns false, so callers read into locals
  // and drop them on failure.
  return sane(*a) && sane(*b);
}

// `ok` is only ever cleared, never set, so a run of calls can share one flag that is tested once
// at the end.
float number(const PlistValue* v, bool* ok, bool required = false) {
  if (!v) {
    if (required) *ok = false;
    return 0;  // absent optional numbers are 0
  }
  if (v->kind == PlistValue::Kind::Real && sane(static_cast<float>(v->real))) return static_cast<float>(v->real);
  // The range is tested in double, before the value is narrowed to float.
  if (v->kind == PlistValue::Kind::Integer && std::fabs(static_cast<double>(v->integer)) <= kMaxCoordinate) {
    return static_cast<float>(v->integer);
  }
  *ok = false;
  return 0;
}

// Fills `f` from one dictionary. On failure `f` may be half filled and `why` holds the reason, so
// the caller must discard the frame.
bool readFrame(int format, const std::string& name, const PlistValue& d, SheetFrame* f, std::string* why) {
  if (d.kind != PlistValue::Kind::Dict) {
    *why = "not a dictionary";
    return false;
  }
  f->name = name;
  bool ok = true;
  auto point = [&](const char* key, Vec2* out) {
    const PlistValue* v = d.find(key);
    // An absent key keeps the default and is no error; a key that is present but malformed spoils
    // the frame.
    if (!v) return;
    if (!parsePlistPoint(v->asString(), out)) ok = false;
  };
  auto size = [&](const char* key, Size* out) {
    const PlistValue* v = d.find(key);
    if (!v) return;
    if (!parsePlistSize(v->asString(), out)) ok = false;
  };
  auto rect = [&](const char* key, Rect* out) {
    const PlistValue* v = d.find(key);
    if (!v || !parsePlistRect(v->asString(), out)) ok = false;  // the rectangle is required
  };
  switch (format) {
    case 0:
      f->rect = {number(d.find("x"), &ok, true), number(d.find("y"), &ok, true), number(d.find("width"), &ok, true),
                 number(d.find("height"), &ok, true)};
      f->offset = {number(d.find("offsetX"), &ok), number(d.find("offsetY"), &ok)};
      // The sign is dropped, so an originalWidth of -20 is read as 20 and passes the negative-size
      // check below.
      f->originalSize = {std::fabs(number(d.find("originalWidth"), &ok)),
                         std::fabs(number(d.find("originalHeight"), &ok))};
      break;
    case 1:
    case 2:
      rect("frame", &f->rect);
      point("offset", &f->offset);
      size("sourceSize", &f->originalSize);
      if (format == 2) {
        const PlistValue* r = d.find("rotated");
        f->rotated = r && r->asBool(false);
        Rect colorRect;
        // Read only as a check: the value is not kept, but a malformed one rejects the frame.
        if (d.find("sourceColorRect")) rect("sourceColorRect", &colorRect);
      }
      break;
    case 3: {
      Size spriteSize;
      size("spriteSize", &spriteSize);
      point("spriteOffset", &f->offset);
      size("spriteSourceSize", &f->originalSize);
      rect("textureRect", &f->rect);
      const PlistValue* r = d.find("textureRotated");
      f->rotated = r && r->asBool(false);
      // textureRect's size is the frame's unrotated size; spriteSize says the same when present.
      if (d.find("spriteSize") && ok && (spriteSize.width != f->rect.size.width || spriteSize.height != f->rect.size.height)) {
        f->rect.size = spriteSize;
      }
      if (const PlistValue* aliases = d.find("aliases"); aliases && aliases->kind == PlistValue::Kind::Array) {
        for (const PlistValue& a : aliases->array) {
          if (!a.asString().empty()) f->aliases.push_back(a.asString());
        }
      }
      break;
    }
    default:
      *why = "unknown format";
      return false;
  }
  if (!ok) {
    *why = "a value does not parse";
    return false;
  }
  if (f->rect.origin.x < 0 || f->rect.origin.y < 0 || f->rect.size.width < 0 || f->rect.size.height < 0 ||
      f->originalSize.width < 0 || f->originalSize.height < 0) {
    *why = "negative position or size";
    return false;
  }
  // Both sides at zero means no untrimmed size was given, so the frame counts as untrimmed: a
  // 20x50 rectangle gets an original size of 20x50. A single zero side is kept.
  if (f->originalSize.width == 0 && f->originalSize.height == 0) f->originalSize = f->rect.size;
  return true;
}

}  // namespace

bool parsePlistPoint(const std::string& text, Vec2* out) {
  const std::string s = withoutSpaces(text);
  size_t pos = 0;
  float a = 0, b = 0;
  // The pair must use up the whole text, so "{3,4}x" is refused. `out` is written only on success.
  if (!readPair(s, &pos, &a, &b) || pos != s.size()) return false;
  *out = {a, b};
  return true;
}

bool parsePlistSize(const std::string& text, Size* out) {
  Vec2 p;
  if (!parsePlistPoint(text, &p)) return false;
  *out = {p.x, p.y};
  return true;
}

bool parsePlistRect(const std::string& text, Rect* out) {
  const std::string s = withoutSpaces(text);
  if (s.size() < 2 || s.front() != '{' || s.back() != '}') return false;
  // Starts inside the outer brace. For "{{1,2},{3,4}}", 13 characters long, the first pair ends at
  // position 6 on the comma, and the second must end at 12, the closing brace.
  size_t pos = 1;
  float x = 0, y = 0, w = 0, h = 0;
  if (!readPair(s, &pos, &x, &y) || pos >= s.size() || s[pos] != ',') return false;
  ++pos;
  if (!readPair(s, &pos, &w, &h) || pos != s.size() - 1) return false;
  *out = {x, y, w, h};
  return true;
}

SpriteSheetResult readSpriteSheet(const PlistValue& root) {
  SpriteSheetResult result;
  const PlistValue* frames = root.find("frames");
  if (!frames || frames->kind != PlistValue::Kind::Dict) {
    result.error = "no \"frames\" dictionary";
    return result;
  }
  SpriteSheet& sheet = result.sheet;
  if (const PlistValue* meta = root.find("metadata")) {
    // -1 lies outside 0 to 3, so a format value that falls back to it is refused by the range
    // check below.
    if (const PlistValue* format = meta->find("format")) sheet.format = static_cast<int>(format->asInteger(-1));
    const PlistValue* tex = meta->find("realTextureFileName");
    if (!tex || tex->asString().empty()) tex = meta->find("textureFileName");
    if (tex) sheet.textureFileName = tex->asString();
    if (const PlistValue* s = meta->find("size"); s && !parsePlistSize(s->asString(), &sheet.textureSize)) {
      // A malformed size is treated like an absent one: 0x0 switches off the bounds check for the
      // frames.
      sheet.textureSize = Size();
    }
  }
  if (sheet.format < 0 || sheet.format > 3) {
    result.error = "unsupported sheet format " + std::to_string(sheet.format);
    return result;
  }
  for (const auto& [name, value] : frames->dict) {
    SheetFrame frame;
    std::string why;
    // An empty name stops before readFrame, which is the one case where `why` stays empty and the
    // log says "no name".
    bool ok = !name.empty() && readFrame(sheet.format, name, value, &frame, &why);
    if (ok && sheet.textureSize.width > 0 && sheet.textureSize.height > 0) {
      const float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
      const float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
      if (frame.rect.origin.x + w > sheet.textureSize.width + 0.5f ||
          frame.rect.origin.y + h > sheet.textureSize.height + 0.5f) {
        ok = false;
        why = "rectangle outside the texture";
      }
    }
    if (!ok) {
      logError("sprite sheet: frame \"%s\" skipped: %s", name.c_str(), why.empty() ? "no name" : why.c_str());
      ++sheet.skippedFrames;
      continue;
    }
    sheet.frames.push_back(std::move(frame));
  }
  // The sheet counts as read even if frames were skipped; skippedFrames holds how many.
  result.ok = true;
  return result;
}

SpriteSheetResult readSpriteSheet(const uint8_t* data, size_t size) {
  PlistResult plist = parsePlist(data, size);
  if (!plist.ok) {
    SpriteSheetResult result;
    result.error = plist.error;
    return result;
  }
  return readSpriteSheet(plist.root);
}

}  // namespace kv
