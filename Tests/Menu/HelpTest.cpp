// Help pages: the three maps, the labels their "text" objects give, the picture's texture, and the
// touch that closes a page.

#include <gtest/gtest.h>

#include "Core/Director.h"
#include "Core/Layer.h"
#include "Core/Scene.h"
#include "Data/TextData.h"
#include "Input/TouchDispatcher.h"
#include "LogCapture.h"
#include "Menu/UIHelpLayer.h"
#include "MenuTestSupport.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXTiledMap.h"

namespace kv::test {
namespace {

// A help map of 900 × 520 pixels with these objects in its "text" group.
std::string helpMap(const std::string& objects) {
  // The map is a single tile of 900 × 520, so its height in points at scale 1 is 520, the number
  // from which tests turn y around. The objects are spliced in as raw XML between the two
  // literals.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="1" height="1" tilewidth="900" tileheight="520" infinite="0" nextlayerid="3" nextobjectid="9">
 <tileset firstgid="1" name="help" tilewidth="900" tileheight="520" tilecount="1" columns="1">
  <image source="help_armory.png" width="900" height="520"/>
 </tileset>
 <layer id="1" name="image" width="1" height="1">
  <data encoding="csv">
1
</data>
 </layer>
 <objectgroup id="2" name="text">
)" + objects +
         R"( </objectgroup>
</map>
)";
}

// Builds one object from its box, with y measured down from the map's top as Tiled writes it. Each
// one gets the id 1, which does no harm because labels are tied to the text_id property.
std::string object(int x, int y, int w, int h, const std::string& properties) {
  return "  <object id=\"1\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\">\n   <properties>\n" + properties + "   </properties>\n  </object>\n";
}

// The value is passed as a string and written unescaped, so it has to be free of XML special
// characters.
std::string property(const char* name, const std::string& value) {
  return std::string("    <property name=\"") + name + "\" type=\"int\" value=\"" + value +
         "\"/>\n";
}

// Opens help pages above a plain screen layer and inspects the map, labels and touches. A page
// looks up its map while it is being created, so replacement maps and the content scale have to be
// set before page() is called.
class HelpTest : public MenuTest {
 protected:
  void TearDown() override {
    // The scale belongs to the shared director, so it would carry over and shrink the positions in
    // later tests.
    director()->setContentScaleFactor(1);
    MenuTest::TearDown();
  }
  // A page of the kind entered on a screen of its own; the screen is m_screen.
  UIHelpLayer* page(int kind) {
    kv::Scene* scene = enter(kv::Scene::create());
    m_screen = kv::Layer::create();
    scene->addChild(m_screen);
    UIHelpLayer* help = UIHelpLayer::create(kind);
    help->SetPosition(kv::Vec2(640, 360));
    // Order 200 puts the page above m_screen, which touches can reach once the page is gone.
    scene->addChild(help, 200);
    step();
    // The scene owns the page. A test that closes it has to hold a reference of its own.
    return help;
  }
  // Owned by the scene of the latest page() call and replaced by the next one, so it is valid
  // while that scene runs.
  kv::Layer* m_screen = nullptr;
};

TEST_F(HelpTest, EachKindLoadsItsMapWithAPictureAndItsTexts) {
  // Indexed by kind, so the order of the names has to match the values of the three kinds.
  const char* files[] = {"map/help_armory.tmx", "map/help_shipyard.tmx", "map/help_roundmap.tmx"};
  for (int kind : {UIHelpLayer::kArmory, UIHelpLayer::kShipyard, UIHelpLayer::kRoundMap}) {
    SCOPED_TRACE(kind);
    EXPECT_STREQ(UIHelpLayer::MapFile(kind), files[kind]);
    UIHelpLayer* help = page(kind);
    ASSERT_NE(help->GetMap(), nullptr);
    EXPECT_NE(help->GetMap()->layerNamed("image"), nullptr);
    EXPECT_EQ(help->GetMap()->getPosition(), kv::Vec2(640, 360));
    // Anchor and position together put the picture's middle, not its corner, at (640, 360).
    EXPECT_EQ(help->GetMap()->getAnchorPoint(), kv::Vec2(0.5f, 0.5f));
    ASSERT_FALSE(help->GetLabels().empty());
    for (kv::LabelTTF* label : help->GetLabels()) EXPECT_FALSE(label->getString().empty());
  }
}

