/*
 * Parses a text .fnt file into lookup tables for glyphs and kerning. create() calls
 * initWithFntFile(), which finds and reads the file, and initWithData() then walks the bytes line
 * by line: splitLine() cuts a line into a tag and fields, and readInt() checks each number. Checks
 * that need the whole file, such as glyphs against the page size, run after the last line. Any
 * failure empties the tables, so the getters are useful only after an init that returned true.
 */
#include "Text/BMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {

namespace {

// The key is a view into the file's bytes and lives only as long as they do. The value is a copy
// because strtol needs a terminated string.
struct Field {
  std::string_view key;
  std::string value;
};

// "tag key=value key="quoted value" ..." → tag and fields. False on an unterminated quote.
bool splitLine(std::string_view line, std::string_view* tag, std::vector<Field>* fields) {
  size_t i = 0;
  auto skipBlanks = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i; };
  skipBlanks();
  // A blank line gives an empty tag and no fields, which matches no branch in initWithData() and
  // is skipped.
  const size_t tagStart = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  *tag = line.substr(tagStart, i - tagStart);
  fields->clear();
  while (true) {
    skipBlanks();
    if (i >= line.size()) return true;
    const size_t keyStart = i;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    // A key with no '=' keeps an empty value, which readInt() treats as missing. For example,
    // "char id=65 x" gives the tag "char", id "65" and x "".
    Field field{line.substr(keyStart, i - keyStart), {}};
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        // Blanks between the quotes belong to the value, so file="my font.png" stays one field.
        // There is no escape for a quote inside a value.
        const size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        field.value = std::string(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        const size_t valueStart = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        field.value = std::string(line.substr(valueStart, i - valueStart));
      }
    }
    fields->push_back(std::move(field));
  }
}

// The first field wins when a key is repeated. The pointer is valid only until the vector is next
// changed, which splitLine() does for each line.
const std::string* findField(const std::vector<Field>& fields, std::string_view key) {
  for (const Field& f : fields)
    if (f.key == key) return &f.value;
  return nullptr;
}

// A whole-token integer within [lo, hi].
bool readInt(const std::vector<Field>& fields, std::string_view key, long lo, long hi, long* out) {
  const std::string* text = findField(fields, key);
  if (!text || text->empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text->c_str(), &end, 10);
  // "12px" stops at 'p' and is refused, not read as 12. On failure *out is left as it was.
  if (errno != 0 || *end != '\0' || value < lo || value > hi) return false;
  *out = value;
  return true;
}

// The slash is kept so a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives "".
std::string folderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
  auto* config = new BMFontConfiguration();
  if (!config->initWithFntFile(fntFile)) {
    config->release();
    return nullptr;
  }
  // The caller gets a borrowed pointer and must retain it to keep it beyond the autorelease pool.
  config->autorelease();
  return config;
}

