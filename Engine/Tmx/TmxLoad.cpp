// The file side of the TMX reader: names inside a map, and maps read through FileUtils.

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Tmx/TmxParser.h"

namespace kv {

namespace {

// Reads a whole file through FileUtils after the path rule; empty when refused or missing.
std::vector<uint8_t> readNamed(const std::string& name) {
  if (!FileUtils::isSafeRelativeName(name)) {
    logError("TMX map: refused file name '%s'", name.c_str());
    return {};
  }
  return FileUtils::getInstance()->getFileData(name);
}

std::string_view asText(const std::vector<uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// Reads the map's bytes and hands the parser two callbacks, so the tilesets and images it names
// are looked up through the same FileUtils. An empty file ends here just like a missing one.
std::optional<TmxMap> loadTmxMap(const std::string& name) {
  std::vector<uint8_t> bytes = readNamed(name);
  if (bytes.empty()) return std::nullopt;
  TmxFiles files;
  files.read = [](const std::string& n) { return FileUtils::getInstance()->getFileData(n); };
  files.exists = [](const std::string& n) { return FileUtils::getInstance()->isFileExist(n); };
  return parseTmxMap(asText(bytes), name, files);
}

std::optional<TmxProperties> loadTmxMapProperties(const std::string& name) {
  std::vector<uint8_t> bytes = readNamed(name);
  if (bytes.empty()) return std::nullopt;
  return parseTmxMapProperties(asText(bytes), name);
}

// Joins a reference to the folder of the file that holds it: "../img/a.png" in "map/stage1.tmx"
// becomes "img/a.png". An empty or absolute reference gives nullopt.
std::optional<std::string> resolveTmxReference(std::string_view fromFile, std::string_view reference) {
  if (reference.empty() || reference.front() == '/') return std::nullopt;
  std::vector<std::string_view> parts;
  auto add = [&parts](std::string_view path) {
    size_t pos = 0;
    while (pos <= path.size()) {
      size_t slash = path.find('/', pos);
      std::string_view part = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
      // Without a further slash, pos goes one past the end, which stops the loop.
      pos = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // A ".." with no folder left to drop would climb above the root, so the whole reference is
        // refused.
        if (parts.empty()) return false;
        parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
    return true;
  };
  size_t slash = fromFile.rfind('/');
  std::string_view folder = slash == std::string_view::npos ? std::string_view() : fromFile.substr(0, slash);
  if (!add(folder) || !add(reference) || parts.empty()) return std::nullopt;
  std::string name;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) name += '/';
    name += parts[i];
  }
  if (!FileUtils::isSafeRelativeName(name)) return std::nullopt;
  // Splitting dropped the leading slash of an absolute fromFile. It goes back only after the
  // check, which takes relative names.
  if (!fromFile.empty() && fromFile.front() == '/') name = "/" + name;
  return name;
}

}  // namespace kv
