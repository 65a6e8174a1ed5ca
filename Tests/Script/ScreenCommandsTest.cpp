// The script commands on the screen and sound, played from the text form on the sample stage −1
// (the tutorial map) at the phone's 1280 × 720.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimatePacker.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/LayerColor.h"
#include "Data/GameData.h"
#include "Input/TouchDispatcher.h"
#include "Script/CTextBox.h"
#include "Script/ScriptCmd_Screen.h"
#include "Script/ScriptCmd_Sound.h"
#include "Script/ScriptCmd_Tutorial.h"
#include "Script/ScriptLabel.h"
#include "Script/ScriptManager.h"
#include "Script/TutorialTextBox.h"
#include "Script/UIAssistantBox.h"
#include "ScriptEngineTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"

namespace {

// Runs short scripts through play(), which returns the map layer they run on, then checks what the
// commands left among the layer's children, in its script manager and in the recorded audio calls.
// The coin count is the usual progress mark: a set_money record placed after a command shows
// whether the script got past it or is still waiting. Time moves through step(), so delays and
// fades are checked by counting frames from the moment play() returns. Where a node's state is
// read after the script has removed it, the test holds a RefPtr to keep it alive.
class ScreenCommandsTest : public kv::test::ScriptTest {
 protected:
  static int coins() { return GameData::GetInstance()->GetCoin(); }
  // Looks at direct children only and keeps their order. The dynamic_cast also matches subclasses,
  // so callers that want one exact kind filter the result again.
  template <class T>
  static std::vector<T*> childrenOf(kv::Node* parent) {
    std::vector<T*> found;
    for (kv::Node* child : parent->getChildren())
      if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
    return found;
  }
  static bool cached(const std::string& file) {
    return kv::TextureCache::getInstance()->textureForKey(file) != nullptr;
  }
};

TEST_F(ScreenCommandsTest, AJumpToANegativeScriptNumberLetsTheScriptGoOn) {
  // The coins reach 77 before any step() by the test, so the jump neither ends the script nor
  // leaves it waiting.
  MapLayerHelper* layer = play("jump_to_script script=-1\nset_money coins=77\n");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(coins(), 77);
  EXPECT_EQ(layer->GetScriptManager()->GetQueueSize(), 0u);
}

TEST_F(ScreenCommandsTest, TheScreenColourIsOneLayerThatFadesOutAndGoes) {
  // The second fade-in must reuse or replace the first one's layer, not stack another on it. The
  // delay holds the result on screen so that it can be checked before the fade out begins.
  MapLayerHelper* layer = play(
      "screen_fade_in frames=0 red=0 green=0 blue=0 alpha=128\n"
      "screen_fade_in frames=0 red=255 green=0 blue=0 alpha=128\n"
      "delay frames=10\n"
      "screen_fade_out frames=30\n");
  ASSERT_NE(layer, nullptr);
  int tagged = 0;
  // Each comparison adds 0 or 1, so this counts the layers. getChildByTag alone would not reveal a
  // second one.
  for (kv::Node* child : layer->getChildren()) tagged += child->getTag() == kScreenFadeLayerTag;
  EXPECT_EQ(tagged, 1);
  kv::Node* screen = layer->getChildByTag(kScreenFadeLayerTag);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getOpacity(), 128);
  EXPECT_EQ(screen->getZOrder(), kScreenFadeLayerZ);
  // The fade out ends by removing the layer from its parent, and its opacity is still read after
  // that.
  kv::RefPtr<kv::Node> keep(screen);
  step(10);  // the fade out starts on this frame
  // −1 means not seen yet. The loop runs at most 40 frames, ten more than the fade needs, so a
  // late removal shows up as a wrong number and a missing one as −1.
  int transparentAt = -1, goneAt = -1;
  for (int frame = 1; frame <= 40 && goneAt < 0; ++frame) {
    step();
    if (transparentAt < 0 && screen->getOpacity() == 0) transparentAt = frame;
    if (!layer->getChildByTag(kScreenFadeLayerTag)) goneAt = frame;
  }
  // Both happen on frame 30: the layer goes in the same frame in which it turns fully transparent,
  // not earlier and not a frame later.
  EXPECT_EQ(transparentAt, 30);
  EXPECT_EQ(goneAt, 30);
}