TEST_F(HelpTest,
       TextObjectsGiveCentredLabelsWithTheirSizeClampedAndThoseWithoutAnIdOrAUsableBoxAreSkipped) {
  // Five objects, three labels: the first has no font_size and gets 16, the second asks for 500
  // and is held to 128, the third asks for 2 and is raised to 8. The fourth has no text_id, and
  // the fifth's box is 100000 wide.
  addResource(
      "map/help_armory.tmx",
      helpMap(
          object(100, 40, 200, 60, property("text_id", "6001")) +
          object(400, 100, 300, 80, property("font_size", "500") + property("text_id", "6002")) +
          object(10, 300, 100, 40, property("font_size", "2") + property("text_id", "6003")) +
          object(600, 300, 100, 40, property("font_size", "20")) +
          object(0, 0, 100000, 40, property("text_id", "6004"))));
  LogCapture log;
  UIHelpLayer* help = page(UIHelpLayer::kArmory);
  const std::vector<kv::LabelTTF*>& labels = help->GetLabels();
  ASSERT_EQ(labels.size(), 3u) << "the objects without a text id or with a vast box are skipped";
  // The skipped box is reported with its text id, which helps to find the object in the map.
  EXPECT_TRUE(log.contains("6004"));
  struct Row {
    float size;
    kv::Vec2 centre;  // map points, y up from the map's bottom (520 high)
    kv::Size box;
    int text;
  };
  // A centre is the box's corner plus half its size, with y turned around: the first is x 100 +
  // 100 = 200 and y 520 - 40 - 30 = 450.
  const Row rows[] = {
      {16, {200, 520 - 40 - 30}, {200, 60}, 6001},
      {128, {550, 520 - 100 - 40}, {300, 80}, 6002},
      {8, {60, 520 - 300 - 20}, {100, 40}, 6003},
  };
  // Labels keep the order of their objects, so a row and a label share an index.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(labels[i]->getFontSize(), rows[i].size);
    EXPECT_EQ(labels[i]->getPosition(), rows[i].centre);
    EXPECT_EQ(labels[i]->getDimensions(), rows[i].box);
    EXPECT_EQ(labels[i]->getString(), TextData::GetString(rows[i].text));
    EXPECT_EQ(labels[i]->getHorizontalAlignment(), kv::TextHAlignment::CENTER);
    EXPECT_EQ(labels[i]->getVerticalAlignment(), kv::TextVAlignment::CENTER);
  }
}

TEST_F(HelpTest, AContentScaleAboveOneDividesPositionsAndSizes) {
  // Set before the page exists, because the labels are placed while it is built.
  director()->setContentScaleFactor(1.5f);
  addResource("map/help_armory.tmx",
              helpMap(object(150, 60, 300, 90, property("text_id", "6001"))));
  UIHelpLayer* help = page(UIHelpLayer::kArmory);
  ASSERT_EQ(help->GetLabels().size(), 1u);
  // The object's box from the bottom: x 150, y 520 − 60 − 90 = 370, 300 × 90, all ÷ 1.5.
  EXPECT_EQ(help->GetLabels()[0]->getDimensions(), kv::Size(200, 60));
  // The corner (100, 246.67) plus half of the 200 × 60 box gives the centre.
  EXPECT_EQ(help->GetLabels()[0]->getPosition(), kv::Vec2(100 + 100, 370 / 1.5f + 30));
}

TEST_F(HelpTest, ThePictureLeavesNoTextureInTheCache) {
  UIHelpLayer* help = page(UIHelpLayer::kShipyard);
  const kv::TmxTileset* tileset = help->GetMap()->layerNamed("image")->getTileSet();
  ASSERT_NE(tileset, nullptr);
  // An empty key would make the cache lookup below pass without proving anything about the
  // picture.
  ASSERT_FALSE(tileset->imageSource.empty());
  EXPECT_EQ(kv::TextureCache::getInstance()->textureForKey(tileset->imageSource), nullptr);
}

TEST_F(HelpTest, AMissingMapShowsTheDimmedScreenAlone) {
  // Broken XML under the map's name makes loading fail; the page opens all the same, without a map
  // or labels.
  addResource("map/help_roundmap.tmx", "<map");
  LogCapture log;
  UIHelpLayer* help = page(UIHelpLayer::kRoundMap);
  EXPECT_EQ(help->GetMap(), nullptr);
  EXPECT_TRUE(help->GetLabels().empty());
}

// Counts the touches that reach it, below the help page.
class TouchCounter : public kv::Layer {
 public:
  static TouchCounter* create() { return kv::createAutoreleased<TouchCounter>(); }
  // Returning true claims the touch, as a real control on the screen below would.
  bool onTouchBegan(kv::Touch*) override {
    ++began;
    return true;
  }
  int began = 0;
};

TEST_F(HelpTest, ATouchEndingAnywhereClosesThePageAndTheNextReachesTheScreenBelow) {
  UIHelpLayer* help = page(UIHelpLayer::kRoundMap);
  TouchCounter* below = TouchCounter::create();
  // Delivery one touch at a time is the mode in which the single-touch onTouchBegan above is
  // called.
  below->setTouchMode(kv::TouchMode::OneByOne);
  below->setTouchEnabled(true);
  m_screen->addChild(below);
  step();
  // Closing takes the page out of its parent, which may hold the last reference. This one keeps it
  // alive for getParent().
  kv::RefPtr<UIHelpLayer> held(help);
  // Far outside the picture, whose left edge is at 640 - 450 = 190, so the touch need not hit the
  // map to close the page.
  tapAt(kv::Vec2(5, 5));
  EXPECT_EQ(held->getParent(), nullptr) << "closed";
  EXPECT_EQ(below->began, 0) << "the page took that touch";
  tapAt(kv::Vec2(5, 5));
  // The same point again: with the page gone the touch now arrives below, and the count is exactly
  // one.
  EXPECT_EQ(below->began, 1);
}

}  // namespace
}  // namespace kv::test
