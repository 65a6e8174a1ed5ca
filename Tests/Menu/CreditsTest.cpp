// The credits roll: its line grammar, its scrolling by itself and by the finger, and the credits
// screen's way back to the main menu.

#include <gtest/gtest.h>

#include <cmath>

#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "Input/TouchDispatcher.h"
#include "LogCapture.h"
#include "Menu/CreditAutoScrollLayer.h"
#include "Menu/GameMainMenu.h"
#include "Menu/UICreditMenu.h"
#include "MenuTestSupport.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace kv::test {
namespace {

// Feeds short texts in the credits' line grammar to a roll and reads back its cursor, its children
// and its scroll position. roll() enters each layer on a scene of its own, and labels() and
// pictures() sort the content's children by type. Motion is checked frame by frame through step()
// and drag(), so expected positions can be worked out as sums. The last test opens the whole
// credits screen and follows its back button to the main menu.
constexpr float kWidth = 1000;
// Height of the view and also the y at which a roll starts: a cursor of -40 puts a label at 400 -
// 40 = 360.
constexpr float kBase = 400;

class CreditsTest : public MenuTest {
 protected:
  // A roll of this text on a layer of kWidth × kBase at the scene's origin, entered.
  CreditAutoScrollLayer* roll(const std::string& text) {
    kv::Scene* scene = kv::Scene::create();
    CreditAutoScrollLayer* layer =
        CreditAutoScrollLayer::createWithText(kv::Size(kWidth, kBase), text);
    scene->addChild(layer);
    enter(scene);
    return layer;
  }
  // Keeps the order of the content's children, so found[0] is the label of the first text line
  // that made one.
  static std::vector<kv::LabelTTF*> labels(const CreditAutoScrollLayer* layer) {
    std::vector<kv::LabelTTF*> found;
    for (kv::Node* child : layer->GetContent()->getChildren())
      if (auto* label = dynamic_cast<kv::LabelTTF*>(child)) found.push_back(label);
    return found;
  }
  static int pictures(const CreditAutoScrollLayer* layer) {
    int count = 0;
    for (kv::Node* child : layer->GetContent()->getChildren())
      count += dynamic_cast<kv::Sprite*>(child) && !dynamic_cast<kv::LabelTTF*>(child);
    return count;
  }
  // A roll taller than its view: n advancing lines of size 40.
  static std::string tallRoll(int lines, const std::string& more = "") {
    std::string text;
    // With lines at 0, as the tests here call it, the text is `more` alone and the height comes
    // from its [line] entry.
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + " #40\n";
    return text + more;
  }
};

TEST_F(CreditsTest, EachLineFormLaysOutAsItsGrammarSays) {
  // The height of a default label depends on the font, so it is measured here instead of being
  // written into the table.
  const float lineHeight = [&] {
    return kv::LabelTTF::create("Alone", kFontTTFName, kFontTTFNormalSize)->getContentSize().height;
  }();
  // The cursor runs downwards and is therefore negative, while endOffset is the plain number from
  // the text.
  struct Row {
    const char* text;
    float cursor;  // NaN: minus one default label's height
    int labels;
    int pictures;
    float endOffset;
  };
  // Two [line] entries add up, -40 - 2.5 = -42.5, while a second [end offset] replaces the first,
  // giving 30 and not 130. A picture needs its name, offset and scale and leaves the cursor alone.
  // A closing #0 on a text line gives a label without an advance. A number has to be readable to
  // its end, finite and of sensible size: "12abc", "inf", "nan" and "1e30" change nothing.
  const Row rows[] = {
      {"[line] #40", -40, 0, 0, 0},
      {"  [line]  #  40  ", -40, 0, 0, 0},
      {"[line] #40\n[line] #2.5", -42.5f, 0, 0, 0},
      {"[image] #logo_cube.png #0", 0, 0, 0, 0},
      {"[image] # #0 #1", 0, 0, 0, 0},
      {"[image] #logo_cube.png # #1", 0, 0, 0, 0},
      {"[image] #logo_cube.png #10 #0.5", 0, 0, 1, 0},
      {"[end offset] #100", 0, 0, 0, 100},
      {"[end offset] #100\n[end offset] #30", 0, 0, 0, 30},
      {"Alone", NAN, 1, 0, 0},
      {"Kept #30 #0 #0 #0", 0, 1, 0, 0},
      {"[line] #abc", 0, 0, 0, 0},
      {"[line] #12abc", 0, 0, 0, 0},
      {"[line] #inf", 0, 0, 0, 0},
      {"[line] #nan", 0, 0, 0, 0},
      {"[line] #1e30", 0, 0, 0, 0},
      {"[end offset] #-inf", 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CreditAutoScrollLayer* layer = roll(row.text);
    // NaN compares unequal even to itself, so isnan is the way to recognise the marker.
    const float cursor = std::isnan(row.cursor) ? -lineHeight : row.cursor;
    EXPECT_FLOAT_EQ(layer->GetCursor(), cursor);
    EXPECT_EQ(int(labels(layer).size()), row.labels);
    EXPECT_EQ(pictures(layer), row.pictures);
    EXPECT_FLOAT_EQ(layer->GetEndOffset(), row.endOffset);
  }
}

TEST_F(CreditsTest, ARefusedOrMissingPictureDrawsNothing) {
  // A path that climbs out, a file that does not exist and an absolute path all end alike: no
  // sprite and a logged message.
  for (const char* line : {"[image] #../logo_cube.png #0 #1", "[image] #no_such.png #0 #1",
                           "[image] #/etc/passwd #0 #1"}) {
    SCOPED_TRACE(line);
    LogCapture log;
    EXPECT_EQ(pictures(roll(line)), 0);
    EXPECT_TRUE(log.contains("credits"));
  }
}

TEST_F(CreditsTest, LabelsAndPicturesStandOnTheCentreLineAtTheCursor) {
  // Traced: [line] moves the cursor to -40, "Kept" advances by 0 and the picture by nothing, so
  // "Alone" also stands at -40. "Alone" then advances by its own height, which places "Bad".
  CreditAutoScrollLayer* layer = roll(
      "[line] #40\nKept #30 #0 #0 #0\n[image] #logo_cube.png #10 #0.5\nAlone\nBad #x #y #z #w");
  const std::vector<kv::LabelTTF*> found = labels(layer);
  ASSERT_EQ(found.size(), 3u);
  kv::LabelTTF* kept = found[0];
  EXPECT_EQ(kept->getFontSize(), 30);
  EXPECT_FLOAT_EQ(kept->getAnchorPoint().x, 0);
  EXPECT_FLOAT_EQ(kept->getPosition().x, kWidth / 2) << "its left edge on the centre line";
  EXPECT_FLOAT_EQ(kept->getPosition().y, kBase - 40);

  kv::Sprite* picture = nullptr;
  // Labels are passed over first, since the Sprite cast alone could pick one of them.
  for (kv::Node* child : layer->GetContent()->getChildren())
    if (!dynamic_cast<kv::LabelTTF*>(child)) picture = dynamic_cast<kv::Sprite*>(child);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPosition(), kv::Vec2(kWidth / 2 + 10, kBase - 40))
      << "no advance before it";
  EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);

