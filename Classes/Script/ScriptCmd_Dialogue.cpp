/*
 * Builds the caption and the dialogue board on the map layer and leaves the typing, fading and
 * closing to a CTextBox. Each Excute creates its background nodes, pushes them to the box as
 * controls, gives the box the resume callback if the script waits, and then adds the box to the
 * layer. The return value is true just when that callback was handed over, because closing the box
 * is what wakes the script.
 */
#include "Script/ScriptCmd_Dialogue.h"

#include <string>

#include "Battle/MapLayerHelper.h"
#include "Common/Fonts.h"
#include "Common/ImageSprite.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Data/TextData.h"
#include "Script/CTextBox.h"
#include "Script/ScriptCmd_Screen.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"

namespace {

constexpr float kDesignWidth = 1024;

// The caption.
constexpr float kTopBarHeight = 50;
constexpr float kBottomBarHeight = 100;
constexpr float kCaptionMargin = 50;
constexpr kv::Vec2 kCaptionTextAt{50, 80};
constexpr int kCaptionWaitFrames = 180;

// The dialogue board.
constexpr float kBoardLift = 30;
constexpr kv::Vec2 kPortraitAt{78, 24};
constexpr kv::Vec2 kSpeakerAt{268, 130};
constexpr float kSpeakerFontSize = 24;
constexpr float kMessageLeft = 200;
constexpr float kMessageTop = 120;
constexpr int kMessageWaitFrames = 160;
constexpr float kMessageFadeSeconds = 0.2f;
constexpr int kLinesPerPage = 2;

// A sprite of a picture file whose texture leaves the shared cache at once: the sprite keeps it,
// so it goes with the sprite.
kv::Sprite* UncachedImageSprite(const std::string& file) {
  kv::Sprite* sprite = CreateImageSprite(file);
  if (sprite && sprite->getTexture())
    kv::TextureCache::getInstance()->removeTexture(sprite->getTexture());
  return sprite;
}

// Looks for an atlas frame first and then for a single file. The file's texture alone is dropped
// from the cache, since an atlas texture is shared with other frames.
kv::Sprite* Portrait(int id) {
  const std::string name = "role_" + std::to_string(id) + ".png";
  if (kv::SpriteFrameCache::getInstance()->spriteFrameByName(name))
    return kv::Sprite::createWithSpriteFrameName(name);
  const std::string file = "head/" + name;
  kv::Sprite* sprite = kv::Sprite::create(file);
  if (sprite && sprite->getTexture())
    kv::TextureCache::getInstance()->removeTexture(sprite->getTexture());
  return sprite;
}

void GiveCallback(CTextBox* box, const ScriptResume& resume) {
  if (resume) box->SetCallBack(resume.GetTarget(), resume.GetSelector());
}

}  // namespace

bool ScriptCmd_Text::Excute() {
  if (!m_hostLayer) return false;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // The text gets the visible width less a 50 point margin on both sides: 1024 leaves 924.
  CTextBox* box =
      CTextBox::create(TextData::GetString(m_textId), visible.width - 2 * kCaptionMargin,
                       kLinesPerPage, kCaptionWaitFrames);
  // The box is made before the bars, so a failure here leaves no bars behind on the layer.
  if (!box) return false;
  // The bars start at alpha 0 and stay invisible until the box, which gets them through
  // PushControl, fades them in.
  kv::LayerColor* top =
      kv::LayerColor::create(kv::Color4B(0, 0, 0, 0), visible.width, kTopBarHeight);
  kv::LayerColor* bottom =
      kv::LayerColor::create(kv::Color4B(0, 0, 0, 0), visible.width, kBottomBarHeight);
  top->setPosition(0, visible.height - kTopBarHeight);
  bottom->setPosition(0, 0);
  m_hostLayer->addChild(top, kScriptDialogueZ);
  m_hostLayer->addChild(bottom, kScriptDialogueZ);
  box->setPosition(kCaptionTextAt);
  box->PushControl(top);
  box->PushControl(bottom);
  // With no callback nothing could wake the script, so the command does not wait then, even if the
  // record asks for it.
  const bool wait = m_wait && m_callback;
  if (wait) GiveCallback(box, m_callback);
  m_hostLayer->addChild(box, kScriptDialogueZ);
  return wait;
}

bool ScriptCmd_Dialogue::Excute() {
  if (!m_hostLayer) return false;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  if (m_unitId >= 0) m_hostLayer->SetIsUnitStateIconShow(m_unitId, true);

  kv::Sprite* board = UncachedImageSprite("menu/ui_dialogbox_board.png");
  if (!board) return false;
  // Anchored at the middle of its lower edge, so the position is the screen's centre line and the
  // height of the board's bottom.
  board->setAnchorPoint(kv::Vec2(0.5f, 0));
  board->setPosition(visible.width * 0.5f, kBoardLift);
  // Without this the portrait and the name, children of the board, would keep their full opacity
  // while the board fades.
  board->setCascadeOpacityEnabled(true);
  m_hostLayer->addChild(board, kScriptDialogueZ);

  if (m_portraitId >= 0) {
    // A picture that cannot be found just leaves the board without a portrait; the dialogue still
    // runs.
    if (kv::Sprite* portrait = Portrait(m_portraitId)) {
      portrait->setAnchorPoint(kv::Vec2(0.5f, 0));
      portrait->setPosition(kPortraitAt);
      board->addChild(portrait);
    }
  }

  kv::LabelTTF* speaker =
      kv::LabelTTF::create(TextData::GetString(m_speakerTextId), kFontTTFName, kSpeakerFontSize);
  speaker->setPosition(kSpeakerAt);
  speaker->enableShadow(kv::Size(2, -2), 200, 1);
  board->addChild(speaker);

  // The text width follows the board: one 1000 points wide gives 800 - 12 = 788.
  CTextBox* box = CTextBox::create(TextData::GetString(m_messageTextId),
                                   board->getContentSize().width * 0.8f - 12, kLinesPerPage,
                                   kMessageWaitFrames);
  if (!box) return false;
  // The message's left edge is set for a 1024 wide screen, and half the extra width keeps it in
  // step with the centred board: at 1280 it is 128 + 200 = 328.
  box->setPosition((visible.width - kDesignWidth) * 0.5f + kMessageLeft, kMessageTop);
  // Pushing the board is enough, as its children follow its opacity.
  box->PushControl(board);
  box->SetFadeTime(kMessageFadeSeconds);
  const bool wait = m_wait && m_callback;
  if (wait) GiveCallback(box, m_callback);
  // Set whether or not the script waits, so the unit icons also go off when the script has already
  // gone on.
  box->SetFinishCallBack(m_hostLayer, callfunc_selector(MapLayerHelper::AllUnitStateIconShowOff));
  m_hostLayer->addChild(box, kScriptDialogueZ);
  return wait;
}