// Each record tries a different limit. Tag 1 asks for size 500 and a box of 100000 and gets 128
// and 2048; tag 2 asks for size 2 and gets 8; tag 4 asks for a box of −40 by −1 and gets 0 by 0. A
// font text that does not exist falls back to the default font.
TEST_F(ScreenCommandsTest, AScriptLabelTakesTheNamedFontAndClampsItsSizeAndBox) {
  // 5090 is "Default2", 5091 "Default3"; 9999 is no text at all.
  MapLayerHelper* layer = play(
      "label_fade_in x=0.5 y=0.5 tag=1 frames=0 text=5004 font_text=5090 font_size=500 "
      "width=100000 height=100000 red=255 green=0 blue=0\n"
      "label_fade_in x=0.25 y=0.75 tag=2 frames=30 text=5004 font_text=9999 font_size=2 "
      "width=0 height=0 red=0 green=255 blue=0\n"
      "label_fade_in x=0.5 y=0.2 tag=3 frames=0 text=5004 font_text=5091 font_size=24 "
      "width=300 height=0 red=0 green=0 blue=255\n"
      "label_fade_in x=0.5 y=0.1 tag=4 frames=0 text=5004 font_text=5090 font_size=24 "
      "width=-40 height=-1 red=0 green=0 blue=255\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  // Gives null both for a missing tag and for a node of another class, so the assertion below must
  // come before any label is used.
  auto label = [&](int tag) { return dynamic_cast<ScriptLabel*>(manager->getChildByTag(tag)); };
  ASSERT_TRUE(label(1) && label(2) && label(3) && label(4));
  EXPECT_EQ(label(1)->getFontName(), kFontTTFName2);
  EXPECT_EQ(label(1)->getFontSize(), 128);
  EXPECT_EQ(label(1)->getDimensions(), kv::Size(2048, 2048));
  // With frames=0 the label is opaque at once, while tag 2 with frames=30 starts at 0 and is
  // opaque after the 30 steps at the end.
  EXPECT_EQ(label(1)->getOpacity(), 255);
  EXPECT_EQ(label(2)->getFontName(), kFontTTFName);
  EXPECT_EQ(label(2)->getFontSize(), 8);
  EXPECT_EQ(label(2)->getOpacity(), 0);  // fading in
  EXPECT_EQ(label(3)->getFontName(), kFontTTFName3);
  EXPECT_EQ(label(4)->getDimensions(), kv::Size(0, 0));
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // Script coordinates are fractions of the visible size here: x=0.25 and y=0.75 on 1280 × 720
  // give (320, 540).
  EXPECT_EQ(label(2)->getPosition(), kv::Vec2(visible.width * 0.25f, visible.height * 0.75f));
  EXPECT_EQ(label(1)->getZOrder(), kScriptDialogueZ);
  // Boxes of (0, 0) and (300, 0) show the whole text: nothing of it is cut off.
  const std::string text = label(2)->getString();
  // Both labels show text 5004, so the string of label 2 serves as the expected text for label 3
  // too.
  for (int tag : {2, 3}) {
    SCOPED_TRACE(tag);
    std::string shown;
    for (const std::string& line : label(tag)->getLines()) shown += line;
    // Wrapping may drop the space at a line break, so both sides are compared without spaces. A
    // lost letter still fails the test.
    auto letters = [](std::string s) {
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      return s;
    };
    EXPECT_EQ(letters(shown), letters(text));
    EXPECT_EQ(label(tag)->getDimensions().height, 0);
  }
  // The width of 300 forces this text to wrap. Without a second line the check above would not
  // cover wrapped text.
  EXPECT_GT(label(3)->getLines().size(), 1u);
  step(30);
  EXPECT_EQ(label(2)->getOpacity(), 255);
}

TEST_F(ScreenCommandsTest, ALabelFadeOutFadesAndRemovesWhateverNodeCarriesTheTag) {
  // The picture is a plain sprite and no ScriptLabel, yet the label command must find it through
  // its tag.
  MapLayerHelper* layer = play(
      "image_create path=7 file=fire.png x=0.5 y=0.5 z=1 absolute=0\n"
      "label_fade_out tag=7 frames=30\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  kv::Node* picture = manager->getChildByTag(7);
  ASSERT_NE(dynamic_cast<kv::Sprite*>(picture), nullptr);
  kv::RefPtr<kv::Node> keep(picture);
  // Halfway through the 30-frame fade the opacity must lie strictly between its ends, which rules
  // out a sudden switch.
  step(15);
  EXPECT_GT(picture->getOpacity(), 0);
  EXPECT_LT(picture->getOpacity(), 255);
  // 15 + 16 = 31 frames, one more than the fade lasts, so the removal that follows it has happened
  // as well.
  step(16);
  EXPECT_EQ(manager->getChildByTag(7), nullptr);
}

TEST_F(ScreenCommandsTest, PicturesGoUnderTheirTagPathAndLeaveNoCachedTexture) {
  ASSERT_FALSE(cached("logo_cube.png"));
  // Path 5,7 means child 7 of child 5. No node 5 exists yet, so nothing may be created, neither a
  // node 5 nor a picture 7 directly under the manager.
  MapLayerHelper* layer = play(
      "image_create path=5,7 file=logo_cube.png x=10 y=20 z=1 absolute=1\n"
      "image_remove path=\n"
      "set_money coins=1\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  EXPECT_EQ(manager->getChildByTag(5), nullptr);
  EXPECT_EQ(manager->getChildByTag(7), nullptr);
  EXPECT_FALSE(cached("logo_cube.png"));
  EXPECT_NE(manager->getParent(), nullptr);  // an empty path removes nothing

  // Now the parent is made first, so the same path resolves. With absolute=0 the position is a
  // fraction of the visible size; with absolute=1 it is taken as points, so (10, 20) stays as
  // written.
  layer = play(
      "image_create path=5 file=logo_text.png x=0.5 y=0.5 z=1 absolute=0\n"
      "image_create path=5,7 file=logo_cube.png x=10 y=20 z=3 absolute=1\n");
  ASSERT_NE(layer, nullptr);
  manager = layer->GetScriptManager();
  kv::Node* parent = manager->getChildByTag(5);
  ASSERT_NE(parent, nullptr);
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  EXPECT_EQ(parent->getPosition(), kv::Vec2(visible.width * 0.5f, visible.height * 0.5f));
  kv::Node* picture = parent->getChildByTag(7);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPosition(), kv::Vec2(10, 20));
  EXPECT_EQ(picture->getZOrder(), 3);
  EXPECT_FALSE(cached("logo_cube.png"));
  EXPECT_FALSE(cached("logo_text.png"));

  // Removing path 5,8 finds no child 8 and must leave the rest alone. Removing 5,7 takes away the
  // last node of the path and keeps its parent 5.
  layer = play(
      "image_create path=5 file=logo_text.png x=0.5 y=0.5 z=1 absolute=0\n"
      "image_create path=5,7 file=logo_cube.png x=10 y=20 z=3 absolute=1\n"
      "image_remove path=5,8\n"
      "image_remove path=5,7\n");
  manager = layer->GetScriptManager();
  ASSERT_NE(manager->getChildByTag(5), nullptr);
  EXPECT_EQ(manager->getChildByTag(5)->getChildByTag(7), nullptr);
}

// The expected values follow from a half size of 512 × 384. The offset −400 lies 512 − 400 = 112
// from the left edge, and +400 lies 112 from the right, at 1280 − 112 = 1168. The offset 300
// upwards lies 384 − 300 = 84 below the top, at 720 − 84 = 636.
TEST_F(ScreenCommandsTest, AScreenOffsetKeepsItsDistanceFromTheNearerEdgeOfTheWindow) {
  struct Case {
    kv::Vec2 offset;
    kv::Vec2 expected;
  };
  // On the 1280 × 720 window.
  const std::vector<Case> onPhone = {
      {{-400, 300}, {112, 636}}, {{0, 0}, {512, 384}},  // 0 counts as the left and the lower half
      {{0, -300}, {512, 84}},    {{400, 0}, {1168, 384}}, {{300, 200}, {1068, 536}},
  };
  for (const Case& c : onPhone) {
    SCOPED_TRACE(c.offset.x);
    SCOPED_TRACE(c.offset.y);
    EXPECT_EQ(ScriptScreenPosition(c.offset), c.expected);
  }
  // A 1024 × 768 design on the same frame shows 1024 × 576 of it: the window size counts.
  kv::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
      1024, 768, kv::ResolutionPolicy::NoBorder);
  // The two sizes must differ here, or the checks below could not tell which of them the function
  // uses.
  ASSERT_NE(kv::Director::getInstance()->getVisibleSize(),
            kv::Director::getInstance()->getWinSize());
  // The top edge is now at 768, so y is 768 − 84 = 684. Measured from the visible height of 576 it
  // would be 492.
  EXPECT_EQ(ScriptScreenPosition({-400, 300}), kv::Vec2(112, 684));
  EXPECT_EQ(ScriptScreenPosition({0, 0}), kv::Vec2(512, 384));
}

TEST_F(ScreenCommandsTest, ThePointingHandStandsOnTheScreenOffsetOrOnTheTile) {
  MapLayerHelper* layer = play(
      "touch_hand tag=40 x=-400 y=300 screen=1\n"
      "touch_hand tag=41 x=10 y=12 screen=0\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  // FindInUIList finds both hands by tag although they have different parents: one hangs on the
  // layer, the other on the map node.
  kv::Node* onScreen = manager->FindInUIList(40);
  kv::Node* onMap = manager->FindInUIList(41);
  ASSERT_TRUE(onScreen && onMap);
  EXPECT_EQ(onScreen->getParent(), layer);
  EXPECT_EQ(onScreen->getZOrder(), kTouchHandScreenZ);
  // The same offset rule as for ScriptScreenPosition: −400 and 300 give (112, 636).
  EXPECT_EQ(onScreen->getPosition(), kv::Vec2(112, 636));
  EXPECT_EQ(onScreen->getOpacity(), 200);
  EXPECT_EQ(onScreen->numberOfRunningActions(), 1u);
  EXPECT_EQ(onMap->getParent(), layer->GetMapNode());
  EXPECT_EQ(onMap->getZOrder(), kHintMapZ);
  // On the map node the position is the tile's own, in the map's coordinates, and does not depend
  // on the window size.
  EXPECT_EQ(onMap->getPosition(), layer->TilePositionFromCood({10, 12}));
}

TEST_F(ScreenCommandsTest, AnArrowBoxPointsAtTheScreenOffsetOrTheTileAndGoesByItsTag) {
  // The delay leaves both boxes in place for the first checks. Afterwards tag 21 must go, while
  // the delete with tag −1 must not take the other box with it.
  MapLayerHelper* layer = play(
      "arrow_text tag=21 text=5017 x=-400 y=300 direction=90 screen=1\n"
      "arrow_text tag=23 text=5018 x=10 y=12 direction=0 screen=0\n"
      "delay frames=30\n"
      "delete_arrow_text tag=21\n"
      "delete_arrow_text tag=-1\n");
  ASSERT_NE(layer, nullptr);
  ScriptManager* manager = layer->GetScriptManager();
  auto* onScreen = dynamic_cast<TutorialTextBox*>(manager->FindInUIList(21));
  auto* onMap = dynamic_cast<TutorialTextBox*>(manager->FindInUIList(23));
  ASSERT_TRUE(onScreen && onMap);
  EXPECT_EQ(onScreen->getParent(), layer);
  EXPECT_EQ(onScreen->getZOrder(), kArrowTextScreenZ);
  EXPECT_EQ(onScreen->GetLabel()->getString(), "Tap here");
  // The tip is the middle of the bottom edge of the arrow picture. Converting it to world space
  // takes in the turn for direction=90 and the place of the box within the layer.
  EXPECT_EQ(onScreen->GetArrow()->convertToWorldSpace(
                kv::Vec2(onScreen->GetArrow()->getContentSize().width / 2, 0)),
            kv::Vec2(112, 636));
  EXPECT_EQ(onScreen->numberOfRunningActions(), 1u);  // breathing
  EXPECT_EQ(onMap->getParent(), layer->GetMapNode());
  EXPECT_EQ(onMap->getZOrder(), kHintMapZ);
  EXPECT_EQ(onMap->getPosition(), layer->TilePositionFromCood({10, 12}));
  kv::RefPtr<TutorialTextBox> keep(onScreen);
  step(30);
  EXPECT_EQ(onScreen->getParent(), nullptr);
  EXPECT_EQ(manager->FindInUIList(21), nullptr);
  EXPECT_EQ(onMap->getParent(), layer->GetMapNode());
}

TEST_F(ScreenCommandsTest, APlayerActionRequestCarriesItsTypeTargetAndTheScriptsCallback) {
  struct Case {
    std::string record;
    int type;
    int target;
    kv::Vec2 tile;
  };
  // The type number follows the kind of record. control_tile names no target and so expects −1;
  // the other kinds leave the tile at its default value.
  const std::vector<Case> cases = {
      {"control_buy target=102", 1, 102, {}},
      {"control_tile x=3.5 y=4", 2, -1, {3.5f, 4}},
      {"control_unit target=7", 3, 7, {}},
      {"control_command target=-1", 4, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Two amounts follow the request so that a script running on too early would leave 11 or 12.
    // After the callback both records have run, and the later one wins.
    MapLayerHelper* layer = play(c.record + "\nset_money coins=11\nset_money coins=12\n");
    ASSERT_NE(layer, nullptr);
    ScriptControlManager& control = layer->GetScriptManager()->GetControl();
    EXPECT_EQ(control.controlType, c.type);
    EXPECT_EQ(control.targetId, c.target);
    EXPECT_EQ(control.targetTile, c.tile);
    EXPECT_NE(coins(), 11);  // waiting
    EXPECT_NE(coins(), 12);
    control.ExcuteCallback();
    EXPECT_EQ(control.controlType, 0);
    EXPECT_EQ(coins(), 12);
    // Reset first, because a second run of the remaining records would otherwise end at 12 again
    // and go unnoticed.
    GameData::GetInstance()->SetCoin(0);
    control.ExcuteCallback();  // a second answer does nothing more
    EXPECT_EQ(coins(), 0);
  }
}

TEST_F(ScreenCommandsTest, EnablingTouchTurnsTheLayersTouchesOnAndForgetsFingersInProgress) {
  MapLayerHelper* layer =
      play("delay frames=2\nenable_touch enable=1\ndelay frames=2\nenable_touch enable=0\n");
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->isTouchEnabled());  // script mode starts without touches
  step(2);
  EXPECT_TRUE(layer->isTouchEnabled());
  // The event is only queued here; the next step() delivers it. That is the third frame, between
  // the enabling on the second and the disabling on the fourth.
  director()->getTouchDispatcher()->queueTouchEvent(kv::TouchPhase::Began, 1, {600, 400});
  step();
  EXPECT_EQ(layer->GetActiveTouchCount(), 1u);
  step();
  EXPECT_FALSE(layer->isTouchEnabled());
  // The finger was never lifted, so the count can drop to 0 only because touches were turned off.
  EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
}

TEST_F(ScreenCommandsTest, WithoutItsAnimationThePointingHandAddsNothingAndTheScriptGoesOn) {
  AnimatePacker::getInstance()->clear();  // the next test's set-up loads the packs again
  MapLayerHelper* layer = play("touch_hand tag=40 x=-400 y=300 screen=1\nset_money coins=3\n");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(coins(), 3);
  EXPECT_EQ(layer->GetScriptManager()->FindInUIList(40), nullptr);
  // A hand left on the layer without being listed would escape the tag lookup, so its z order is
  // searched for too.
  for (kv::Node* child : layer->getChildren()) EXPECT_NE(child->getZOrder(), kTouchHandScreenZ);
}

TEST_F(ScreenCommandsTest, ASecondAssistantReplacesTheFirstAndRemovingTheFirstByItsTagIsSafe) {
  // The second assistant has already displaced the first when tag 30 is deleted, so the delete
  // finds nothing and must leave box 31 alone.
  MapLayerHelper* layer = play(
      "assistant tag=30 text=5012 wait=0\n"
      "assistant tag=31 text=5013 wait=0\n"
      "delete_assistant tag=30\n"
      "set_money coins=5\n");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(coins(), 5);
  const std::vector<UIAssistantBox*> boxes = childrenOf<UIAssistantBox>(layer);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->getTag(), 31);
  EXPECT_EQ(boxes[0]->GetTextId(), 5013);
  step(600);
  EXPECT_EQ(childrenOf<UIAssistantBox>(layer).size(), 1u);  // a script's box stays
}

TEST_F(ScreenCommandsTest, AWaitingAssistantResumesWhenItsTextIsTypedAndStaysUntilDeleted) {
  // Setting the coins to 0 first makes sure that 321 can only come from the record after the
  // assistant.
  MapLayerHelper* layer = play(
      "set_money coins=0\n"
      "assistant tag=30 text=5012 wait=1\n"
      "set_money coins=321\n"
      "delay frames=300\n"
      "delete_assistant tag=30\n");
  ASSERT_NE(layer, nullptr);
  std::vector<UIAssistantBox*> boxes = childrenOf<UIAssistantBox>(layer);
  ASSERT_EQ(boxes.size(), 1u);
  UIAssistantBox* box = boxes[0];
  kv::RefPtr<UIAssistantBox> keep(box);
  int resumed = -1;
  // The number of frames depends on the typing, so the loop watches for the coins and gives up
  // after 1000 frames, leaving resumed at −1.
  for (int frame = 1; frame <= 1000 && resumed < 0; ++frame) {
    step();
    if (coins() == 321) resumed = frame;
  }
  ASSERT_GT(resumed, 0);
  ASSERT_NE(box->GetTextBox(), nullptr);
  EXPECT_EQ(box->GetTextBox()->GetTypingState(), CTextBox::kFinished);
  // The 300-frame delay starts when the script resumes. After 250 frames the box must still be
  // there; after 250 + 60 = 310 the delete has run.
  step(250);
  EXPECT_EQ(box->getParent(), layer);
  step(60);
  EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(ScreenCommandsTest, AnAssistantWithANegativeTagShowsNothingAndDoesNotWait) {
  // With no box there would be no typing to end the wait, so wait=1 must be ignored. The coins
  // arrive without a step.
  MapLayerHelper* layer = play("assistant tag=-1 text=5012 wait=1\nset_money coins=9\n");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(coins(), 9);
  EXPECT_TRUE(childrenOf<UIAssistantBox>(layer).empty());
}

TEST_F(ScreenCommandsTest, MusicStopsAndPlaysLoopingEffectsPlayOnceAndARefusedNameNothing) {
  kv::NullAudioBackend* audio = kv::AudioEngine::getInstance()->getNullBackend();
  ASSERT_NE(audio, nullptr);
  MapLayerHelper* layer = play("play_music file=bgm_story.mp3\nplay_sfx file=sfx_horn.mp3\n");
  ASSERT_NE(layer, nullptr);
  // The last recorded call is the one examined, so music started earlier, during set-up, does not
  // matter.
  const std::vector<kv::AudioCall> music = audio->callsOf(kv::AudioOp::PlayMusic);
  ASSERT_FALSE(music.empty());
  // Searches for the end of the path, so the folder that the resources are found in may differ.
  EXPECT_NE(music.back().name.find("sound/bgm_story.mp3"), std::string::npos) << music.back().name;
  // The flag is expected true for music, which loops, and false for an effect, which plays once.
  EXPECT_TRUE(music.back().flag);
  EXPECT_FALSE(audio->callsOf(kv::AudioOp::StopMusic).empty());
  const std::vector<kv::AudioCall> effects = audio->callsOf(kv::AudioOp::PlayEffect);
  ASSERT_FALSE(effects.empty());
  EXPECT_NE(effects.back().name.find("sound/sfx_horn.mp3"), std::string::npos);
  EXPECT_FALSE(effects.back().flag);

  // Clears the two calls made above, so the empty lists at the end speak for the refused names
  // alone.
  audio->clearCalls();
  // The names include one that climbs to a parent folder, one that starts at the root and one with
  // a backslash. The commands are run directly, without a script, and must return false and reach
  // no backend call.
  for (const char* refused : {"../sfx_horn.mp3", "/etc/passwd", "a\\b.mp3", ""}) {
    ScriptCmd_PlaySFX effect(refused);
    EXPECT_FALSE(effect.Excute());
    ScriptCmd_PlayMusic tune(refused);
    EXPECT_FALSE(tune.Excute());
  }
  EXPECT_TRUE(audio->callsOf(kv::AudioOp::PlayEffect).empty());
  EXPECT_TRUE(audio->callsOf(kv::AudioOp::PlayMusic).empty());
}

TEST_F(ScreenCommandsTest, TheDialogueShowsTheBoardThePortraitTheSpeakerAndTheTypedMessage) {
  // The battle and cinema scenes load the portrait atlas on entering.
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("head.plist");
  for (int portrait : {0, 7}) {  // a frame of the portrait atlas; a file of its own
    SCOPED_TRACE(portrait);
    MapLayerHelper* layer =
        play("dialogue speaker=5001 message=5002 unit=-1 portrait=" + std::to_string(portrait) +
             " wait=1\nset_money coins=42\n");
    ASSERT_NE(layer, nullptr);
    // The first round leaves 42 coins behind, which the second would take for its own script
    // having resumed.
    GameData::GetInstance()->SetCoin(0);
    // The board is recognised by its z order together with its bottom-centre anchor, since other
    // sprites may be children of the layer.
    kv::Sprite* board = nullptr;
    for (kv::Sprite* sprite : childrenOf<kv::Sprite>(layer))
      if (sprite->getZOrder() == kScriptDialogueZ && sprite->getAnchorPoint() == kv::Vec2(0.5f, 0))
        board = sprite;
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(cached("menu/ui_dialogbox_board.png"));
    EXPECT_FALSE(cached("head/role_7.png"));
    const std::vector<kv::Sprite*> pictures = childrenOf<kv::Sprite>(board);
    const std::vector<kv::LabelTTF*> labels = childrenOf<kv::LabelTTF>(board);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "Admiral");
    // A label can turn up in the sprite list as well, so labels are passed over and the remaining
    // sprite is the portrait.
    kv::Sprite* face = nullptr;
    for (kv::Sprite* sprite : pictures)
      if (!dynamic_cast<kv::LabelTTF*>(sprite)) face = sprite;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPosition(), kv::Vec2(78, 24));
    EXPECT_FALSE(face->isPlaceholder());
    // The text box is a child of the layer, beside the board and not inside it.
    const std::vector<CTextBox*> boxes = childrenOf<CTextBox>(layer);
    ASSERT_EQ(boxes.size(), 1u);
    // Compared before any step() by the test, so GetText must give the whole message and not just
    // the part typed so far.
    EXPECT_EQ(boxes[0]->GetText(), "Welcome aboard, captain. Let us start with the basics.");
    int resumed = -1;
    for (int frame = 1; frame <= 2000 && resumed < 0; ++frame) {
      step();
      if (coins() == 42) resumed = frame;
    }
    EXPECT_GT(resumed, 160);  // after the last page's wait
    EXPECT_TRUE(childrenOf<CTextBox>(layer).empty());
  }
}

