#pragma once
// Every player-visible text by id, from "data/text.bin", and the downloaded news notice.
// Texts are data: show them, never use them as a format string.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Base/Geometry.h"

class TextData {
 public:
  static TextData* GetInstance();

  // Loads "data/text.bin" (always language 0). A missing file or a marker other than 0 keeps the
  // previous table (false); a file damaged part-way replaces it with the complete records before
  // the damage (true, logged): texts are independent, and a few missing ones beat none.
  bool LoadData(int language);
  bool LoadFromBuffer(const std::vector<uint8_t>& file);

  // The text, or "" for an unknown id.
  static std::string GetString(int id);
  int GetCurLanguage() const { return m_language; }

  // Replaces the notice table only when the whole buffer parses and its records end exactly at
  // the buffer's end; ids outside 0-9 are dropped and each text is cut to kMaxNoticeTextBytes
  // (at a character boundary).
  // Sets the new-notice flag on success. A null or damaged buffer changes nothing.
  bool LoadNoticeData(const uint8_t* buffer, size_t size);
  static constexpr size_t kMaxNoticeTextBytes = 4096;
  bool IsNewNotice() const { return m_newNotice; }
  std::string GetNoticeString() const;       // id (language mod 4)
  std::string GetNoticeTitleString() const;  // id (language mod 4) + 4
  // (ids 8, 9) when both parse as numbers above 0, else 664 x 513.
  kv::Size GetNoticeBoardSize() const;

 private:
  std::string notice(int id) const;

  std::map<int, std::string> m_texts;
  std::map<int, std::string> m_notices;
  int m_language = 0;
  bool m_newNotice = false;
};