  kv::LabelTTF* alone = found[1];
  EXPECT_EQ(alone->getFontSize(), kFontTTFNormalSize);
  EXPECT_FLOAT_EQ(alone->getAnchorPoint().x, 0.5f);
  EXPECT_EQ(alone->getPosition(), kv::Vec2(kWidth / 2, kBase - 40));
  kv::LabelTTF* bad = found[2];
  EXPECT_EQ(bad->getFontSize(), kFontTTFNormalSize)
      << "fields that are no numbers keep the defaults";
  EXPECT_FLOAT_EQ(bad->getAnchorPoint().x, 0.5f);
  // One label height below "Alone", which also proves that a plain text line moves the cursor by
  // its height.
  EXPECT_EQ(bad->getPosition(), kv::Vec2(kWidth / 2, kBase - 40 - alone->getContentSize().height));
}

TEST_F(CreditsTest, AutoScrollRisesHalfAPointAFrameAndStopsExactlyAtTheLimit) {
  CreditAutoScrollLayer* layer = roll(tallRoll(0, "[line] #500\n[end offset] #100"));
  ASSERT_TRUE(layer->Scrolls());
  // The content's 500, half the view's 400 and the end offset of 100 make a limit of 800.
  EXPECT_FLOAT_EQ(layer->GetScrollLimit(), 500 + kBase / 2 + 100);
  EXPECT_TRUE(layer->IsAutoScrolling());
  // Read after entering, because frames that ran during roll() may already have moved the content.
  const float start = layer->GetScrolled();
  step(10);
  EXPECT_FLOAT_EQ(layer->GetScrolled() - start, 5);
  // 2000 frames at half a point would cover 1000, well past the limit of 800, so the stop is what
  // gets tested.
  step(2000);
  EXPECT_FLOAT_EQ(layer->GetScrolled(), layer->GetScrollLimit());
  EXPECT_FALSE(layer->IsAutoScrolling());
  EXPECT_FALSE(layer->IsTicking()) << "the roll's step is no longer scheduled";
}