TEST_F(ScreenCommandsTest, TheCaptionsBarsFadeInAndOutWithItsText) {
  MapLayerHelper* layer = play("text text=5005 wait=1\nset_money coins=8\n");
  ASSERT_NE(layer, nullptr);
  // Clears the coins after play() so that the value 8 seen later marks the moment the script
  // resumes.
  GameData::GetInstance()->SetCoin(0);
  std::vector<kv::LayerColor*> bars;
  // A text box can itself be a colour layer at this z order, so it is left out to count just the
  // bars.
  for (kv::LayerColor* colour : childrenOf<kv::LayerColor>(layer))
    if (colour->getZOrder() == kScriptDialogueZ && !dynamic_cast<CTextBox*>(colour))
      bars.push_back(colour);
  ASSERT_EQ(bars.size(), 2u);
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  EXPECT_EQ(bars[0]->getContentSize(), kv::Size(visible.width, 50));
  EXPECT_EQ(bars[1]->getContentSize(), kv::Size(visible.width, 100));
  // The references outlive the caption, because parent and opacity are read once more after the
  // bars have been removed.
  kv::RefPtr<kv::LayerColor> top(bars[0]), bottom(bars[1]);
  EXPECT_EQ(top->getOpacity(), 0);
  step(30);
  EXPECT_GT(top->getOpacity(), 0);
  EXPECT_LT(top->getOpacity(), 255);
  EXPECT_EQ(top->getOpacity(), bottom->getOpacity());
  // After 30 frames the bars are partly faded in, and after 30 + 31 = 61 they are fully opaque.
  step(31);
  EXPECT_EQ(top->getOpacity(), 255);
  int resumed = -1;
  for (int frame = 1; frame <= 3000 && resumed < 0; ++frame) {
    step();
    if (coins() == 8) resumed = frame;
  }
  ASSERT_GT(resumed, 0);
  // By the frame in which the script resumes the bars must already be detached. An opacity of 0
  // shows that they faded out first and were not cut off while visible.
  EXPECT_EQ(top->getParent(), nullptr);
  EXPECT_EQ(bottom->getParent(), nullptr);
  EXPECT_EQ(top->getOpacity(), 0);
}

}  // namespace
