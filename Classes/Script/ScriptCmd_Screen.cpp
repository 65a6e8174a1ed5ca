#include "Script/ScriptCmd_Screen.h"

#include <algorithm>

#include "Actions/Actions.h"
#include "Assets/FileUtils.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Data/TextData.h"
#include "Script/ScreenLayer.h"
#include "Script/ScriptLabel.h"
#include "Script/ScriptManager.h"
#include "Sprites/Sprite.h"
#include "Sprites/TextureCache.h"

namespace {

constexpr float kMinFontSize = 8;
constexpr float kMaxFontSize = 128;
// Past the texture size every GPU draws: a label that big would fail or exhaust memory.
constexpr float kMaxBoxSide = 2048;

float Seconds(int frames) { return float(std::max(0, frames)) / 60.0f; }

kv::Vec2 OnVisibleScreen(const kv::Vec2& relative) {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  return kv::Vec2(visible.width * relative.x, visible.height * relative.y);
}

// The node at the end of the tag path below `root`, stepping through every tag; nullptr when a
// step finds no child.
kv::Node* Walk(kv::Node* root, const std::vector<int>& tags, size_t steps) {
  kv::Node* node = root;
  for (size_t i = 0; i < steps && node; ++i) node = node->getChildByTag(tags[i]);
  return node;
}

}  // namespace

bool ScriptCmd_ScreenFadeIn::Excute() {
  if (!m_hostLayer) return false;
  kv::Node* layer = m_hostLayer->getChildByTag(kScreenFadeLayerTag);
  if (!layer) {
    layer = ScreenLayer::create(m_color);
    if (!layer) return false;
    layer->setOpacity(0);
    m_hostLayer->addChild(layer, kScreenFadeLayerZ, kScreenFadeLayerTag);
  }
  // A fade out still running would remove the layer under the new colour.
  layer->stopAllActions();
  if (m_frames < 1)
    layer->setOpacity(m_color.a);
  else
    layer->runAction(kv::FadeTo::create(Seconds(m_frames), m_color.a));
  return false;
}

bool ScriptCmd_ScreenFadeOut::Excute() {
  if (!m_hostLayer) return false;
  // Whatever carries the tag, through plain node operations.
  FadeOutAndRemove(m_hostLayer->getChildByTag(kScreenFadeLayerTag), m_frames);
  return false;
}

std::string ScriptCmd_LabelFadeIn::FontFor(const std::string& fontText) {
  if (fontText.empty() || fontText == "Default1") return kFontTTFName;
  if (fontText == "Default2") return kFontTTFName2;
  if (fontText == "Default3") return kFontTTFName3;
  return fontText;  // the font cache refuses a name that breaks the path rule
}

float ScriptCmd_LabelFadeIn::ClampFontSize(int size) {
  return std::clamp(float(size), kMinFontSize, kMaxFontSize);
}

float ScriptCmd_LabelFadeIn::ClampBoxSide(int side) {
  return std::clamp(float(side), 0.0f, kMaxBoxSide);
}

bool ScriptCmd_LabelFadeIn::Excute() {
  if (!m_manager) return false;
  ScriptLabel* label = ScriptLabel::create(
      TextData::GetString(m_args.textId), FontFor(TextData::GetString(m_args.fontTextId)),
      ClampFontSize(m_args.fontSize),
      kv::Size(ClampBoxSide(m_args.boxWidth), ClampBoxSide(m_args.boxHeight)),
      kv::TextHAlignment::CENTER);
  if (!label) return false;
  label->setColor(m_args.color);
  label->setPosition(OnVisibleScreen(m_args.relative));
  label->enableShadow(kv::Size(2, -2), 200, 1);
  m_manager->addChild(label, kScriptDialogueZ, m_args.tag);
  if (m_args.fadeFrames > 0) {
    label->setOpacity(0);
    label->runAction(kv::FadeIn::create(Seconds(m_args.fadeFrames)));
  }
  return false;
}

bool ScriptCmd_LabelFadeOut::Excute() {
  if (!m_manager || m_tag < 0) return false;
  // Whatever carries the tag, through plain node operations.
  FadeOutAndRemove(m_manager->getChildByTag(m_tag), m_frames);
  return false;
}

bool ScriptCmd_ImageCreate::Excute() {
  if (!m_manager || !kv::FileUtils::isSafeRelativeName(m_file)) return false;
  kv::Sprite* sprite = kv::Sprite::create(m_file);
  if (!sprite) return false;
  if (kv::Texture2D* texture = sprite->getTexture())
    kv::TextureCache::getInstance()->removeTexture(texture);
  if (m_path.empty()) return false;
  kv::Node* parent = Walk(m_manager, m_path, m_path.size() - 1);
  if (!parent) return false;
  sprite->setPosition(m_absolute ? m_position : OnVisibleScreen(m_position));
  parent->addChild(sprite, m_z, m_path.back());
  return false;
}

bool ScriptCmd_ImageRemove::Excute() {
  if (!m_manager || m_path.empty()) return false;
  if (kv::Node* node = Walk(m_manager, m_path, m_path.size()))
    node->removeFromParentAndCleanup(true);
  return false;
}
