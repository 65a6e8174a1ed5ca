/*
 * Converts a list of named values to and from bytes: a count, then for each record the name's
 * width, the encoded name, a type and the value that type calls for. Parsing checks the trailer
 * first and collects into a local list, so records stays empty on failure.
 */
#include "Data/ConfigFile.h"

#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

bool parseConfigFile(const std::vector<uint8_t>& file, std::vector<ConfigRecord>& records, std::string& error) {
  records.clear();
  if (!verifyTrailer(file, DigestKind::Scrambled, &error)) return false;
  FileDataReader reader(file.data(), file.size() - kTrailerSize);
  // Smallest record: name length, an empty name, the type.
  int count = reader.readCount(8);
  std::vector<ConfigRecord> parsed;
  parsed.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count && !reader.failed(); ++i) {
    ConfigRecord record;
    int width = reader.readInt();
    record.first = reader.readStringEncode(width, kDigestMask);
    Config_Value& value = record.second;
    value.type = reader.readInt();
    // Another type has no value bytes, here and in writeConfigFile. A new type with a value must
    // be added to both, or the reader would take its bytes for the next record.
    if (value.type == 0) value.intValue = reader.readInt();
    else if (value.type == 1) value.floatValue = reader.readFloat();
    else if (value.type == 2) value.array = reader.readIntList();
    parsed.push_back(std::move(record));
  }
  if (reader.failed()) {
    error = reader.error();
    return false;
  }
  records = std::move(parsed);
  return true;
}

std::vector<uint8_t> writeConfigFile(const std::vector<ConfigRecord>& records) {
  std::vector<uint8_t> bytes;
  FileDataWriter writer(bytes, kMaxDataFileSize);
  writer.writeInt(static_cast<int32_t>(records.size()));
  for (const auto& [name, value] : records) {
    // One byte more than the name: "hp" gets width 3.
    int width = static_cast<int>(name.size()) + 1;
    writer.writeInt(width);
    writer.writeStringEncode(name, width, kDigestMask);
    writer.writeInt(value.type);
    if (value.type == 0) writer.writeInt(value.intValue);
    else if (value.type == 1) writer.writeFloat(value.floatValue);
    else if (value.type == 2) writer.writeIntList(value.array);
  }
  if (writer.failed()) return {};
  appendTrailer(bytes, DigestKind::Scrambled);
  return bytes;
}
