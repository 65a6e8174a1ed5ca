#pragma once
// The campaign: chapters, their rounds and the pots of each round map, from "data/story<n>.bin"
// (plain trailer), plus an index from stage id to the texts of the battle pot naming it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MapPotData {
  int spareValue = 0;
  int positionId = 0;
  int targetId = 0;  // stage id for battle pots, the shop id for shipyard and armory pots
  int nameTextId = 0;
  int descTextId = 0;
  int type = 0;  // 0, 1, 4, 5 battle; 2 shipyard; 3 armory; else a plain marker
  int gated = 0;
  std::vector<int> requiredStages;
  int extraValue = 0;
  std::string picture;  // "icon/" + picture + ".png" when not empty
  int pictureRotation = 0;
  float anchorX = 0.0f;
  float anchorY = 0.0f;

  bool IsBattle() const { return type == 0 || type == 1 || type == 4 || type == 5; }
};

struct RoundData {
  int id = 0;
  int openingScript = -1;
  std::vector<MapPotData> pots;
};

struct ChapterData {
  int id = 0;
  int positionId = 0;
  int openingScript = -1;
  int hintTextId = 0;
  int gated = 0;
  std::vector<int> requiredStages;
  std::string roundMap;
  std::vector<RoundData> rounds;
};

struct StagePotData {
  int descTextId = 0;
  int nameTextId = 0;
};

struct StoryFile {
  int version = 1;  // read and ignored by the game, kept for the tools
  int headerValue = 0;
  std::vector<ChapterData> chapters;
};

bool parseStoryFile(const std::vector<uint8_t>& file, StoryFile& story, std::string& error);
std::vector<uint8_t> writeStoryFile(const StoryFile& story);
// "data/story<n>.bin"
std::string storyFileName(int number);

class StoryData {
 public:
  static StoryData* GetInstance();

  // Replaces everything; false (tables empty) when the file is missing or damaged. A file name
  // that breaks the path rule damages nothing: it is kept and logged once (DataNames.h).
  bool LoadData(int number);
  bool LoadFromBuffer(int number, const std::vector<uint8_t>& file);

  int GetFileNumber() const { return m_fileNumber; }
  int GetHeaderValue() const { return m_story.headerValue; }
  const std::vector<ChapterData>& GetChapterVecData() const { return m_story.chapters; }
  const ChapterData* GetChapterData(int id) const;
  const RoundData* GetRoundData(int chapterId, int roundId) const;
  // True for the last chapter's id, and when there are no chapters.
  bool IsLastChapter(int id) const;
  const StagePotData* GetMapPotStageData(int stageId) const;

 private:
  int m_fileNumber = 0;
  StoryFile m_story;
  std::map<int, StagePotData> m_stagePots;
};
