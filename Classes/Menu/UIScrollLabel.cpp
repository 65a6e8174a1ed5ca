/*
 * Shows wrapped text in a vertical scroll view with a bar that follows it. Text or view changes go
 * through Layout, which sizes the content, returns to the top and shows the bar only when the text
 * is taller than the view. Scrolling reaches PlaceBar through the delegate callback. The label,
 * scroll view and bar are made in init, which must come before the setters.
 */
#include "Menu/UIScrollLabel.h"

#include <algorithm>
#include <cmath>

#include "Menu/MenuParts.h"
#include "Sprites/Scale9Sprite.h"
#include "Text/LabelTTF.h"

namespace {

// A size that cannot be drawn counts as empty.
kv::Size sane(const kv::Size& size) {
  // NaN, infinite, zero and negative sides all become 0.
  auto side = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  return kv::Size(side(size.width), side(size.height));
}

}  // namespace

UIScrollLabel* UIScrollLabel::create(const std::string& text, const std::string& font, float size,
                                     kv::TextHAlignment alignment, const kv::Size& viewSize,
                                     float scrollerOffset, bool shadow) {
  return kv::createAutoreleased<UIScrollLabel>(text, font, size, alignment, viewSize,
                                               scrollerOffset, shadow);
}

bool UIScrollLabel::init(const std::string& text, const std::string& font, float size,
                         kv::TextHAlignment alignment, const kv::Size& viewSize,
                         float scrollerOffset, bool shadow) {
  if (!kv::Node::init()) return false;
  m_viewSize = sane(viewSize);
  m_scrollerOffset = std::isfinite(scrollerOffset) && scrollerOffset > 0 ? scrollerOffset : 0;
  // Height 0 leaves the label free to grow downwards, so its content size gives the wrapped text's
  // height.
  m_label = kv::LabelTTF::create(text, font, size, kv::Size(m_viewSize.width, 0), alignment);
  if (shadow) m_label->enableShadow(kv::Size(2, -2), 200, 1);
  m_label->setAnchorPoint(kv::Vec2(0, 1));
  m_scroll =
      kv::ScrollView::create(kv::Size(m_viewSize.width + m_scrollerOffset, m_viewSize.height));
  m_scroll->setDirection(kv::ScrollViewDirection::Vertical);
  m_scroll->setDelegate(this);
  m_scroll->getContainer()->addChild(m_label);
  addChild(m_scroll);
  m_bar = MenuBoard9("com_scroller9.png", kv::Size(kScrollBarWidth, m_viewSize.height));
  m_bar->setOpacity(200);
  m_bar->setAnchorPoint(kv::Vec2(1, 1));
  addChild(m_bar, 1);
  Layout();
  return true;
}

UIScrollLabel::~UIScrollLabel() {
  // The scroll view may outlive this destructor body, as children are released later, so it must
  // not keep a pointer to this delegate.
  if (m_scroll) m_scroll->setDelegate(nullptr);
}

// New text also loses the reader's scroll position, as Layout goes back to the top.
void UIScrollLabel::SetText(const std::string& text) {
  m_label->setString(text);
  Layout();
}

void UIScrollLabel::SetViewSize(const kv::Size& viewSize) {
  m_viewSize = sane(viewSize);
  // The new width rewraps the text, so this must precede Layout, which reads the resulting height.
  m_label->setDimensions(kv::Size(m_viewSize.width, 0));
  m_scroll->setViewSize(kv::Size(m_viewSize.width + m_scrollerOffset, m_viewSize.height));
  Layout();
}

void UIScrollLabel::Layout() {
  const kv::Size text = m_label->getContentSize();
  const bool taller = text.height > m_viewSize.height;
  // Content is never shorter than the view, which keeps short text at the top: the label hangs by
  // its top-left corner from the content's height.
  const kv::Size content = taller ? kv::Size(m_viewSize.width, text.height) : m_viewSize;
  m_scroll->setContentSize(content);
  m_label->setPosition(0, content.height);
  // The top of the content at the top of the view.
  m_scroll->setContentOffset(kv::Vec2(0, m_viewSize.height - content.height));
  m_bar->setVisible(taller);
  PlaceBar();
}

void UIScrollLabel::scrollViewDidScroll(kv::ScrollView*) { PlaceBar(); }

void UIScrollLabel::PlaceBar() {
  if (!m_bar || !m_scroll) return;
  const float content = m_scroll->getContentSize().height;
  const float view = m_viewSize.height;
  // Returning here also keeps the divisions below from a zero content height or zero travel.
  if (content <= view || content <= 0) {
    m_bar->setContentSize(kv::Size(kScrollBarWidth, view));
    m_bar->setPosition(m_viewSize.width + m_scrollerOffset, view);
    return;
  }
  // The bar takes the visible share of the text, but at least twice its own width: view 200 and
  // content 800 give 50 if that minimum is lower.
  const float barHeight = std::max(kScrollBarWidth * 2, view * view / content);
  // Offset runs from view − content (top shown) to 0 (bottom shown).
  const float travel = content - view;
  // Clamped so that an offset beyond either end leaves the bar inside the view. With view 200,
  // content 800 and a bar of 50, offset −300 is 300 of 600 scrolled, putting the bar's top at 200
  // − 150 × 0.5 = 125.
  const float scrolled =
      std::clamp(m_scroll->getContentOffset().y - (view - content), 0.0f, travel);
  m_bar->setContentSize(kv::Size(kScrollBarWidth, barHeight));
  m_bar->setPosition(m_viewSize.width + m_scrollerOffset,
                     view - (view - barHeight) * scrolled / travel);
}