TEST_F(CreditsTest, ADragStopsTheRollAndIsClampedToTheRoll) {
  CreditAutoScrollLayer* layer = roll(tallRoll(0, "[line] #500"));
  const kv::Vec2 at(500, 200);
  kv::TouchDispatcher* touches = director()->getTouchDispatcher();
  // A queued touch is delivered by the next step, hence the step() after each event.
  touches->queueTouchEvent(kv::TouchPhase::Began, 1, at);
  step();
  EXPECT_FALSE(layer->IsAutoScrolling());
  // Taken once the touch has arrived; the following 30 frames would add 15 points if the roll
  // still ran.
  const float held = layer->GetScrolled();
  step(30);
  EXPECT_FLOAT_EQ(layer->GetScrolled(), held) << "held still under the finger";
  // The content follows the finger: up lifts it, down lowers it.
  touches->queueTouchEvent(kv::TouchPhase::Moved, 1, kv::Vec2(500, 300));
  step();
  // The finger went from y 200 to 300, so the content rose by the same 100 points.
  EXPECT_FLOAT_EQ(layer->GetScrolled(), held + 100);
  touches->queueTouchEvent(kv::TouchPhase::Moved, 1, kv::Vec2(500, -5000));
  step();
  EXPECT_FLOAT_EQ(layer->GetScrolled(), 0) << "never below the start";
  touches->queueTouchEvent(kv::TouchPhase::Moved, 1, kv::Vec2(500, 5000));
  step();
  EXPECT_FLOAT_EQ(layer->GetScrolled(), layer->GetScrollLimit()) << "never past the limit";
  touches->queueTouchEvent(kv::TouchPhase::Ended, 1, kv::Vec2(500, 5000));
  step();
}

