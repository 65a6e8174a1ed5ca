// Reading an SCML document into ScmlAnimation. Every walk is a loop over siblings (pugixml itself
// parses without recursion), so nesting depth costs nothing.

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include <pugixml.hpp>

#include "Animation/ScmlAnimation.h"
#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace scml {

namespace {

// Larger magnitudes are no pose or time a picture can have, and their differences could overflow.
constexpr double kMaxMagnitude = 1e9;

// Numbers are read strictly: optional blanks, then a decimal number (sign and exponent allowed),
// nothing after it. pugixml's as_float would turn "abc" into 0 without a word.
bool parseNumber(const char* text, double& out) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (*text == '+') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  // An attribute that is present but blank is an error, unlike an absent one, which readNumber
  // replaces with its fallback.
  if (text == end) return false;
  // The parse must reach the end: "12abc" stops after 12 and is refused, while " 12.5 " passes
  // because its blanks are already trimmed. from_chars also reads "inf" and "nan", which the
  // finite test turns away.
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && std::fabs(out) <= kMaxMagnitude;
}

}  // namespace

// Friend of ScmlAnimation: fills it, stopping at the first bad value.
struct Loader {
  // Filled in place, so after a failure it holds whatever was read before the bad value;
  // initWithData clears it.
  ScmlAnimation& target;
  std::string error;

  // Always returns false, so a reader can record the error and stop in one return statement.
  bool fail(const pugi::xml_node& node, const char* attribute, const char* why) {
    error = std::string("<") + node.name() + "> attribute \"" + attribute + "\" " + why;
    return false;
  }

  // An absent attribute gives `fallback`. Integers written with a fraction are truncated, as a
  // reader of such files would.
  template <class T>
  bool readNumber(const pugi::xml_node& node, const char* name, std::type_identity_t<T> fallback, T& out) {
    // T is deduced from out alone, so a plain 0 can be the fallback for either kind of number.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
      out = fallback;
      return true;
    }
    double value;
    if (!parseNumber(attribute.value(), value)) return fail(node, name, "is not a usable number");
    // The magnitude limit of 1e9 lies below the int maximum of 2147483647, so this conversion
    // cannot overflow; 2.7 becomes 2 and -2.7 becomes -2.
    out = static_cast<T>(value);
    return true;
  }

  bool readFile(const pugi::xml_node& node, File& file) {
    // setName also fills nameAfterSlash, which a direct assignment would leave empty.
    file.setName(node.attribute("name").value());
    return readNumber(node, "id", 0, file.id) && readNumber(node, "width", 0, file.width) &&
           readNumber(node, "height", 0, file.height) && readNumber(node, "pivot_x", 0.0f, file.pivotX) &&
           readNumber(node, "pivot_y", 1.0f, file.pivotY);
  }

  bool readFolder(const pugi::xml_node& node, Folder& folder) {
    folder.name = node.attribute("name").value();
    if (!readNumber(node, "id", 0, folder.id)) return false;
    for (pugi::xml_node child : node.children("file")) {
      // The element is added first and filled in place; the reference from back() is used only
      // until the next one is added, since growth may move the elements.
      folder.files.emplace_back();
      if (!readFile(child, folder.files.back())) return false;
    }
    return true;
  }

  bool readMainlineKey(const pugi::xml_node& node, MainlineKey& key) {
    if (!readNumber(node, "id", 0, key.id) || !readNumber(node, "time", 0, key.time)) return false;
    for (pugi::xml_node child : node.children("object_ref")) {
      // Checked before adding, so 1024 references are accepted and the 1025th fails the load. The
      // cap also bounds computePoses, which compares the references of two keys pairwise: at most
      // 1024 × 1024 comparisons for a pose.
      if (key.objectRefs.size() == ScmlAnimation::kMaxObjectRefsPerKey)
        return fail(node, "object_ref", "appears more often than one key may hold");
      ObjectRef ref;
      if (!readNumber(child, "id", 0, ref.id) || !readNumber(child, "timeline", 0, ref.timeline) ||
          !readNumber(child, "key", 0, ref.key) || !readNumber(child, "z_index", 0, ref.zIndex))
        return false;
      key.objectRefs.push_back(ref);
    }
    return true;
  }

  bool readObject(const pugi::xml_node& node, Object& object) {
    // The pivot fallback of -1 marks "none given" for inheritPivots; the other fallbacks describe
    // an unmoved, unscaled, opaque picture.
    return readNumber(node, "folder", 0, object.folder) && readNumber(node, "file", 0, object.file) &&
           readNumber(node, "x", 0.0f, object.x) && readNumber(node, "y", 0.0f, object.y) &&
           readNumber(node, "pivot_x", -1.0f, object.pivotX) &&
           readNumber(node, "pivot_y", -1.0f, object.pivotY) &&
           readNumber(node, "angle", 0.0f, object.angle) &&
           readNumber(node, "scale_x", 1.0f, object.scaleX) &&
           readNumber(node, "scale_y", 1.0f, object.scaleY) && readNumber(node, "a", 1.0f, object.alpha);
  }

  bool readTimelineKey(const pugi::xml_node& node, TimelineKey& key) {
    if (!readNumber(node, "id", 0, key.id) || !readNumber(node, "time", 0, key.time) ||
        !readNumber(node, "spin", 0, key.spin))
      return false;
    // Only the first "object" child is read. A key without one keeps the defaults of Object, whose
    // negative pivots are then handled by inheritPivots like any others.
    if (pugi::xml_node object = node.child("object")) {
      if (!readObject(object, key)) return false;
    }
    return true;
  }

  bool readAnimation(const pugi::xml_node& node, Animation& animation) {
    animation.name = node.attribute("name").value();
    animation.looping = node.attribute("looping").as_bool(true);
    if (!readNumber(node, "id", 0, animation.id) || !readNumber(node, "length", 0, animation.length))
      return false;
    // Without a "mainline" element pugixml returns a null node with no children, so the animation
    // simply has no keys.
    for (pugi::xml_node key : node.child("mainline").children("key")) {
      animation.mainline.keys.emplace_back();
      if (!readMainlineKey(key, animation.mainline.keys.back())) return false;
    }
    for (pugi::xml_node timelineNode : node.children("timeline")) {
      // Document order matters here: object references name a timeline by its position in this
      // list, not by its id.
      animation.timelines.emplace_back();
      Timeline& timeline = animation.timelines.back();
      if (!readNumber(timelineNode, "id", 0, timeline.id)) return false;
      for (pugi::xml_node key : timelineNode.children("key")) {
        timeline.keys.emplace_back();
        if (!readTimelineKey(key, timeline.keys.back())) return false;
      }
    }
    return true;
  }

  bool readEntity(const pugi::xml_node& node, Entity& entity) {
    entity.name = node.attribute("name").value();
    if (!readNumber(node, "id", 0, entity.id)) return false;
    for (pugi::xml_node child : node.children("animation")) {
      entity.animations.emplace_back();
      if (!readAnimation(child, entity.animations.back())) return false;
      // Stores a position and not a pointer, because the vector may move its elements as it grows.
      // A repeated name overwrites the earlier entry.
      entity.animationsByName[entity.animations.back().name] = entity.animations.size() - 1;
    }
    return true;
  }

  // Absent pivots come from the file with the object's file value as its id, in any folder.
  void inheritPivots() {
    for (Entity& entity : target.m_entities)
      for (Animation& animation : entity.animations)
        for (Timeline& timeline : animation.timelines)
          for (TimelineKey& key : timeline.keys) {
            // One negative pivot replaces both: (0.3, -1) takes the file's x and y together.
            if (key.pivotX >= 0 && key.pivotY >= 0) continue;
            // When no file has this id, the pivots keep the values they had.
            if (const File* file = target.getFile(key.file)) {
              key.pivotX = file->pivotX;
              key.pivotY = file->pivotY;
            }
          }
  }

  bool read(const char* data, size_t size) {
    // Tested before data is touched, which lets initWithFile report an oversized file with a null
    // pointer.
    if (size > ScmlAnimation::kMaxFileBytes) {
      error = "file is larger than " + std::to_string(ScmlAnimation::kMaxFileBytes) + " bytes";
      return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(data, size);
    if (!parsed) {
      error = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
      return false;
    }
    pugi::xml_node root = document.child("spriter_data");
    if (!root) {
      error = "no <spriter_data> element";
      return false;
    }
    // These and the names are copied into std::string, since the document and its text end with
    // this function. A missing attribute reads as an empty string.
    target.m_scmlVersion = root.attribute("scml_version").value();
    target.m_generator = root.attribute("generator").value();
    target.m_generatorVersion = root.attribute("generator_version").value();
    for (pugi::xml_node node : root.children("folder")) {
      target.m_folders.emplace_back();
      if (!readFolder(node, target.m_folders.back())) return false;
    }
    for (pugi::xml_node node : root.children("entity")) {
      target.m_entities.emplace_back();
      if (!readEntity(node, target.m_entities.back())) return false;
      target.m_entitiesByName[target.m_entities.back().name] = target.m_entities.size() - 1;
    }
    // Has to wait until all folders and timeline keys are in, because the file that supplies a
    // pivot may be in any folder.
    inheritPivots();
    return true;
  }
};

