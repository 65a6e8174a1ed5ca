/*
 * Keeps two tables of texts by id, the game's own and the downloaded notice, both read by
 * parseTextFile but under different rules. The game's table accepts a file damaged part-way, while
 * a notice must be whole. The notice getters then pick body, title and board size out of fixed
 * ids.
 */
#include "Data/TextData.h"

#include <cmath>
#include <cstdlib>

#include "Assets/UserDefault.h"
#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Base/Utf8.h"
#include "Common/Fonts.h"
#include "Data/DataFile.h"
#include "Data/TextFile.h"

namespace {

void storeLanguageSetting(int language) {
  kv::UserDefault::getInstance()->setIntegerForKey("CurLanguage", language);
  kv::UserDefault::getInstance()->flush();
}

}  // namespace

TextData* TextData::GetInstance() { return kv::Singleton<TextData>::getInstance(); }

bool TextData::LoadData(int /*language*/) {
  m_language = 0;
  std::vector<uint8_t> file = readDataFile("data/text.bin");
  if (file.empty()) {
    kv::logError("text: data/text.bin is missing");
    return false;
  }
  // The language setting is stored only after a table has been accepted.
  if (!LoadFromBuffer(file)) return false;
  storeLanguageSetting(m_language);
  return true;
}

bool TextData::LoadFromBuffer(const std::vector<uint8_t>& bytes) {
  m_language = 0;
  TextFile file;
  std::string error;
  bool whole = parseTextFile(bytes.data(), bytes.size(), file, error);
  // The size is tested as well because a buffer under 4 bytes cannot hold the marker, whose
  // default of 0 would pass.
  if (bytes.size() < 4 || file.marker != 0) {
    kv::logError("text: not a text table (%zu bytes, marker %d); keeping the previous texts", bytes.size(), file.marker);
    return false;
  }
  if (!whole) kv::logError("text: %s; keeping the %zu texts before it", error.c_str(), file.texts.size());
  m_texts = std::move(file.texts);
  kFontTTFName = "fonts/Impact.ttf";
  kFontTTFName2 = "fonts/Trans.ttf";
  kFontTTFName3 = "fonts/Round.ttf";
  return true;
}

std::string TextData::GetString(int id) {
  const auto& texts = GetInstance()->m_texts;
  auto it = texts.find(id);
  return it == texts.end() ? std::string() : it->second;
}

bool TextData::LoadNoticeData(const uint8_t* buffer, size_t size) {
  if (!buffer) return false;
  TextFile file;
  std::string error;
  if (!parseTextFile(buffer, size, file, error)) {
    kv::logError("notice: %s; notice ignored", error.c_str());
    return false;
  }
  // With 120 bytes and records ending at 116, the 4 left over refuse the notice.
  if (file.end != size) {
    kv::logError("notice: %zu bytes after the records; notice ignored", size - file.end);
    return false;
  }
  // Cleared only after the checks above, so a refused notice leaves the old one in place.
  m_notices.clear();
  for (auto& [id, text] : file.texts) {
    if (id < 0 || id > 9) continue;
    // The notice comes over plain HTTP: a text past this size would only blow up the label's
    // texture. Cut at a character boundary, never inside a UTF-8 sequence.
    text.resize(kv::utf8PrefixLength(text, kMaxNoticeTextBytes));
    m_notices[id] = std::move(text);
  }
  m_newNotice = true;
  return true;
}

std::string TextData::notice(int id) const {
  auto it = m_notices.find(id);
  return it == m_notices.end() ? std::string() : it->second;
}

std::string TextData::GetNoticeString() const { return notice(m_language % 4); }
// Language 0 reads its body from id 0 and its title from id 4.
std::string TextData::GetNoticeTitleString() const { return notice(m_language % 4 + 4); }

kv::Size TextData::GetNoticeBoardSize() const {
  auto parse = [this](int id) {
    std::string text = notice(id);
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so the end test turns "664px" down, and
    // isfinite turns down "inf" and "nan".
    bool number = !text.empty() && end && *end == '\0' && std::isfinite(value);
    return number ? value : 0.0f;
  };
  float width = parse(8), height = parse(9);
  if (width > 0.0f && height > 0.0f) return kv::Size(width, height);
  return kv::Size(664.0f, 513.0f);
}
