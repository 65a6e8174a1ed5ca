// A packaged data file that is not there at all is reported as missing, by name: the person
// reading the log looks for the file, not for a damaged one.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Assets/FileUtils.h"
#include "Data/GameConfigData.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "LogCapture.h"
#include "TempDir.h"

namespace {

struct Loader {
  const char* missingLine;  // the error the load logs
  std::function<bool()> load;
};

TEST(MissingDataFile, IsReportedAsMissingNotAsDamaged) {
  kv::test::TempDir empty;
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const std::string root = files->getResourceRoot();
  const std::vector<std::string> paths = files->getSearchPaths();
  files->setResourceRoot(empty.path());
  files->setSearchPaths({"iphone"});

  const Loader loaders[] = {
      {"config: data/config.bin is missing",
       [] { return GameConfigData::GetInstance()->LoadData("data/config.bin"); }},
      {"catalogue: data/stage.bin is missing",
       [] { return StageData::GetInstance()->LoadData("data/stage.bin"); }},
      {"story 1: data/story1.bin is missing", [] { return StoryData::GetInstance()->LoadData(1); }},
  };
  for (const Loader& loader : loaders) {
    SCOPED_TRACE(loader.missingLine);
    kv::test::LogCapture log;
    EXPECT_FALSE(loader.load());
    EXPECT_TRUE(log.containsAt(kv::LogLevel::Error, loader.missingLine));
    EXPECT_FALSE(log.contains("digest"));
  }
  EXPECT_EQ(GameConfigData::GetInstance()->GetAceToExp(1), 0);
  EXPECT_TRUE(StageData::GetInstance()->GetCatalogue().ships.empty());
  EXPECT_TRUE(StoryData::GetInstance()->GetChapterVecData().empty());
  files->setResourceRoot(root);
  files->setSearchPaths(paths);
}

}  // namespace
