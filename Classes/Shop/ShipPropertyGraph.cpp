/*
 * Shows one graph type as an icon button with a strip of pips and reports presses to a target. The
 * type decides the icon, the direction of the strip and how many pips count, so SetType redoes the
 * layout and runs UpdateGraph again with the stored m_lit. After a press the button stays disabled
 * until someone calls SetEnable(true).
 */
#include "Shop/ShipPropertyGraph.h"

#include <algorithm>
#include <iterator>

#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "UI/ControlButton.h"

namespace {

// Indexed by the graph type, so the order matters: the entries from kFirstSlotType on belong to
// the slot kinds.
constexpr const char* kIcons[] = {"wshop_icon_hp.png",        "wshop_icon_freeze.png",
                                  "wshop_icon_speed.png",     "wshop_icon_load.png",
                                  "wshop_icon_price.png",     "wshop_icon_battary_c.png",
                                  "wshop_icon_missile_c.png", "wshop_icon_jet_c.png",
                                  "wshop_icon_hover_c.png",   "wshop_icon_base_c.png"};
constexpr const char* kLitPip = "shop_highlight.png";
constexpr const char* kUnlitPip = "shop_highlight_board.png";

}  // namespace

const char* ShipPropertyGraph::IconFrame(int type) {
  // The size is cast to int to keep the comparison signed; types 0 to 9 pass.
  if (type < 0 || type >= int(std::size(kIcons))) return "";
  return kIcons[type];
}

ShipPropertyGraph* ShipPropertyGraph::create() {
  return kv::createAutoreleased<ShipPropertyGraph>();
}

bool ShipPropertyGraph::init() {
  if (!kv::Node::init()) return false;
  m_button = kv::ControlButton::create(
      nullptr, kv::Scale9Sprite::createWithSpriteFrameName("shop_frame_money_icon.png"));
  // The second background belongs to the Disabled state, so SetEnable alone switches the look.
  m_button->setBackgroundSpriteForState(
      kv::Scale9Sprite::createWithSpriteFrameName("shop_frame_icon.png"),
      kv::ControlState::Disabled);
  m_button->setPreferredSize(kv::Size(kButtonSize, kButtonSize));
  m_button->addTargetWithActionForControlEvents(
      this, cccontrol_selector(ShipPropertyGraph::OnPressed), kv::ControlEvent::TouchUpInside);
  addChild(m_button);
  m_icon = kv::Sprite::createWithSpriteFrameName(kIcons[0]);
  // Measured from the button's bottom-left corner, as the icon is its child: (35, 35) is the
  // middle.
  m_icon->setPosition(kButtonSize / 2, kButtonSize / 2);
  m_button->addChild(m_icon, 1);
  for (kv::Sprite*& pip : m_pips) {
    pip = kv::Sprite::createWithSpriteFrameName(kUnlitPip);
    addChild(pip);
  }
  LayOutPips();
  return true;
}

void ShipPropertyGraph::cleanup() {
  // The button retains its target: let go so a removed graph is freed.
  if (m_button)
    m_button->removeTargetWithActionForControlEvents(
        this, cccontrol_selector(ShipPropertyGraph::OnPressed), kv::ControlEvent::TouchUpInside);
  kv::Node::cleanup();
}

// Call this before UpdateGraph. The stored count is already clamped to the old type's pips, so a
// value of 5 given under type 6 was kept as 3 and stays 3 after a change to type 0.
void ShipPropertyGraph::SetType(int type) {
  m_type = type;
  if (kv::SpriteFrame* frame =
          kv::SpriteFrameCache::getInstance()->spriteFrameByName(IconFrame(type)))
    m_icon->setDisplayFrame(frame);
  LayOutPips();
  UpdateGraph(m_lit);
}

void ShipPropertyGraph::LayOutPips() {
  const bool slots = m_type >= kFirstSlotType;
  // All five pips are placed, even those a slot type hides. They stand 22 points apart at 50, 72,
  // 94, 116 and 138, along x for slots and along y for properties.
  for (int i = 0; i < kPips; ++i) {
    kv::Sprite* pip = m_pips[size_t(i)];
    if (slots) {
      pip->setPosition(50 + 22.0f * float(i), 0);
      pip->setRotation(90);
    } else {
      pip->setPosition(0, 50 + 22.0f * float(i));
      pip->setRotation(0);
    }
  }
}

void ShipPropertyGraph::UpdateGraph(int value) {
  const bool slots = m_type >= kFirstSlotType;
  const int count = slots ? kSlotPips : kPips;
  // For a slot type a value of 7 becomes 3, for a property 5; −1 becomes 0 for both.
  m_lit = std::clamp(value, 0, count);
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  for (int i = 0; i < kPips; ++i) {
    kv::Sprite* pip = m_pips[size_t(i)];
    // Set for all five on each call, so pips hidden under a slot type come back when the type
    // becomes a property again.
    pip->setVisible(i < count);
    if (kv::SpriteFrame* frame = cache->spriteFrameByName(i < m_lit ? kLitPip : kUnlitPip))
      pip->setDisplayFrame(frame);
  }
}

void ShipPropertyGraph::SetEnable(bool enabled) { m_button->setEnabled(enabled); }
bool ShipPropertyGraph::IsEnabled() const { return m_button->isEnabled(); }
void ShipPropertyGraph::SetTouchEnable(bool enabled) { m_button->setTouchEnabled(enabled); }
void ShipPropertyGraph::SetTouchPriority(int priority) { m_button->setTouchPriority(priority); }

void ShipPropertyGraph::SetCallBackFunc(kv::Ref* target, kv::SEL_CallFuncN callback) {
  // A plain pointer, not retained: the target owns this graph, and retaining it from here would
  // make a cycle that keeps both alive.
  m_target = target;
  m_callback = callback;
}

void ShipPropertyGraph::OnPressed(kv::Ref*, uint32_t) {
  // The callback runs before the button is disabled, so an enabled state it sets on this graph is
  // overwritten. The graph must still exist when it returns, as the next line uses it.
  if (m_target && m_callback) (m_target->*m_callback)(this);
  SetEnable(false);
}