bool ScmlAnimation::initWithData(const char* data, size_t size, const std::string& path) {
  clear();
  // Set before parsing, so that even a failed load has the path under which the cache stores it.
  m_path = path;
  m_loadError.clear();
  Loader loader{*this, {}};
  if (loader.read(data, size)) return true;
  // Drops folders and entities read before the error, so that a file loads entirely or not at all.
  // The error text lives in the loader and survives this.
  clear();
  m_loadError = loader.error;
  kv::logError("SCML %s: %s; nothing loaded", path.c_str(), m_loadError.c_str());
  return false;
}

bool ScmlAnimation::initWithFile(const std::string& path) {
  kv::FileUtils* files = kv::FileUtils::getInstance();
  std::string fullPath = files->fullPathForFilename(path);
  std::error_code ec;
  // With an error code, file_size reports failure through ec and returns a huge value, so ec has
  // to be tested before the size is compared.
  uintmax_t fileSize = fullPath.empty() ? 0 : std::filesystem::file_size(fullPath, ec);
  if (fullPath.empty() || ec) {
    clear();
    m_path = path;
    m_loadError = "file not found or unreadable";
    kv::logError("SCML %s: %s; nothing loaded", path.c_str(), m_loadError.c_str());
    return false;
  }
  // Takes the normal "too large" route without reading the file into memory; the size passed is
  // just over the limit, not the real one.
  if (fileSize > kMaxFileBytes) return initWithData(nullptr, kMaxFileBytes + 1, path);
  std::vector<uint8_t> bytes = files->getFileData(path);
  return initWithData(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

}  // namespace scml
