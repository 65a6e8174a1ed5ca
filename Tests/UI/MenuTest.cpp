// Menus and menu items: item tracking, the hidden / disabled rule, priority and swallowing,
// lifetime during callbacks, and the images of sprite items.

#include "Sprites/Sprite.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::Vec2;

struct Target : kv::Ref {
  static Target* create() {
    auto* t = new Target();
    t->autorelease();
    return t;
  }
  void onItem(kv::Ref* sender) { activated.push_back(static_cast<kv::Node*>(sender)->getTag()); }
  void removeMenu(kv::Ref* sender) {
    activated.push_back(static_cast<kv::Node*>(sender)->getTag());
    static_cast<kv::Node*>(sender)->getParent()->removeFromParentAndCleanup(true);
    activated.push_back(-1);  // still alive after its item let go of it
  }
  std::vector<int> activated;
};

class MenuTest : public UITest {
 protected:
  // Two 50 × 50 items centred at (100, 100) (tag 1) and (200, 100) (tag 2).
  void SetUp() override {
    UITest::SetUp();
    target = Target::create();
    a = kv::MenuItemSprite::create(kv::Sprite::createWithTexture(texture(50, 50)), nullptr, target.get(),
                                   menu_selector(Target::onItem));
    b = kv::MenuItemSprite::create(kv::Sprite::createWithTexture(texture(50, 50)), nullptr, target.get(),
                                   menu_selector(Target::onItem));
    a->setTag(1);
    b->setTag(2);
    a->setPosition(100, 100);
    b->setPosition(200, 100);
    menu = kv::Menu::create(a, b);
    scene->addChild(menu);
  }
  kv::RefPtr<Target> target;
  kv::MenuItemSprite* a = nullptr;
  kv::MenuItemSprite* b = nullptr;
  kv::Menu* menu = nullptr;

  // Moves the menu under a plain node under an enablable one, for the ancestor rules.
  std::pair<kv::Node*, kv::Menu*> nestUnderAncestors() {
    kv::Node* holder = kv::Node::create();
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    kv::Menu* outer = kv::Menu::create();  // an enablable ancestor
    outer->addChild(holder);
    scene->addChild(outer);
    return {holder, outer};
  }
};

TEST_F(MenuTest, DefaultsPlaceTheMenuAtTheOriginAndItemsByTheirCentre) {
  EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
  EXPECT_EQ(menu->getTouchPriority(), kv::Menu::kDefaultTouchPriority);
  EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(a->getContentSize(), kv::Size(50, 50));
  // Item (100, 100) with anchor (0.5, 0.5): its rectangle spans 75…125 in menu space.
  tap({76, 124});
  tap({74, 100});
  EXPECT_EQ(target->activated, std::vector<int>{1});
}

