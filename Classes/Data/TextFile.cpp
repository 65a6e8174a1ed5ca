/*
 * Reads and writes the text table layout, with both directions using the same field order.
 */
#include "Data/TextFile.h"

#include "Data/DataFile.h"
#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

bool parseTextFile(const uint8_t* data, size_t size, TextFile& file, std::string& error) {
  file = TextFile();
  FileDataReader r(data, size);
  file.marker = r.readInt();
  int count = r.readCount(8);
  file.end = r.position();
  for (int i = 0; i < count; ++i) {
    int id = r.readInt();
    int width = r.readInt();
    std::string text = r.readString(width);
    // Checked before storing, so a half-read record never enters texts and file.end stays just
    // after the last complete one.
    if (r.failed()) break;
    file.texts[id] = std::move(text);
    file.end = r.position();
  }
  if (r.failed()) {
    error = r.error();
    return false;
  }
  return true;
}

std::vector<uint8_t> writeTextFile(const TextFile& file) {
  std::vector<uint8_t> bytes;
  FileDataWriter w(bytes, kMaxDataFileSize);
  w.writeInt(file.marker);
  w.writeInt(static_cast<int32_t>(file.texts.size()));
  for (const auto& [id, text] : file.texts) {
    // The extra byte is the NUL, so "hi" gets width 3.
    int width = static_cast<int>(text.size()) + 1;
    w.writeInt(id);
    w.writeInt(width);
    w.writeString(text, width);
  }
  // A failed write returns no bytes at all, not a truncated table.
  if (w.failed()) return {};
  return bytes;
}
