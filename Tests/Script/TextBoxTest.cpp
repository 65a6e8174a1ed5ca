// The typing text box: its cadence, the UTF-8 stepping, line breaking and pages, closing, and the
// assistant box that is built on it.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Base/Utf8.h"
#include "BattleSceneSupport.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Script/CTextBox.h"
#include "Script/UIAssistantBox.h"
#include "ScriptCommandTestSupport.h"
#include "Text/LabelTTF.h"
#include "Text/TextLayout.h"

namespace {

using kv::test::CallRecorder;

// One frame of a box's typing, as the test saw it after the frame.
struct Sample {
  int frame = 0;
  size_t cursor = 0;
  std::string shown;
  int state = 0;
};

class TextBoxTest : public kv::test::BattleTest {
 protected:
  // A box in the running scene that types at once (no fade).
  CTextBox* addBox(const std::string& text, float limit, int linesPerPage, int waitFrames) {
    kv::Scene* running = scene();  // first: running a scene drains what is autoreleased
    CTextBox* box = CTextBox::create(text, limit, linesPerPage, waitFrames);
    box->SetFadeTime(0);
    running->addChild(box);
    return box;
  }
  kv::Scene* scene() {
    kv::Scene* running = kv::Director::getInstance()->getRunningScene();
    return running ? running : runScene();
  }
  // Steps until the box has finished typing (or `limit` frames), sampling every frame on which
  // the cursor moved.
  static std::vector<Sample> typeOut(CTextBox* box, int limit = 5000) {
    kv::RefPtr<CTextBox> keep(box);
    std::vector<Sample> samples;
    size_t last = box->GetCursor();
    for (int frame = 1; frame <= limit && box->GetTypingState() != CTextBox::kFinished; ++frame) {
      step();
      if (box->GetCursor() != last || box->GetTypingState() == CTextBox::kFinished) {
        last = box->GetCursor();
        samples.push_back({frame, last, box->GetLabel() ? box->GetLabel()->getString() : "",
                           box->GetTypingState()});
      }
    }
    return samples;
  }
};

TEST_F(TextBoxTest, TheCursorStepsWholeCharactersAndNeverPassesTheEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<size_t> cursors;  // after each step
    bool valid;
  };
  const std::vector<Case> cases = {
      {"ascii", "ab", {1, 2}, true},
      {"two-byte e acute", "\xC3\xA9z", {2, 3}, true},
      {"three-byte Devanagari ka (lead E0)", "\xE0\xA4\x95z", {3, 4}, true},
      {"three-byte CJK", "\xE4\xB8\xAD\xE4\xB8\xAD", {3, 6}, true},
      {"four-byte emoji", "\xF0\x9F\x98\x80z", {4, 5}, true},
      {"a lone continuation byte", "a\x80z", {1, 2, 3}, false},
      {"a sequence cut by the end", "a\xE4\xB8", {1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTextBox* box = addBox(c.text, 10000, 4, 0);
    box->SetEndWaitTime(-1);
    const std::vector<Sample> samples = typeOut(box);
    std::vector<size_t> cursors;
    for (const Sample& s : samples) {
      EXPECT_LE(s.cursor, c.text.size());
      if (c.valid) {
        EXPECT_TRUE(kv::isValidUtf8(s.shown)) << s.shown;
      }
      if (cursors.empty() || cursors.back() != s.cursor) cursors.push_back(s.cursor);
    }
    EXPECT_EQ(cursors, c.cursors);
    EXPECT_EQ(box->GetTypingState(), CTextBox::kFinished);
    box->removeFromParentAndCleanup(true);
  }
}

TEST_F(TextBoxTest, AnAsciiCharacterFollowsTwoFramesAfterAnAsciiOneAndThreeAfterALongerOne) {
  // "a", "b", a CJK character, "c", "d".
  CTextBox* box = addBox(
      "ab\xE4\xB8\xAD"
      "cd",
      10000, 4, 0);
  box->SetEndWaitTime(-1);
  const std::vector<Sample> samples = typeOut(box);
  ASSERT_GE(samples.size(), 5u);
  std::vector<int> gaps;
  for (size_t i = 1; i < 5; ++i) gaps.push_back(samples[i].frame - samples[i - 1].frame);
  // b after a, the CJK character after b, c after the CJK character, d after c.
  EXPECT_EQ(gaps, (std::vector<int>{2, 2, 3, 2}));
}

TEST_F(TextBoxTest, ThreeLinesAtTwoAPageShowTwoLinesThenThePageWaitThenTheThirdAlone) {
  const int waitFrames = 30;
  CTextBox* box = addBox("one\ntwo\nthree", 10000, 2, waitFrames);
  box->SetEndWaitTime(-1);
  const std::vector<Sample> samples = typeOut(box);
  auto full = std::find_if(samples.begin(), samples.end(),
                           [](const Sample& s) { return s.state == CTextBox::kPageFull; });
  ASSERT_NE(full, samples.end());
  EXPECT_EQ(full->shown, "one\ntwo");
  // A fresh page: the first two lines are gone.
  auto next = std::find_if(full, samples.end(), [](const Sample& s) { return s.shown == "t"; });
  ASSERT_NE(next, samples.end());
  EXPECT_GT(next->frame - full->frame, waitFrames);
  EXPECT_EQ(samples.back().shown, "three");
  EXPECT_EQ(box->GetText(), "three");
}

TEST_F(TextBoxTest, AFinalLineFeedCountsALineAndItsPageWaitRunsBeforeTheBoxFinishes) {
  const int waitFrames = 40;
  CTextBox* box = addBox("ab\n", 10000, 1, waitFrames);
  box->SetEndWaitTime(-1);
  const std::vector<Sample> samples = typeOut(box);
  auto lineFeed = std::find_if(samples.begin(), samples.end(),
                               [](const Sample& s) { return s.state == CTextBox::kPageFull; });
  ASSERT_NE(lineFeed, samples.end());
  EXPECT_EQ(lineFeed->cursor, 3u);
  EXPECT_EQ(samples.back().state, CTextBox::kFinished);
  EXPECT_GT(samples.back().frame - lineFeed->frame, waitFrames);
}

// The lines a box breaks a text into: every page's text once it is typed out.
std::vector<std::string> TypedLines(CTextBox* box) {
  std::vector<std::string> lines;
  std::string page;
  kv::RefPtr<CTextBox> keep(box);
  for (int frame = 0; frame < 20000 && box->GetTypingState() != CTextBox::kFinished; ++frame) {
    const int before = box->GetTypingState();
    const std::string shown = box->GetLabel()->getString();
    kv::test::stepFrames(1);
    // A page ends when the box leaves page full: what it showed then was the page.
    if (before == CTextBox::kPageFull && box->GetTypingState() == CTextBox::kTyping) {
      std::stringstream in(shown);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
  }
  std::stringstream in(box->GetLabel()->getString());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr const char* kParagraph =
    "The fleet left the harbour at dawn, grey hulls in a grey sea, and the admiral watched "
    "from the bridge until the coast was a line of ink. Signal flags climbed the masts: hold "
    "the course, keep the distance. Supercalifragilisticexpialidociousnessfully the escorts "
    "answered one by one.";

TEST_F(TextBoxTest, AParagraphBreaksAsCommittedInEveryBundledFontAndOnlyAnOverwideWordOverflows) {
  constexpr float kLimit = 260;
  const std::vector<std::string> fonts = {kFontTTFName, kFontTTFName2, kFontTTFName3};
  std::ostringstream got;
  for (const std::string& font : fonts) {
    SCOPED_TRACE(font);
    kv::Scene* running = scene();
    CTextBox* box = CTextBox::create(kParagraph, kLimit, 3, 0);
    box->SetFadeTime(0);
    box->SetFontName(font);
    box->SetEndWaitTime(-1);
    running->addChild(box);
    const std::vector<std::string> lines = TypedLines(box);
    got << "# " << font << "\n";
    int overwide = 0;
    for (const std::string& line : lines) {
      got << line << "\n";
      const float width = kv::measureText(line, font, 26).width;
      if (width > kLimit) {
        ++overwide;
        // Only the long word itself, alone on its line, may overflow.
        EXPECT_EQ(line.find(' '), std::string::npos) << line;
      }
    }
    EXPECT_EQ(overwide, 1);
    box->removeFromParentAndCleanup(true);
  }
  const std::string path = KV_FIXTURE_DIR "/reference/textbox_lines.txt";
  std::ifstream file(path);
  if (!file) {
    std::ofstream(path + ".new") << got.str();
    FAIL() << "no committed expectation; wrote " << path << ".new";
  }
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(got.str(), expected.str());
}

TEST_F(TextBoxTest, AWordWiderThanTheLineGetsABreakInFrontOfItEvenAtALineStart) {
  // The first line ends just before the long word; the word then starts line two and is wider
  // than the limit: it gets a line feed in front of it, leaving line two empty.
  const float limit = kv::measureText("aa", kFontTTFName, 26).width + 1;
  CTextBox* box = addBox("aa\nWWWWWWWW b", limit, 8, 0);
  box->SetEndWaitTime(-1);
  typeOut(box);
  EXPECT_EQ(box->GetText(), "aa\n\nWWWWWWWW\n b");
}

TEST_F(TextBoxTest, OneLineAPageWithAnOverwideWordStillFinishes) {
  CTextBox* box = addBox("WWWWWWWWWWWW WWWWWWWWWWWW", 20, 1, 0);
  box->SetEndWaitTime(-1);
  typeOut(box, 3000);
  EXPECT_EQ(box->GetTypingState(), CTextBox::kFinished);
}

TEST_F(TextBoxTest, ClosingRunsFinishThenResumeThenRemovesTheBoxEachOnce) {
  CallRecorder* recorder = CallRecorder::create();
  kv::RefPtr<CallRecorder> keep(recorder);
  CTextBox* box = addBox("hi", 10000, 2, 10);
  kv::RefPtr<CTextBox> keepBox(box);
  box->SetCallBack(recorder, callfunc_selector(CallRecorder::Resume));
  box->SetFinishCallBack(recorder, callfunc_selector(CallRecorder::Finish));
  box->SetEndOfTextCallBack(recorder, callfunc_selector(CallRecorder::EndOfText));
  std::vector<bool> parented;
  recorder->onCall = [&](const std::string&) { parented.push_back(box->getParent() != nullptr); };
  for (int i = 0; i < 200; ++i) step();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"end-of-text", "finish", "resume"}));
  EXPECT_EQ(parented, (std::vector<bool>{true, true, true}));  // removal comes last
  EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(TextBoxTest, ANegativeEndWaitNeverCloses) {
  CTextBox* box = addBox("hi", 10000, 2, 10);
  box->SetEndWaitTime(-60);
  for (int i = 0; i < 600; ++i) step();
  EXPECT_EQ(box->GetTypingState(), CTextBox::kFinished);
  EXPECT_NE(box->getParent(), nullptr);
  EXPECT_FALSE(box->IsClosing());
}

TEST_F(TextBoxTest, EachTypingStepMeasuresOnlyTheNewWordOrCharacter) {
  CTextBox* box = addBox("one two three", 10000, 4, 0);
  box->SetEndWaitTime(-1);
  typeOut(box);
  // Per character one measurement of what it revealed, plus one per word and space entered.
  const int characters = 13;
  const int pieces = 5;  // "one", " ", "two", " ", "three"
  EXPECT_EQ(box->GetMeasureCount(), characters + pieces);
}

class AssistantBoxTest : public kv::test::BattleTest {};

constexpr int kAssistantText = 5002;  // a sample text of two lines on the board

TEST_F(AssistantBoxTest, ABoxThatDoesNotStayRemovesItself300FramesAfterItsTextPlusTheFade) {
  kv::Scene* scene = runScene();
  CallRecorder* recorder = CallRecorder::create();
  kv::RefPtr<CallRecorder> keep(recorder);
  UIAssistantBox* box = UIAssistantBox::create(kAssistantText, false, recorder,
                                               callfunc_selector(CallRecorder::EndOfText));
  kv::RefPtr<UIAssistantBox> keepBox(box);
  scene->addChild(box);
  int gone = -1;
  for (int frame = 1; frame <= 2000 && gone < 0; ++frame) {
    recorder->frame = frame;
    step();
    if (!box->getParent()) gone = frame;
  }
  ASSERT_EQ(recorder->calls, std::vector<std::string>{"end-of-text"});
  ASSERT_GT(gone, 0);
  // 300 frames of end wait (reached, not exceeded), then the 0.1 s fade.
  EXPECT_NEAR(gone - recorder->frames[0], 300 + 6, 1);
}

TEST_F(AssistantBoxTest, ABoxThatStaysStays) {
  kv::Scene* scene = runScene();
  UIAssistantBox* box = UIAssistantBox::create(kAssistantText, true);
  scene->addChild(box);
  step(2000);
  EXPECT_EQ(box->getParent(), scene);
  ASSERT_NE(box->GetTextBox(), nullptr);
  EXPECT_EQ(box->GetTextBox()->GetTypingState(), CTextBox::kFinished);
}

}  // namespace
