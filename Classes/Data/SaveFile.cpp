/*
 * Converts the save file between its bytes and a SaveImage. Parsing works from the outside in:
 * size and trailer are checked first, then the integer body is read up to the identity fields,
 * which have a fixed place before the trailer. Writing emits the same fields in the same order and
 * appends the trailer last. Since the body has no field tags, a change to one direction needs the
 * same change in the other.
 */
#include "Data/SaveFile.h"

#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

namespace {

// 3 * 64 = 192 bytes, which must match the length of SaveImage::identity.
constexpr size_t kIdentityBytes = 3 * kIdentityFieldWidth;

void readStages(FileDataReader& r, std::vector<StageSaveData>& stages) {
  // 16 is the size of one record, four 4-byte ints.
  int count = r.readCount(16);
  stages.resize(static_cast<size_t>(count));
  for (auto& s : stages) {
    s.stageId = r.readInt();
    s.state = r.readInt();
    s.stars = r.readInt();
    s.hardLevel = r.readInt();
  }
}

void writeStages(FileDataWriter& w, const std::vector<StageSaveData>& stages) {
  w.writeInt(static_cast<int32_t>(stages.size()));
  for (const auto& s : stages)
    for (int v : {s.stageId, s.state, s.stars, s.hardLevel}) w.writeInt(v);
}

}  // namespace

bool parseSaveFile(const std::vector<uint8_t>& file, SaveImage& image, std::string& error) {
  if (file.size() < kMinSaveFileSize) {
    error = "shorter than " + std::to_string(kMinSaveFileSize) + " bytes";
    return false;
  }
  if (!verifyTrailer(file, DigestKind::Scrambled, &error)) return false;
  // The body length is found by counting back from the end, so this unsigned subtraction relies on
  // the size check above.
  const size_t bodyEnd = file.size() - kTrailerSize - kIdentityBytes;
  FileDataReader r(file.data(), bodyEnd);
  // Filled separately and moved out at the end, so a failure at any step leaves the caller's image
  // as it was.
  SaveImage parsed;
  parsed.version = r.readInt();
  if (parsed.version != kSaveVersion) {
    error = "format version " + std::to_string(parsed.version) + ", expected " + std::to_string(kSaveVersion);
    return false;
  }
  parsed.subVersion = r.readInt();
  int kills = r.readCount(8);
  for (int i = 0; i < kills; ++i) {
    int type = r.readInt();
    // A type that occurs twice keeps its later count.
    parsed.kills[type] = r.readInt();
  }
  parsed.victories = r.readInt();
  parsed.defeats = r.readInt();
  parsed.totalExpGained = r.readInt();
  parsed.exp = r.readInt();
  parsed.reservedCounter = r.readInt();
  parsed.shipSlots = r.readInt();
  parsed.curChapterId = r.readInt();
  parsed.curRoundId = r.readInt();
  parsed.reservedId = r.readInt();
  parsed.zhoumu = r.readInt();
  parsed.passedChapters = r.readIntList();
  parsed.selectedShips = r.readIntList();
  parsed.unlockedShips = r.readIntList();
  parsed.boughtWeapons = r.readIntList();
  readStages(r, parsed.freeModeStages);
  readStages(r, parsed.stages);
  // The smallest unit is eight 4-byte ints, 32 bytes: ship id, two empty list counts and five
  // levels.
  int units = r.readCount(32);
  parsed.units.resize(static_cast<size_t>(units));
  for (auto& u : parsed.units) {
    u.shipId = r.readInt();
    u.weaponsA = r.readIntList();
    u.weaponsB = r.readIntList();
    u.hpLevel = r.readInt();
    u.freezeLevel = r.readInt();
    u.speedLevel = r.readInt();
    u.loadLevel = r.readInt();
    u.buildMoneyLevel = r.readInt();
  }
  // A sub-version 2 file ends its body here and leaves the list empty.
  if (parsed.subVersion > 2) parsed.reservedList = r.readIntList();
  if (r.failed()) {
    error = r.error();
    return false;
  }
  // The body must be used up exactly; leftover bytes would mean that the fields were read with the
  // wrong layout.
  if (r.remaining() != 0) {
    error = std::to_string(r.remaining()) + " unexpected bytes before the identity fields";
    return false;
  }
  FileDataReader ids(file.data() + bodyEnd, kIdentityBytes);
  for (auto& text : parsed.identity) text = ids.readStringEncode(kIdentityFieldWidth, kIdentityMask);
  image = std::move(parsed);
  return true;
}

bool writeSaveFile(const SaveImage& s, std::vector<uint8_t>& out) {
  out.clear();
  // Holding back the trailer's size keeps the finished file within 512 * 1024 = 524288 bytes.
  FileDataWriter w(out, kSaveBufferSize - kTrailerSize);
  // The image's own version fields are not used: an image read from a sub-version 2 file is
  // written as 3, with its empty reservedList.
  w.writeInt(kSaveVersion);
  w.writeInt(kSaveSubVersion);
  w.writeInt(static_cast<int32_t>(s.kills.size()));
  for (const auto& [type, count] : s.kills) {
    w.writeInt(type);
    w.writeInt(count);
  }
  for (int v : {s.victories, s.defeats, s.totalExpGained, s.exp, s.reservedCounter, s.shipSlots, s.curChapterId,
                s.curRoundId, s.reservedId, s.zhoumu})
    w.writeInt(v);
  for (const auto* list : {&s.passedChapters, &s.selectedShips, &s.unlockedShips, &s.boughtWeapons}) w.writeIntList(*list);
  writeStages(w, s.freeModeStages);
  writeStages(w, s.stages);
  w.writeInt(static_cast<int32_t>(s.units.size()));
  for (const auto& u : s.units) {
    w.writeInt(u.shipId);
    w.writeIntList(u.weaponsA);
    w.writeIntList(u.weaponsB);
    for (int v : {u.hpLevel, u.freezeLevel, u.speedLevel, u.loadLevel, u.buildMoneyLevel}) w.writeInt(v);
  }
  w.writeIntList(s.reservedList);
  for (const auto& text : s.identity) w.writeStringEncode(text, kIdentityFieldWidth, kIdentityMask);
  if (w.failed()) {
    out.clear();
    return false;
  }
  appendTrailer(out, DigestKind::Scrambled);
  return true;
}
