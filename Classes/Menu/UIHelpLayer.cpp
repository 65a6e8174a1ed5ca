/*
 * Lays a dimmed, touch-catching page over the screen and fills it from a tile map. The first
 * onEnter calls Build, which picks the map by kind, places it on the stored centre and turns its
 * text objects into labels. Build stops early when the kind, map or text group is absent, leaving
 * what was added so far. The end or cancelling of a touch removes the page.
 */
#include "Menu/UIHelpLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Data/TextData.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"

UIHelpLayer* UIHelpLayer::create(int kind) { return kv::createAutoreleased<UIHelpLayer>(kind); }

bool UIHelpLayer::init(int kind) {
  if (!kv::Layer::init()) return false;
  m_kind = kind;
  setTouchMode(kv::TouchMode::OneByOne);
  return true;
}

const char* UIHelpLayer::MapFile(int kind) {
  switch (kind) {
    case kArmory: return "map/help_armory.tmx";
    case kShipyard: return "map/help_shipyard.tmx";
    case kRoundMap: return "map/help_roundmap.tmx";
    default: return "";
  }
}

// Works before or after the page is built: an early centre is kept for Build, a later one moves
// the map at once. The separate flag lets (0, 0) be a real choice rather than mean "not set".
void UIHelpLayer::SetPosition(const kv::Vec2& centre) {
  m_centre = centre;
  m_centreSet = true;
  if (m_map) m_map->setPosition(m_centre);
}

void UIHelpLayer::onEnter() {
  kv::Layer::onEnter();
  setTouchEnabled(true);
  if (m_built) return;
  m_built = true;
  Build();
}

// Priority and swallowing are set before the base call, so that the registration is made with
// them.
void UIHelpLayer::registerWithTouchDispatcher() {
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  kv::Layer::registerWithTouchDispatcher();
}

void UIHelpLayer::Build() {
  kv::Director* director = kv::Director::getInstance();
  const kv::Size win = director->getWinSize();
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 200), win.width, win.height), -1);
  if (!m_centreSet) {
    const kv::Vec2 origin = director->getVisibleOrigin();
    const kv::Size visible = director->getVisibleSize();
    m_centre = kv::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2);
  }

  const std::string file = MapFile(m_kind);
  if (file.empty()) {
    kv::logWarning("help: no page of kind %d", m_kind);
    return;
  }
  m_map = kv::TMXTiledMap::create(file);
  if (!m_map) return;  // the reader logged why
  m_map->setAnchorPoint(kv::Vec2(0.5f, 0.5f));
  m_map->setPosition(m_centre);
  addChild(m_map);
  // The picture is drawn by its layer, which holds the texture; the cache lets it go so leaving
  // the page frees it.
  if (kv::TMXLayer* image = m_map->layerNamed("image"))
    if (const kv::TmxTileset* tileset = image->getTileSet())
      if (!tileset->imageSource.empty())
        kv::TextureCache::getInstance()->removeTextureForKey(tileset->imageSource);

  kv::TMXObjectGroup* texts = m_map->objectGroupNamed("text");
  if (!texts) return;
  const float scale = director->getContentScaleFactor();
  // Scales below 1 count as 1, so the division never enlarges a box.
  const float divide = scale > 1 ? scale : 1;
  for (const kv::TmxProperties& object : texts->getObjects()) {
    const std::optional<int> textId = object.intValue("text_id");
    if (!textId || *textId < 0) continue;
    const std::optional<float> x = object.floatValue("x"), y = object.floatValue("y");
    const std::optional<float> w = object.floatValue("width"), h = object.floatValue("height");
    // The limits apply to the map's own numbers, before the division.
    if (!x || !y || !w || !h || *w < 0 || *h < 0 || *w > kMaxBoxSide || *h > kMaxBoxSide) {
      kv::logWarning("help %s: text %d has no usable box; skipped", file.c_str(), *textId);
      continue;
    }
    const float size = std::clamp(object.floatValue("font_size").value_or(kDefaultFontSize),
                                  kMinFontSize, kMaxFontSize);
    // At scale 2, a 200 × 60 object at (100, 40) gives a 100 × 30 box centred on (100, 35). The
    // font size is not divided.
    const kv::Size box(*w / divide, *h / divide);
    kv::LabelTTF* label =
        kv::LabelTTF::create(TextData::GetString(*textId), kFontTTFName, size, box,
                             kv::TextHAlignment::CENTER, kv::TextVAlignment::CENTER);
    // Object positions are the box's bottom-left corner, y up from the map's bottom.
    label->setPosition(*x / divide + box.width / 2, *y / divide + box.height / 2);
    m_map->addChild(label, 10);
    m_labels.push_back(label);
  }
}

// Removal may drop the last reference to this layer, so no member may be used after it.
void UIHelpLayer::onTouchEnded(kv::Touch*) { removeFromParentAndCleanup(true); }
