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
  language_ = 0;
  std::vector<uint8_t> file = readDataFile("data/text.bin");
  if (file.empty()) {
    kv::logError("text: data/text.bin is missing");
    return false;
  }
  if (!LoadFromBuffer(file)) return false;
  storeLanguageSetting(language_);
  return true;
}

bool TextData::LoadFromBuffer(const std::vector<uint8_t>& bytes) {
  language_ = 0;
  TextFile file;
  std::string error;
  bool whole = parseTextFile(bytes.data(), bytes.size(), file, error);
  if (bytes.size() < 4 || file.marker != 0) {
    kv::logError("text: not a text table (%zu bytes, marker %d); keeping the previous texts", bytes.size(), file.marker);
    return false;
  }
  if (!whole) kv::logError("text: %s; keeping the %zu texts before it", error.c_str(), file.texts.size());
  texts_ = std::move(file.texts);
  kFontTTFName = "fonts/Impact.ttf";
  kFontTTFName2 = "fonts/Trans.ttf";
  kFontTTFName3 = "fonts/Round.ttf";
  return true;
}

std::string TextData::GetString(int id) {
  const auto& texts = GetInstance()->texts_;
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
  if (file.end != size) {
    kv::logError("notice: %zu bytes after the records; notice ignored", size - file.end);
    return false;
  }
  notices_.clear();
  for (auto& [id, text] : file.texts) {
    if (id < 0 || id > 9) continue;
    // The notice comes over plain HTTP: a text past this size would only blow up the label's
    // texture. Cut at a character boundary, never inside a UTF-8 sequence.
    text.resize(kv::utf8PrefixLength(text, kMaxNoticeTextBytes));
    notices_[id] = std::move(text);
  }
  newNotice_ = true;
  return true;
}

std::string TextData::notice(int id) const {
  auto it = notices_.find(id);
  return it == notices_.end() ? std::string() : it->second;
}

std::string TextData::GetNoticeString() const { return notice(language_ % 4); }
std::string TextData::GetNoticeTitleString() const { return notice(language_ % 4 + 4); }

kv::Size TextData::GetNoticeBoardSize() const {
  auto parse = [this](int id) {
    std::string text = notice(id);
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    bool number = !text.empty() && end && *end == '\0' && std::isfinite(value);
    return number ? value : 0.0f;
  };
  float width = parse(8), height = parse(9);
  if (width > 0.0f && height > 0.0f) return kv::Size(width, height);
  return kv::Size(664.0f, 513.0f);
}