bool BMFontConfiguration::initWithFntFile(const std::string& fntFile) {
  if (!FileUtils::isSafeRelativeName(fntFile)) {
    logError("BMFont: \"%s\" is not an allowed file name", fntFile.c_str());
    return false;
  }
  const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
  if (path.empty()) {
    logError("BMFont: %s not found", fntFile.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes = FileUtils::getInstance()->getFileData(path);
  // The name is passed on as given, not as the resolved path, because the page image's name is
  // built from it and must pass the path rule too. Empty bytes are reported there as an empty
  // file.
  return initWithData(bytes.data(), bytes.size(), fntFile);
}

bool BMFontConfiguration::initWithData(const uint8_t* data, size_t size, const std::string& fntName) {
  // Clearing everything first lets one object be loaded again without mixing two fonts.
  m_chars.clear();
  m_kerning.clear();
  m_lineHeight = m_base = m_pageWidth = m_pageHeight = 0;
  m_atlasName.clear();
  m_fntName = fntName;
  const char* name = fntName.c_str();
  // Line number 0 means the problem concerns the file as a whole, and the message then leaves the
  // line out.
  auto fail = [&](const char* why, size_t lineNumber) {
    if (lineNumber > 0) logError("BMFont: %s line %zu: %s", name, lineNumber, why);
    else logError("BMFont: %s: %s", name, why);
    m_chars.clear();
    m_kerning.clear();
    m_atlasName.clear();
    return false;
  };
  if (!data || size == 0) return fail("empty file", 0);
  if (size > kMaxFileSize) return fail("file too large", 0);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.substr(0, 3) == "BMF") return fail("binary .fnt files are not supported; save it as text", 0);
  if (text.substr(0, 1) == "<") return fail("XML .fnt files are not supported; save it as text", 0);

  bool haveCommon = false, havePage = false, warnedOtherPage = false;
  std::string pageFile;
  std::string_view tag;
  std::vector<Field> fields;
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without a newline this steps past the end of the text, which ends the loop.
    start = end + 1;
    ++lineNumber;
    // Files with CRLF line ends would otherwise carry the '\r' into the last value and make its
    // number invalid.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // strtol stops at a NUL, so without this check a value with junk after the NUL would pass as a
    // whole number.
    if (line.find('\0') != std::string_view::npos) return fail("NUL byte in a text file", lineNumber);
    if (!splitLine(line, &tag, &fields)) return fail("unterminated quote", lineNumber);
    // Scratch for the current line; each branch gives the slots its own meaning.
    long v[8];
    if (tag == "common") {
      if (!readInt(fields, "lineHeight", 1, kMaxMetric, &v[0])) return fail("lineHeight missing or out of range", lineNumber);
      m_lineHeight = int(v[0]);
      // The base is optional and falls back to the line height, which must therefore be set first.
      m_base = readInt(fields, "base", 0, kMaxMetric, &v[1]) ? int(v[1]) : m_lineHeight;
      // A size of 0 means undeclared and switches off the page check for that axis at the end.
      m_pageWidth = readInt(fields, "scaleW", 1, kMaxMetric, &v[2]) ? int(v[2]) : 0;
      m_pageHeight = readInt(fields, "scaleH", 1, kMaxMetric, &v[3]) ? int(v[3]) : 0;
      if (readInt(fields, "pages", 0, 1 << 16, &v[4]) && v[4] > 1) logWarning("BMFont: %s has %ld pages; only page 0 is drawn", name, v[4]);
      haveCommon = true;
    } else if (tag == "page") {
      if (!readInt(fields, "id", 0, 1 << 16, &v[0])) return fail("page id missing or out of range", lineNumber);
      if (v[0] != 0) continue;
      const std::string* file = findField(fields, "file");
      if (!file || !FileUtils::isSafeRelativeName(*file)) return fail("page file name missing or not allowed", lineNumber);
      pageFile = *file;
      havePage = true;
    } else if (tag == "char") {
      if (!readInt(fields, "id", 0, 0x10FFFF, &v[0]) || !readInt(fields, "x", 0, kMaxMetric, &v[1]) ||
          !readInt(fields, "y", 0, kMaxMetric, &v[2]) || !readInt(fields, "width", 0, kMaxMetric, &v[3]) ||
          !readInt(fields, "height", 0, kMaxMetric, &v[4]) ||
          !readInt(fields, "xoffset", -kMaxMetric, kMaxMetric, &v[5]) ||
          !readInt(fields, "yoffset", -kMaxMetric, kMaxMetric, &v[6]) ||
          !readInt(fields, "xadvance", -kMaxMetric, kMaxMetric, &v[7])) {
        return fail("char with a missing or out-of-range field", lineNumber);
      }
      long page = 0;
      // A char line without a page field counts as page 0, but a page field that is present and
      // bad fails the file.
      if (findField(fields, "page") && !readInt(fields, "page", 0, 1 << 16, &page)) return fail("char page out of range", lineNumber);
      if (page != 0) {
        if (!warnedOtherPage) logWarning("BMFont: %s has characters on pages other than 0; they are left out", name);
        warnedOtherPage = true;
        continue;
      }
      // Each number may be in range while the sum is not: x=8000 with width=300 ends at 8300,
      // beyond 8192.
      if (v[1] + v[3] > kMaxMetric || v[2] + v[4] > kMaxMetric) return fail("char rectangle outside the page", lineNumber);
      // At the limit a character already in the table may still be defined again, since that
      // replaces its entry; the later line wins.
      if (m_chars.size() >= kMaxCharacters && !m_chars.count(uint32_t(v[0]))) return fail("too many characters", lineNumber);
      BMFontDef def;
      def.id = uint32_t(v[0]);
      def.rect = Rect(float(v[1]), float(v[2]), float(v[3]), float(v[4]));
      def.xOffset = int(v[5]);
      def.yOffset = int(v[6]);
      def.xAdvance = int(v[7]);
      m_chars[def.id] = def;
    } else if (tag == "kerning") {
      if (!readInt(fields, "first", 0, 0x10FFFF, &v[0]) || !readInt(fields, "second", 0, 0x10FFFF, &v[1]) ||
          !readInt(fields, "amount", -kMaxMetric, kMaxMetric, &v[2])) {
        return fail("kerning with a missing or out-of-range field", lineNumber);
      }
      if (m_kerning.size() >= kMaxKerningPairs) return fail("too many kerning pairs", lineNumber);
      // The first character fills the high 32 bits and the second the low 32, so (65, 86) and (86,
      // 65) are separate pairs. getKerning() must build its key the same way.
      m_kerning[(uint64_t(v[0]) << 32) | uint64_t(v[1])] = int(v[2]);
    }
    // "info", "chars", "kernings" and anything unknown carry nothing we draw with.
  }
  if (!haveCommon) return fail("no \"common\" line", 0);
  if (!havePage) return fail("no page 0", 0);
  // Checked once the whole file is read: "common" may come after the characters.
  for (const auto& entry : m_chars) {
    const Rect& r = entry.second.rect;
    // A rectangle may end exactly on the edge: with scaleW=256, x=200 and width=56 reach 256 and
    // pass, while width=57 fails.
    if ((m_pageWidth > 0 && r.getMaxX() > m_pageWidth) || (m_pageHeight > 0 && r.getMaxY() > m_pageHeight)) {
      logError("BMFont: %s: character %u lies outside the %dx%d page", name, entry.first, m_pageWidth, m_pageHeight);
      return fail("char rectangle outside the page", 0);
    }
  }
  // "fonts/a.fnt" with the page "a_0.png" gives "fonts/a_0.png". The joined name is checked again
  // because only its parts have been checked so far.
  m_atlasName = folderOf(fntName) + pageFile;
  if (!FileUtils::isSafeRelativeName(m_atlasName)) return fail("page file name not allowed", 0);
  return true;
}

// The pointer leads into the table, so it is good only while this configuration is alive and not
// loaded again.
const BMFontDef* BMFontConfiguration::getCharacterDefinition(uint32_t code) const {
  auto it = m_chars.find(code);
  return it == m_chars.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
  auto it = m_kerning.find((uint64_t(first) << 32) | uint64_t(second));
  return it == m_kerning.end() ? 0 : it->second;
}

}  // namespace kv
