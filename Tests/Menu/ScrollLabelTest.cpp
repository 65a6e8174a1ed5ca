// The scroll label: which content size a text gives, where the view starts, and what SetText and
// SetViewSize do to it.

#include <gtest/gtest.h>

#include "Common/Fonts.h"
#include "Core/Scene.h"
#include "Menu/UIScrollLabel.h"
#include "MenuTestSupport.h"
#include "Sprites/Scale9Sprite.h"
#include "Text/LabelTTF.h"

namespace kv::test {
namespace {

const kv::Size kView(200, 100);

// Builds a label in a running scene, then compares the label's own size with the content size and
// offset of its scroll view. The view is 200 by 100 unless a test says otherwise.
class ScrollLabelTest : public MenuTest {
 protected:
  UIScrollLabel* label(const std::string& text, const kv::Size& view = kView) {
    kv::Scene* scene = kv::Scene::create();
    UIScrollLabel* label = UIScrollLabel::create(text, kFontTTFName, 20, kv::TextHAlignment::LEFT,
                                                 view, UIScrollLabel::kScrollBarWidth, true);
    scene->addChild(label);
    enter(scene);
    return label;
  }
  // Ends every line with a line break, so the height grows with the count whatever the view's
  // width.
  static std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "A line of the description\n";
    return text;
  }
  // The content's top is at the view's top.
  static void expectAtTop(UIScrollLabel* label) {
    // The offset places the content's bottom edge, with y pointing up. Content 500 high in a view
    // of 100 is at its top when the offset is -400, since -400 + 500 = 100.
    kv::ScrollView* scroll = label->GetScrollView();
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y + scroll->getContentSize().height,
                    label->GetViewSize().height);
  }
};

TEST_F(ScrollLabelTest, ATallerTextMakesTheContentTheLabelsSizeAndStartsAtTheTop) {
  UIScrollLabel* tall = label(lines(20));
  const kv::Size text = tall->GetLabel()->getContentSize();
  // Guards the test: a font that made 20 lines fit in the view would leave nothing to scroll.
  ASSERT_GT(text.height, kView.height);
  EXPECT_FLOAT_EQ(tall->GetScrollView()->getContentSize().height, text.height);
  expectAtTop(tall);
  EXPECT_TRUE(tall->GetScrollBar()->isVisible());
  EXPECT_EQ(tall->GetLabel()->getAnchorPoint(), kv::Vec2(0, 1));
  EXPECT_TRUE(tall->GetLabel()->isShadowEnabled());
  // The scroll bar gets its own width beside the text, so the text keeps the full 200.
  EXPECT_FLOAT_EQ(tall->GetScrollView()->getViewSize().width,
                  kView.width + UIScrollLabel::kScrollBarWidth);
}

TEST_F(ScrollLabelTest, AShorterTextMakesTheContentTheViewsSize) {
  UIScrollLabel* brief = label("Short");
  EXPECT_EQ(brief->GetScrollView()->getContentSize(), kView);
  EXPECT_FLOAT_EQ(brief->GetLabel()->getPosition().y, kView.height) << "hanging from the top";
  EXPECT_FALSE(brief->GetScrollBar()->isVisible());
}

TEST_F(ScrollLabelTest, SetTextReturnsToTheTopAndSetViewSizeRewraps) {
  UIScrollLabel* tall = label(lines(20));
  kv::ScrollView* scroll = tall->GetScrollView();
  // Without moving away from the top first, the check after SetText would pass even if it left the
  // offset alone.
  scroll->setContentOffset(kv::Vec2(0, 0));  // scrolled to the bottom
  tall->SetText(lines(30));
  expectAtTop(tall);
  EXPECT_FLOAT_EQ(scroll->getContentSize().height, tall->GetLabel()->getContentSize().height);

  const float narrowHeight = tall->GetLabel()->getContentSize().height;
  tall->SetViewSize(kv::Size(600, 100));
  EXPECT_EQ(tall->GetLabel()->getDimensions().width, 600);
  // At 600 wide this text fits on one line, so narrowing the view to 100 must make the label
  // taller. That shows SetViewSize lays out the existing text again.
  tall->SetText("A single long line that wraps at two hundred points but not at six hundred");
  const float wide = tall->GetLabel()->getContentSize().height;
  tall->SetViewSize(kv::Size(100, 100));
  EXPECT_GT(tall->GetLabel()->getContentSize().height, wide) << "narrower wraps to more lines";
  EXPECT_LT(wide, narrowHeight);
  expectAtTop(tall);
}

}  // namespace
}  // namespace kv::test