TEST_F(CreditsTest, AFastReleaseCoastsFor120FramesAndASlowOneScrollsOnAtOnce) {
  struct Row {
    float lastMove;  // points upwards in the last move
    bool coasts;
  };
  // The limit lies between 10 and 11 points in the last move: 11 coasts and 10 does not.
  for (const Row row : {Row{30, true}, Row{11, true}, Row{10, false}, Row{4, false}}) {
    SCOPED_TRACE(row.lastMove);
    // The limit is 3000 + 200 = 3200, far above what dragging and coasting add, so clamping cannot
    // disturb the sums.
    CreditAutoScrollLayer* layer = roll(tallRoll(0, "[line] #3000"));
    // The first move is 50 points in every row, so a row that does not coast shows that the last
    // move alone decides.
    drag(kv::Vec2(500, 100), {kv::Vec2(500, 150), kv::Vec2(500, 150 + row.lastMove)});
    EXPECT_EQ(layer->IsCoasting(), row.coasts);
    EXPECT_EQ(layer->IsAutoScrolling(), !row.coasts);
    if (!row.coasts) continue;
    // The first coasting frame ran with the release's frame: 0.8 × the move, 1.5 × that added.
    float expected = layer->GetScrolled();
    // For a last move of 30 the first coasting frame used 24 and added 36; the second uses 19.2
    // and adds 28.8.
    float move = row.lastMove * 0.8f;
    // Starts at 2 because frame 1 is already in `expected`, and ends at 119 because coasting is
    // over after the 120th.
    for (int frame = 2; frame <= 119; ++frame) {
      move *= 0.8f;
      expected += 1.5f * move;
      step();
      ASSERT_TRUE(layer->IsCoasting()) << frame;
    }
    // More than a hundred float additions build up rounding error, so an exact comparison would be
    // too strict.
    EXPECT_NEAR(layer->GetScrolled(), expected, 1e-3);
    step();
    EXPECT_TRUE(layer->IsAutoScrolling()) << "after 120 frames it scrolls on by itself";
  }
}

TEST_F(CreditsTest, ARollShorterThanItsViewNeverMovesAndIgnoresTouches) {
  // Two default lines and 100 points are less than the view's 400, so there is nothing to scroll.
  CreditAutoScrollLayer* layer = roll("One\nTwo\n[line] #100");
  EXPECT_FALSE(layer->Scrolls());
  step(120);
  EXPECT_FLOAT_EQ(layer->GetScrolled(), 0);
  drag(kv::Vec2(500, 300), {kv::Vec2(500, 100)});
  EXPECT_FLOAT_EQ(layer->GetScrolled(), 0);
  EXPECT_FALSE(layer->isTouchEnabled());
}

TEST_F(CreditsTest, TheSampleRollUsesEveryLineForm) {
  // The real text from the game's data, not one written for the test, so editing that text can
  // break this case.
  const std::string text = TextData::GetString(CreditAutoScrollLayer::kRollText);
  for (const char* form : {"[line]", "[image]", "[end offset]", "#0\n"})
    EXPECT_NE(text.find(form), std::string::npos) << form;
  CreditAutoScrollLayer* layer = roll(text);
  EXPECT_EQ(pictures(layer), 1);
  EXPECT_GT(labels(layer).size(), 5u);
  EXPECT_FLOAT_EQ(layer->GetEndOffset(), 100);
}

TEST_F(CreditsTest, TheBackButtonOpensTheMainMenuToldWhetherTheOptionsResetTheGame) {
  // A campaign under way, so the main menu keeps what it is told.
  GameData::GetInstance()->SetCurChapterID(0);
  // One pass per flag value: a reset reported as done reaches the main menu as "no save exists",
  // and the reverse.
  for (bool resetDone : {false, true}) {
    SCOPED_TRACE(resetDone);
    kv::Scene* scene = enter(UICreditMenu::secne(resetDone));
    UICreditMenu* credits = find<UICreditMenu>(scene);
    ASSERT_NE(credits, nullptr);
    const kv::Size visible = director()->getVisibleSize();
    EXPECT_EQ(credits->GetRoll()->getContentSize(), kv::Size(visible.width, visible.height * 0.8f));
    EXPECT_EQ(credits->GetBackButton()->getContentSize(), kv::Size(192, 70));
    // Drops the sounds made while entering, so the count of 1 belongs to the tap.
    clearAudio();
    tap(credits->GetBackButton());
    EXPECT_EQ(effectPlays(19), 1);
    step();
    auto* title = ScreenOf<GameMainMenu>(director()->getRunningScene());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetSaveExists(), !resetDone);
  }
}

}  // namespace
}  // namespace kv::test
