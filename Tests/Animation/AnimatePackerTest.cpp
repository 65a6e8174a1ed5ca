// Animation packs: reading the XML, registering animations from the frame cache, the actions
// handed out, and the sequence helper.

#include <gtest/gtest.h>

#include <string>

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/MoveActions.h"
#include "Animation/AnimatePacker.h"
#include "Assets/SAXParser.h"
#include "Sprites/Animate.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace {

// Feeds pack XML through the reader and the packer and checks what comes out. The first tests use
// read(), which runs a parser over a string and returns the filled AnimateSaxDelegator, so its
// plists and animates can be checked without sprite frames or a packer. The fixture tests load
// packs through the shared AnimatePacker, which looks frames up by name while loading; SetUp must
// therefore register the frames before a test calls loadAnimations. Because the packer is one
// shared object, it is cleared before and after every fixture test. The last test chains actions
// with the static createSequence and steps a scene to see where the node ends up.
AnimateSaxDelegator read(const std::string& xml, bool* ok = nullptr) {
  AnimateSaxDelegator reader;
  kv::SAXParser parser;
  parser.init("UTF-8");
  // The parser holds a pointer to this local, so all parsing has to finish before the reader is
  // returned.
  parser.setDelegator(&reader);
  bool parsed = parser.parse(xml.data(), xml.size());
  // A caller that leaves ok out gets whatever the reader had recorded, even if the parse failed
  // part way.
  if (ok) *ok = parsed;
  return reader;
}

// The second animation sits inside a <group> and holds an <other> element: depth does not matter,
// and unknown elements are passed over without disturbing their neighbours. The plists come out in
// document order although animations lie between them.
TEST(AnimateSaxDelegator, RecordsTakeTheirElements) {
  auto r = read(R"(<pack><plist>a.plist</plist>
      <animation><name>one</name><delay>0.5</delay><spriteFrame>f1</spriteFrame><spriteFrame>f2</spriteFrame></animation>
      <group><animation><name> two </name><other>ignored</other><spriteFrame>g</spriteFrame></animation></group>
      <plist>b.plist</plist></pack>)");
  EXPECT_EQ(r.plists, (std::vector<std::string>{"a.plist", "b.plist"}));
  ASSERT_EQ(r.animates.size(), 2u);
  EXPECT_EQ(r.animates[0].name, "one");
  EXPECT_FLOAT_EQ(r.animates[0].delay, 0.5f);
  EXPECT_EQ(r.animates[0].spriteFrames, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_FALSE(r.animates[0].flipX);
  EXPECT_EQ(r.animates[1].name, " two ");  // text is used as written
  // The second record has no <delay>, and nothing carries over from the 0.5 of the first.
  EXPECT_FLOAT_EQ(r.animates[1].delay, 0.0f);
  EXPECT_EQ(r.animates[1].spriteFrames, (std::vector<std::string>{"g"}));
}

// The comparison is case-sensitive and does not trim, so " true" counts as false. Delays differ
// here: they accept white space around the number.
TEST(AnimateSaxDelegator, FlipsAreTrueOnlyForExactlyTrue) {
  struct Case {
    const char* text;
    bool flipped;
  } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false},
               {" true", false}, {"true ", false}, {"yes", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same text goes into both elements, so each case checks flipX and flipY together.
    auto r = read(std::string("<a><animation><flipX>") + c.text + "</flipX><flipY>" + c.text +
                  "</flipY></animation></a>");
    ASSERT_EQ(r.animates.size(), 1u);
    EXPECT_EQ(r.animates[0].flipX, c.flipped);
    EXPECT_EQ(r.animates[0].flipY, c.flipped);
  }
}

