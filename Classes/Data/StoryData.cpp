/*
 * Reads and writes campaign files and keeps one loaded campaign for lookups. LoadData fetches the
 * bytes and LoadFromBuffer has them parsed into m_story, then builds m_stagePots from the battle
 * pots found there. The parser and the writer walk the same nesting of chapters, rounds and pots,
 * so a field added, removed or moved in one must change in the other too. Pointers from the
 * getters lead into the loaded data and end with the next load.
 */
#include "Data/StoryData.h"

#include <cmath>

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/DataNames.h"
#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

namespace {

// Smallest records: chapter 5 ints + list + text + round count; round 2 ints + pot count;
// pot 7 ints + list + int + text + 3 fields.
constexpr size_t kMinChapter = 4 * 5 + 4 + 32 + 4, kMinRound = 12, kMinPot = 4 * 7 + 4 + 4 + 32 + 12;

// The order of the reads is the file format and must match writePot.
void readPot(FileDataReader& r, MapPotData& p) {
  p.spareValue = r.readInt();
  p.positionId = r.readInt();
  p.targetId = r.readInt();
  p.nameTextId = r.readInt();
  p.descTextId = r.readInt();
  p.type = r.readInt();
  p.gated = r.readInt();
  p.requiredStages = r.readIntList();
  p.extraValue = r.readInt();
  p.picture = r.readString(kTextFieldWidth);
  p.pictureRotation = r.readInt();
  p.anchorX = r.readFloat();
  p.anchorY = r.readFloat();
  // A NaN or infinite anchor fails the whole file, not just this pot.
  if (!std::isfinite(p.anchorX) || !std::isfinite(p.anchorY)) r.fail("pot anchor is not a finite number");
}

void writePot(FileDataWriter& w, const MapPotData& p) {
  for (int v : {p.spareValue, p.positionId, p.targetId, p.nameTextId, p.descTextId, p.type, p.gated}) w.writeInt(v);
  w.writeIntList(p.requiredStages);
  w.writeInt(p.extraValue);
  w.writeString(p.picture, kTextFieldWidth);
  w.writeInt(p.pictureRotation);
  w.writeFloat(p.anchorX);
  w.writeFloat(p.anchorY);
}

}  // namespace

std::string storyFileName(int number) { return "data/story" + std::to_string(number) + ".bin"; }

bool parseStoryFile(const std::vector<uint8_t>& file, StoryFile& story, std::string& error) {
  // Emptied first and filled only by the move at the end, so a failed parse leaves the caller an
  // empty story and never half of one.
  story = StoryFile();
  if (!verifyTrailer(file, DigestKind::Plain, &error)) return false;
  // The trailer is kept out of the reader's range. Its check has to come first, because this
  // unsigned subtraction would wrap for a file shorter than a trailer.
  FileDataReader r(file.data(), file.size() - kTrailerSize);
  StoryFile parsed;
  parsed.version = r.readInt();
  parsed.headerValue = r.readInt();
  // The smallest chapter takes 20 + 4 + 32 + 4 = 60 bytes.
  int chapters = r.readCount(kMinChapter);
  // Testing failed() ends the loop at the first bad chapter instead of appending blank ones up to
  // the count.
  for (int i = 0; i < chapters && !r.failed(); ++i) {
    ChapterData& c = parsed.chapters.emplace_back();
    c.id = r.readInt();
    c.positionId = r.readInt();
    c.openingScript = r.readInt();
    c.hintTextId = r.readInt();
    c.gated = r.readInt();
    c.requiredStages = r.readIntList();
    c.roundMap = r.readString(kTextFieldWidth);
    int rounds = r.readCount(kMinRound);
    for (int j = 0; j < rounds && !r.failed(); ++j) {
      RoundData& round = c.rounds.emplace_back();
      round.id = r.readInt();
      round.openingScript = r.readInt();
      int pots = r.readCount(kMinPot);
      round.pots.resize(static_cast<size_t>(pots));
      // This loop does not stop on a failure; whatever it fills in after one is discarded by the
      // check below.
      for (auto& pot : round.pots) readPot(r, pot);
    }
  }
  if (r.failed()) {
    error = r.error();
    return false;
  }
  story = std::move(parsed);
  return true;
}