TEST_F(MenuTest, TracksTheItemUnderTheFinger) {
  struct Step {
    kv::TouchPhase phase;
    Vec2 p;
  };
  using P = kv::TouchPhase;
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> activated;
  } cases[] = {
      {"tap", {{P::Began, {100, 100}}, {P::Ended, {100, 100}}}, {1}},
      {"lift outside", {{P::Began, {100, 100}}, {P::Ended, {400, 400}}}, {}},
      {"slide to the other item", {{P::Began, {100, 100}}, {P::Moved, {200, 100}}, {P::Ended, {200, 100}}}, {2}},
      {"out and back in", {{P::Began, {100, 100}}, {P::Moved, {400, 100}}, {P::Moved, {110, 90}}, {P::Ended, {110, 90}}}, {1}},
      {"out and lifted between items", {{P::Began, {100, 100}}, {P::Moved, {150, 100}}, {P::Ended, {150, 100}}}, {}},
      {"cancelled", {{P::Began, {100, 100}}, {P::Cancelled, {100, 100}}}, {}},
      {"begins on no item", {{P::Began, {150, 100}}, {P::Moved, {100, 100}}, {P::Ended, {100, 100}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    target->activated.clear();
    for (const Step& s : c.steps) touch(s.phase, s.p);
    EXPECT_EQ(target->activated, c.activated);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
  }
}

TEST_F(MenuTest, SelectionFollowsTheFingerWhileItIsDown) {
  down({100, 100});
  EXPECT_TRUE(a->isSelected());
  move({200, 100});
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  move({150, 300});
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  up({150, 300});
}

TEST_F(MenuTest, HiddenOrDisabledMenusItemsAndAncestorsTakeNoTouches) {
  auto [holder, outer] = nestUnderAncestors();
  const struct {
    const char* what;
    std::function<void(bool)> set;  // true = the blocking state
  } cases[] = {
      {"menu hidden", [&](bool on) { menu->setVisible(!on); }},
      {"menu disabled", [&](bool on) { menu->setEnabled(!on); }},
      {"ancestor hidden", [&](bool on) { holder->setVisible(!on); }},
      {"ancestor disabled", [&](bool on) { outer->setEnabled(!on); }},
      {"item hidden", [&](bool on) { a->setVisible(!on); }},
      {"item disabled", [&](bool on) { a->setEnabled(!on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Witness behind(0);
    target->activated.clear();
    c.set(true);
    tap({100, 100});
    EXPECT_TRUE(target->activated.empty());
    EXPECT_EQ(behind.began, 1) << "the touch must reach the handler behind";
    c.set(false);
    tap({100, 100});
    EXPECT_EQ(target->activated, std::vector<int>{1});
    EXPECT_EQ(behind.began, 1) << "a menu that takes the touch swallows it";
  }
}

TEST_F(MenuTest, ItemDisabledWhileTheFingerIsDownDoesNotFire) {
  down({100, 100});
  a->setEnabled(false);
  up({100, 100});
  EXPECT_TRUE(target->activated.empty());
}

TEST_F(MenuTest, PriorityDecidesWhoSeesTheTouchFirst) {
  Witness before(-129);
  Witness after(-100);
  tap({100, 100});
  EXPECT_EQ(before.began, 1);
  EXPECT_EQ(after.began, 0);
  EXPECT_EQ(target->activated, std::vector<int>{1});
  menu->setTouchPriority(-90);  // now behind the -100 handler, which does not swallow
  tap({100, 100});
  EXPECT_EQ(after.began, 1);
  EXPECT_EQ(target->activated, (std::vector<int>{1, 1}));
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenuAndTheTargetStaysAlive) {
  kv::RefPtr<kv::Node> watch(menu);
  a->setTarget(target.get(), menu_selector(Target::removeMenu));
  Target* raw = target.get();
  raw->retain();  // for reading the log afterwards
  target.reset();  // only the item holds the target now
  tap({100, 100});
  EXPECT_EQ(menu->getParent(), nullptr);
  EXPECT_FALSE(menu->isRunning());
  EXPECT_EQ(raw->activated, (std::vector<int>{1, -1}));
  EXPECT_EQ(raw->getReferenceCount(), 1u) << "the removed item let go of its target";
  tap({100, 100});  // the removed menu no longer takes touches
  EXPECT_EQ(raw->activated.size(), 2u);
  raw->release();
}

TEST_F(MenuTest, ALayerTargetingItsOwnItemsIsFreedWhenRemoved) {
  struct Screen : kv::Layer {
    ~Screen() override { *freed = true; }
    void onItem(kv::Ref*) {}
    bool* freed = nullptr;
  };
  bool freed = false;
  auto* screen = kv::createAutoreleased<Screen>();
  screen->freed = &freed;
  kv::MenuItem* item = kv::MenuItem::create(screen, menu_selector(Screen::onItem));
  screen->addChild(kv::Menu::create({item}));
  scene->addChild(screen);
  step();
  screen->removeFromParentAndCleanup(true);
  step();
  EXPECT_TRUE(freed) << "the item's hold on its target kept the screen alive";
}

TEST(MenuItemSpriteTest, ShowsTheImageOfItsState) {
  kv::Director::getInstance()->reset();
  kv::Node* normal = kv::Node::create();
  normal->setContentSize({40, 30});
  kv::Node* selected = kv::Node::create();
  kv::Node* disabled = kv::Node::create();
  kv::MenuItemSprite* item = kv::MenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
  EXPECT_EQ(item->getContentSize(), kv::Size(40, 30));
  auto shown = [&] {
    std::string s;
    if (normal->isVisible()) s += "n";
    if (selected->isVisible()) s += "s";
    if (disabled->isVisible()) s += "d";
    return s;
  };
  EXPECT_EQ(shown(), "n");
  item->selected();
  EXPECT_EQ(shown(), "s");
  item->unselected();
  item->setEnabled(false);
  EXPECT_EQ(shown(), "d");
  item->setEnabled(true);
  EXPECT_EQ(shown(), "n");

  // Without selected or disabled images the normal one stands in.
  kv::Node* only = kv::Node::create();
  kv::MenuItemSprite* plain = kv::MenuItemSprite::create(only, nullptr, nullptr, nullptr);
  plain->selected();
  EXPECT_TRUE(only->isVisible());
  plain->setEnabled(false);
  EXPECT_TRUE(only->isVisible());
  plain->activate();  // no target: nothing to call, no crash
  kv::AutoreleasePool::getInstance().drain();
}

TEST_F(MenuTest, ImageItemWithMissingFilesShowsPlaceholders) {
  LogCapture logs;
  kv::MenuItemImage* item = kv::MenuItemImage::create("no_such_button.png", "", target.get(), menu_selector(Target::onItem));
  ASSERT_NE(item, nullptr);
  auto* image = dynamic_cast<kv::Sprite*>(item->getNormalImage());
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isPlaceholder());
  EXPECT_EQ(item->getSelectedImage(), nullptr);
  EXPECT_TRUE(logs.contains("no_such_button.png"));
  EXPECT_EQ(item->getContentSize(), kv::Size(kv::Sprite::kPlaceholderSize, kv::Sprite::kPlaceholderSize));
}

// A menu or an ancestor switched off while the finger is down (a dialog opening, a screen that
// disables its menus during a refresh, a hidden UI root): lifting the finger must not
// fire the item, as a button in the same place would not; switched on again, it fires.
TEST_F(MenuTest, MenuOrAncestorSwitchedOffWhileTheFingerIsDownDoesNotFire) {
  auto [holder, outer] = nestUnderAncestors();
  const struct {
    const char* what;
    std::function<void(bool)> set;  // true = the blocking state
  } cases[] = {
      {"menu hidden", [&](bool on) { menu->setVisible(!on); }},
      {"menu disabled", [&](bool on) { menu->setEnabled(!on); }},
      {"ancestor hidden", [&](bool on) { holder->setVisible(!on); }},
      {"ancestor disabled", [&](bool on) { outer->setEnabled(!on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    target->activated.clear();
    down({100, 100});
    c.set(true);
    up({100, 100});
    EXPECT_TRUE(target->activated.empty());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(a->isSelected());
    c.set(false);
    tap({100, 100});
    EXPECT_EQ(target->activated, std::vector<int>{1});
  }
}

// An item's opacity and colour reach the images it shows (a half-transparent button, a menu
// fading in with its items), without the caller switching cascading on for each item.
TEST_F(MenuTest, ItemOpacityAndColourReachItsImages) {
  kv::Sprite* normal = kv::Sprite::createWithTexture(texture(50, 50));
  kv::Sprite* pressed = kv::Sprite::createWithTexture(texture(50, 50));
  kv::MenuItemSprite* item = kv::MenuItemSprite::create(normal, pressed, target.get(), menu_selector(Target::onItem));
  kv::Menu* own = kv::Menu::create(item);
  scene->addChild(own);
  item->setOpacity(128);
  EXPECT_EQ(normal->getDisplayedOpacity(), 128);
  EXPECT_EQ(pressed->getDisplayedOpacity(), 128);
  own->setOpacity(128);
  EXPECT_EQ(normal->getDisplayedOpacity(), 64);
  item->setColor({128, 128, 128});
  EXPECT_EQ(normal->getDisplayedColor(), kv::Color3B(128, 128, 128));
  // An image swapped in later follows too.
  kv::Sprite* later = kv::Sprite::createWithTexture(texture(50, 50));
  item->setNormalImage(later);
  EXPECT_EQ(later->getDisplayedOpacity(), 64);
}

}  // namespace
}  // namespace kv::test
