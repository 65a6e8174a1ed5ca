#pragma once
// A multi-line text in a vertical scroll view, for the descriptions of free mode and the shops.
//
// The label is wrapped to the view width and hangs from the top left of the content (anchor
// (0, 1)); with `shadow` it has a shadow (2, −2) at opacity 200. The scroll view is (view width +
// scroller offset, view height), the offset leaving room for the scroll bar ("com_scroller9.png",
// opacity 200, 10 points wide, along the right edge, shown only when the text scrolls). A text
// taller than the view makes the content the label's size, scrolled to the top; a shorter one
// makes the content the view's size, the text at its top. SetText resets the scroll to the top;
// SetViewSize rewraps the text to the new width.
//
// The node's own position is the view's bottom-left corner.

#include <string>

#include "Base/Geometry.h"
#include "Core/Node.h"
#include "Text/TextLayout.h"
#include "UI/ScrollView.h"

namespace kv {
class LabelTTF;
class Scale9Sprite;
}  // namespace kv

class UIScrollLabel : public kv::Node, public kv::ScrollViewDelegate {
 public:
  static constexpr float kScrollBarWidth = 10;

  static UIScrollLabel* create(const std::string& text, const std::string& font, float size,
                               kv::TextHAlignment alignment, const kv::Size& viewSize,
                               float scrollerOffset, bool shadow);
  using kv::Node::init;
  bool init(const std::string& text, const std::string& font, float size,
            kv::TextHAlignment alignment, const kv::Size& viewSize, float scrollerOffset,
            bool shadow);
  ~UIScrollLabel() override;

  void SetText(const std::string& text);
  void SetViewSize(const kv::Size& viewSize);
  const kv::Size& GetViewSize() const { return m_viewSize; }

  kv::LabelTTF* GetLabel() const { return m_label; }
  kv::ScrollView* GetScrollView() const { return m_scroll; }
  kv::Scale9Sprite* GetScrollBar() const { return m_bar; }

  void scrollViewDidScroll(kv::ScrollView* view) override;

 private:
  void Layout();
  void PlaceBar();

  kv::Size m_viewSize;
  float m_scrollerOffset = 0;
  kv::LabelTTF* m_label = nullptr;     // a child of the scroll view's container
  kv::ScrollView* m_scroll = nullptr;  // a child
  kv::Scale9Sprite* m_bar = nullptr;   // a child
};
