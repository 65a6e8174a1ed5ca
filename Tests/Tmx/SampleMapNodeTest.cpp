// The game's own battle maps as the map node builds them from the packaged tree: every tile layer
// becomes a child with its tileset picture found (no placeholder tiles), the battle's hidden
// layers can be taken out, and a frame draws without a log line.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Tmx/TMXTiledMap.h"
#include "TmxNodeTestSupport.h"

namespace kv::test {
namespace {

class SampleMapNodeTest : public TmxNodeTest {
 protected:
  void SetUp() override {
    TmxNodeTest::SetUp();
    if (!std::filesystem::is_directory(kPackaged / "map"))
      GTEST_SKIP() << "the content build has not run";
    // The maps with their tilesets, pictures and sea maps, as the game finds them.
    for (const char* folder : {"map", "sea"})
      std::filesystem::copy(kPackaged / folder, std::filesystem::path(m_resources) / folder,
                            std::filesystem::copy_options::recursive);
  }
};

TEST_F(SampleMapNodeTest, EveryBattleMapBuildsItsLayersWithTheirPicturesAndDrawsWithoutALogLine) {
  const std::vector<std::string> maps = packagedBattleMaps();
  ASSERT_GE(maps.size(), 4u);
  kv::Scene* scene = runScene();
  for (const std::string& name : maps) {
    SCOPED_TRACE(name);
    LogCapture log;
    kv::RefPtr<kv::TMXTiledMap> map(kv::TMXTiledMap::create(name));
    ASSERT_NE(map.get(), nullptr);
    for (const char* layerName : {"island1", "island2", "island3", "layer1"}) {
      kv::TMXLayer* layer = map->layerNamed(layerName);
      ASSERT_NE(layer, nullptr) << layerName;
      EXPECT_NE(layer->getTexture(), nullptr) << layerName << " draws placeholder tiles";
    }
    // The battle hides the collision and route layers by taking them out.
    map->removeChild(map->layerNamed("layer1"), true);
    for (int n = 1; kv::TMXLayer* line = map->layerNamed("line" + std::to_string(n)); ++n)
      map->removeChild(line, true);
    EXPECT_EQ(map->layerNamed("layer1"), nullptr);
    EXPECT_EQ(map->layerNamed("line1"), nullptr);
    scene->addChild(map.get());
    step();
    scene->removeChild(map.get(), true);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
}

}  // namespace
}  // namespace kv::test
