/*
 * Blocks the screen with a colour layer and an optional text. The default text is fetched in init
 * and the children are built on first entry, so a colour or text set between the two is the one
 * shown.
 */
#include "Dialog/LayerVoidTouch.h"

#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Data/TextData.h"
#include "Text/LabelTTF.h"

namespace {
constexpr int kPendingTextId = 2243;
}

LayerVoidTouch* LayerVoidTouch::create() { return kv::createAutoreleased<LayerVoidTouch>(); }

bool LayerVoidTouch::init() {
  if (!kv::Layer::init()) return false;
  m_text = TextData::GetString(kPendingTextId);
  return true;
}

void LayerVoidTouch::onEnter() {
  setTouchMode(kv::TouchMode::OneByOne);
  setSwallowsTouches(true);
  setTouchPriority(-getZOrder());
  setTouchEnabled(true);
  kv::Layer::onEnter();
  // Entering again keeps the existing children; a second colour layer would darken the screen
  // further.
  if (m_built) return;
  m_built = true;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  addChild(kv::LayerColor::create(m_color, visible.width, visible.height));
  if (!m_text.empty()) {
    kv::LabelTTF* label = kv::LabelTTF::create(m_text, kFontTTFName, kFontTTFNormalSize);
    label->setPosition(visible.width / 2, visible.height / 2);
    addChild(label);
  }
}