std::vector<uint8_t> writeStoryFile(const StoryFile& story) {
  std::vector<uint8_t> bytes;
  FileDataWriter w(bytes, kMaxDataFileSize);
  w.writeInt(story.version);
  w.writeInt(story.headerValue);
  w.writeInt(static_cast<int32_t>(story.chapters.size()));
  for (const auto& c : story.chapters) {
    for (int v : {c.id, c.positionId, c.openingScript, c.hintTextId, c.gated}) w.writeInt(v);
    w.writeIntList(c.requiredStages);
    w.writeString(c.roundMap, kTextFieldWidth);
    w.writeInt(static_cast<int32_t>(c.rounds.size()));
    for (const auto& round : c.rounds) {
      w.writeInt(round.id);
      w.writeInt(round.openingScript);
      w.writeInt(static_cast<int32_t>(round.pots.size()));
      for (const auto& pot : round.pots) writePot(w, pot);
    }
  }
  // An empty result means the story could not be written. The trailer goes on last, after the
  // complete contents.
  if (w.failed()) return {};
  appendTrailer(bytes, DigestKind::Plain);
  return bytes;
}

StoryData* StoryData::GetInstance() { return kv::Singleton<StoryData>::getInstance(); }

bool StoryData::LoadData(int number) {
  std::string absent;
  const std::vector<uint8_t> file = readDataFile(storyFileName(number), &absent);
  if (absent.empty()) return LoadFromBuffer(number, file);
  // The requested number is recorded even though nothing was loaded: after LoadData(7) without a
  // file, GetFileNumber() gives 7 and there are no chapters.
  m_fileNumber = number;
  m_story = StoryFile();
  m_stagePots.clear();
  kv::logError("story %d: %s", number, absent.c_str());
  return false;
}

bool StoryData::LoadFromBuffer(int number, const std::vector<uint8_t>& file) {
  m_fileNumber = number;
  // Cleared before parsing, so that a damaged file cannot leave the index answering for the
  // previous story.
  m_stagePots.clear();
  std::string error;
  if (!parseStoryFile(file, m_story, error)) {
    kv::logError("story %d: %s", number, error.c_str());
    return false;
  }
  logRefusedNames(("story " + std::to_string(number)).c_str(), refusedNames(m_story));
  // Only battle pots are indexed, because the targetId of a shipyard or armory pot is a shop id
  // and could be mistaken for a stage. When two battle pots name one stage, the later one wins.
  // The braces follow the member order of StagePotData, description first; a swap would still
  // compile.
  for (const auto& chapter : m_story.chapters)
    for (const auto& round : chapter.rounds)
      for (const auto& pot : round.pots)
        if (pot.IsBattle())
          m_stagePots[pot.targetId] = StagePotData{pot.descTextId, pot.nameTextId};
  return true;
}

const ChapterData* StoryData::GetChapterData(int id) const {
  for (const auto& chapter : m_story.chapters)
    if (chapter.id == id) return &chapter;
  return nullptr;
}

// Round ids are searched within one chapter only, so two chapters may use the same round id.
const RoundData* StoryData::GetRoundData(int chapterId, int roundId) const {
  const ChapterData* chapter = GetChapterData(chapterId);
  if (!chapter) return nullptr;
  for (const auto& round : chapter->rounds)
    if (round.id == roundId) return &round;
  return nullptr;
}

bool StoryData::IsLastChapter(int id) const {
  // Last means last in file order, not the highest id: with chapters 1, 3, 2 it is 2.
  return m_story.chapters.empty() || m_story.chapters.back().id == id;
}

const StagePotData* StoryData::GetMapPotStageData(int stageId) const {
  auto it = m_stagePots.find(stageId);
  return it == m_stagePots.end() ? nullptr : &it->second;
}