// The whole text has to be one number, apart from white space around it: " 0.1\n" gives 0.1, while
// "0.1s" gives 0. A value that is negative, not finite or too large, such as 1e400, also falls
// back to 0.
TEST(AnimateSaxDelegator, DelaysMustBeFiniteAndNotNegative) {
  struct Case {
    const char* text;
    float delay;
  } cases[] = {{"0.25", 0.25f}, {" 0.1\n", 0.1f}, {"2", 2.0f},    {"0", 0.0f},
               {"1e-2", 0.01f}, {"-0.1", 0.0f},   {"nan", 0.0f},  {"inf", 0.0f},
               {"1e400", 0.0f}, {"0.1s", 0.0f},   {"fast", 0.0f}, {"", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case keeps the warning of one text from satisfying the check of the
    // next.
    kv::test::LogCapture logs;
    auto r = read(std::string("<a><animation><delay>") + c.text + "</delay></animation></a>");
    ASSERT_EQ(r.animates.size(), 1u);
    EXPECT_FLOAT_EQ(r.animates[0].delay, c.delay);
    // A result of 0 is ambiguous, so the texts that give it quietly are singled out: "0" is a
    // valid delay and an empty element just leaves the default. For "-0.1" this is true and a
    // warning is expected; for "0.25" it is false because the delay is not 0.
    const bool refused = c.delay == 0.0f && std::string(c.text) != "0" && *c.text != '\0';
    EXPECT_EQ(logs.containsAt(kv::LogLevel::Warning, "is not a number"), refused);
  }
}

// Text arriving in several runs (around a comment, or CDATA beside plain text) is one value.
TEST(AnimateSaxDelegator, SplitTextIsAppliedOnce) {
  auto r = read("<a><animation><name>bo<!-- x -->om</name>"
                "<spriteFrame>boom_<![CDATA[1]]>.png</spriteFrame><spriteFrame/>"
                "<flipX>tr<!-- -->ue</flipX></animation></a>");
  ASSERT_EQ(r.animates.size(), 1u);
  EXPECT_EQ(r.animates[0].name, "boom");
  // The empty <spriteFrame/> adds no entry, so one name is left, joined from "boom_", the CDATA
  // "1" and ".png".
  EXPECT_EQ(r.animates[0].spriteFrames, (std::vector<std::string>{"boom_1.png"}));
  EXPECT_TRUE(r.animates[0].flipX);
}

TEST(AnimateSaxDelegator, FieldsBeforeAnyAnimationAreIgnored) {
  kv::test::LogCapture logs;
  auto r = read("<a><name>early</name><delay>1</delay><spriteFrame>x</spriteFrame><flipX>true</flipX>"
                "<animation><spriteFrame>y</spriteFrame></animation><name>late</name></a>");
  // The four fields ahead of the first <animation> give one warning each. The <name> after the
  // closing tag gives none, because a record exists by then.
  EXPECT_EQ(logs.count("outside any <animation> ignored"), 4u);
  ASSERT_EQ(r.animates.size(), 1u);
  // After the first animation, fields still go to the most recent one.
  EXPECT_EQ(r.animates[0].name, "late");
  // Ignored fields are dropped and not saved up: the early delay of 1 and the early flipX do not
  // reach the animation that follows.
  EXPECT_FLOAT_EQ(r.animates[0].delay, 0.0f);
  EXPECT_FALSE(r.animates[0].flipX);
  EXPECT_EQ(r.animates[0].spriteFrames, (std::vector<std::string>{"y"}));
}

// Gives each test a cleared packer and five named frames cut from one sheet. The frames have to be
// in the cache before a pack is loaded, since names without a frame are left out of the
// animations.
class AnimatePackerTest : public kv::test::SpritesTest {
 protected:
  void SetUp() override {
    SpritesTest::SetUp();
    AnimatePacker::getInstance()->clear();
    writeSolidPng("sheet.png", 64, 8, {255, 255, 255, 255});
    kv::Texture2D* sheet = kv::TextureCache::getInstance()->addImage("sheet.png");
    // A fatal failure in SetUp skips the test body, so no test runs with frames cut from a null
    // texture.
    ASSERT_NE(sheet, nullptr);
    const char* names[] = {"boom_1.png", "boom_2.png", "boom_3.png", "wake_1.png", "wake_2.png"};
    // Frame i starts at x = 8 * i, so the last one, wake_2.png, covers x 32 to 40 of the 64
    // pixels.
    for (int i = 0; i < 5; ++i)
      kv::SpriteFrameCache::getInstance()->addSpriteFrame(
          kv::SpriteFrame::createWithTexture(sheet, kv::Rect(static_cast<float>(8 * i), 0, 8, 8)), names[i]);
    // This pack is read from the fixture directory by its path; the small packs inside the tests
    // are written with writeResource and loaded by plain name.
    m_pack = std::string(KV_FIXTURE_DIR) + "/fixtures/test_pack.xml";
  }
  void TearDown() override {
    // The packer is emptied before the base class tears down, the reverse of the order in SetUp.
    AnimatePacker::getInstance()->clear();
    SpritesTest::TearDown();
  }
  // Tests compare the returned pointer, which proves that an animation holds the cached frame
  // itself and not an equal one.
  static kv::SpriteFrame* frame(const char* name) { return kv::SpriteFrameCache::getInstance()->spriteFrameByName(name); }

  std::string m_pack;
};

TEST_F(AnimatePackerTest, LoadsThePack) {
  AnimatePacker* packer = AnimatePacker::getInstance();
  // The capture has to exist before the load, because the message about the missing frame is
  // logged while loading.
  kv::test::LogCapture logs;
  ASSERT_TRUE(packer->loadAnimations(m_pack));

  kv::Animation* boom = packer->getAnimation("boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom, kv::AnimationCache::getInstance()->animationByName("boom"));
  ASSERT_EQ(boom->getFrames().size(), 3u);
  EXPECT_EQ(boom->getFrames()[2].frame, frame("boom_3.png"));
  EXPECT_FLOAT_EQ(boom->getDelayPerUnit(), 0.1f);

  // The later "wake" replaced the earlier, in the engine cache and in the records.
  kv::Animation* wake = packer->getAnimation("wake");
  ASSERT_NE(wake, nullptr);
  EXPECT_EQ(wake->getFrames().size(), 1u);
  EXPECT_FLOAT_EQ(wake->getDelayPerUnit(), 0.25f);
  EXPECT_FALSE(packer->getRecord("wake")->flipX);
  EXPECT_TRUE(packer->getRecord("wake")->flipY);

  // Missing frames are left out, never kept as null frames; with none left nothing is registered.
  kv::Animation* flash = packer->getAnimation("flash");
  ASSERT_NE(flash, nullptr);
  ASSERT_EQ(flash->getFrames().size(), 1u);
  EXPECT_EQ(flash->getFrames()[0].frame, frame("boom_1.png"));
  EXPECT_EQ(packer->getAnimation("ghost"), nullptr);
  EXPECT_EQ(packer->getAnimate("ghost"), nullptr);
  EXPECT_EQ(packer->getSequence("ghost"), nullptr);
  EXPECT_EQ(kv::AnimationCache::getInstance()->animationByName("ghost"), nullptr);
  EXPECT_TRUE(logs.contains("not_in_any_sheet.png"));

  // Plists and frame names are kept per pack, under the path given to loadAnimations. The result
  // is a pointer that is null for a pack that did not load, as BadPacksChangeNothing shows.
  EXPECT_EQ(*packer->getPlists(m_pack), (std::vector<std::string>{"effects.plist", "ships.plist"}));
  const std::set<std::string>& used = *packer->getFrameNames(m_pack);
  // The set holds every name the pack asks for, whether a frame was found or not, so missing_1.png
  // is counted. A name used by several animations counts once.
  EXPECT_EQ(used.size(), 7u);
  EXPECT_TRUE(used.count("missing_1.png"));
  EXPECT_EQ(packer->getAnimation("nothing"), nullptr);
}

// A later pack whose record of a known name has no frames takes that name away.
TEST_F(AnimatePackerTest, ALaterEmptyRecordRemovesTheName) {
  AnimatePacker* packer = AnimatePacker::getInstance();
  ASSERT_TRUE(packer->loadAnimations(m_pack));
  // No frame named gone.png is registered, so the new "boom" ends up with no frames at all.
  writeResource("second.xml", "<a><animation><name>boom</name><spriteFrame>gone.png</spriteFrame></animation></a>");
  {
    kv::test::LogCapture logs;
    // A missing frame is only worth a warning; the load still succeeds.
    ASSERT_TRUE(packer->loadAnimations("second.xml"));
    EXPECT_TRUE(logs.containsAt(kv::LogLevel::Warning, "has no frame \"gone.png\""));
  }
  EXPECT_EQ(packer->getAnimation("boom"), nullptr);
  EXPECT_EQ(packer->getRecord("boom"), nullptr);
  EXPECT_NE(packer->getAnimation("flash"), nullptr);
}

TEST_F(AnimatePackerTest, BadPacksChangeNothing) {
  AnimatePacker* packer = AnimatePacker::getInstance();
  ASSERT_TRUE(packer->loadAnimations(m_pack));
  // The text breaks off before the closing tags, yet its "boom" record already has a name and one
  // valid frame. Registering records during the parse would replace the good animation.
  writeResource("broken.xml", "<a><animation><name>boom</name><spriteFrame>boom_1.png</spriteFrame>");
  kv::test::LogCapture logs;
  EXPECT_FALSE(packer->loadAnimations("broken.xml"));
  EXPECT_FALSE(packer->loadAnimations("no_such_pack.xml"));
  EXPECT_TRUE(logs.contains("no_such_pack.xml"));
  // Still the three frames of the first pack, not the single frame of the broken one.
  EXPECT_EQ(packer->getAnimation("boom")->getFrames().size(), 3u);
  EXPECT_EQ(packer->getPlists("broken.xml"), nullptr);
}

TEST_F(AnimatePackerTest, ActionsPlayOnASprite) {
  AnimatePacker* packer = AnimatePacker::getInstance();
  ASSERT_TRUE(packer->loadAnimations(m_pack));
  kv::Animate* animate = packer->getAnimate("boom");
  ASSERT_NE(animate, nullptr);
  // Three frames of 0.1 seconds each.
  EXPECT_NEAR(animate->getDuration(), 0.3f, 1e-6);
  EXPECT_EQ(animate->getAnimation(), packer->getAnimation("boom"));

  kv::Scene* scene = runScene();
  // The sprite starts on a frame that "wake" does not use, so seeing wake_2.png later proves that
  // the animation ran.
  kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName("boom_1.png");
  scene->addChild(sprite);
  kv::Sequence* sequence = packer->getSequence("wake");
  ASSERT_NE(sequence, nullptr);
  sprite->runAction(sequence);
  // A few steps are enough: the sequence sets the flips from the record, and the later "wake" has
  // a single frame, which stays on show.
  step(3);
  EXPECT_FALSE(sprite->isFlipX());
  EXPECT_TRUE(sprite->isFlipY());
  EXPECT_TRUE(sprite->isFrameDisplayed(frame("wake_2.png")));
  EXPECT_EQ(packer->getAnimate("nothing"), nullptr);
  EXPECT_EQ(packer->getSequence("nothing"), nullptr);
}

TEST_F(AnimatePackerTest, CreateSequenceChainsAtLeastTwo) {
  kv::test::LogCapture logs;
  // The vector type is spelled out because a bare {} could also initialise a pointer argument.
  EXPECT_EQ(AnimatePacker::createSequence(std::vector<kv::FiniteTimeAction*>{}), nullptr);
  EXPECT_EQ(AnimatePacker::createSequence({kv::DelayTime::create(1)}), nullptr);
  // The nullptr ends the argument list, which leaves one action and nothing to chain.
  EXPECT_EQ(AnimatePacker::createSequence(kv::DelayTime::create(1), nullptr), nullptr);
  // A null inside the vector gives no sequence, even with a usable action on either side.
  EXPECT_EQ(AnimatePacker::createSequence({kv::DelayTime::create(1), nullptr, kv::DelayTime::create(1)}), nullptr);
  EXPECT_EQ(logs.count("createSequence"), 4u);

  kv::Scene* scene = runScene();
  kv::Node* node = kv::Node::create();
  scene->addChild(node);
  // The actions before the nullptr last 0.5 + 0.25 + 0.25 = 1 second. Had the move to (99, 99)
  // been taken in, the duration would be 2.
  kv::Sequence* s = AnimatePacker::createSequence(kv::MoveTo::create(0.5f, {10, 0}), kv::DelayTime::create(0.25f),
                                                  kv::MoveTo::create(0.25f, {10, 20}), nullptr,
                                                  kv::MoveTo::create(1, {99, 99}));
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->getDuration(), 1.0f);  // the list ends at the first nullptr
  node->runAction(s);
  // At 60 steps per second, 31 steps are about 0.52 seconds: the first move is done and the delay
  // is running, so y is still 0.
  step(31);
  EXPECT_NEAR(node->getPosition().x, 10, 1e-3);
  EXPECT_NEAR(node->getPosition().y, 0, 1e-3);
  // 91 steps in all, about 1.5 seconds, run past the end; the finished sequence is then no longer
  // among the node's running actions.
  step(60);
  EXPECT_NEAR(node->getPosition().y, 20, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
