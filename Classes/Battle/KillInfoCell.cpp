/*
 * Keeps two labels for the cell's whole life and rebuilds only the picture, so SetData can fill
 * the same cell again with a different type. The labels come from init, and SetData writes to them
 * unchecked, so init must have succeeded first.
 */
#include "Battle/KillInfoCell.h"

#include <algorithm>

#include "Data/StageData.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"

namespace {

constexpr const char* kFont = "fonts/Impact.ttf";
constexpr float kFontSize = 20;

}  // namespace

KillInfoCell* KillInfoCell::create() { return kv::createAutoreleased<KillInfoCell>(); }

bool KillInfoCell::init() {
  if (!kv::TableViewCell::init()) return false;
  setContentSize(kv::Size(kWidth, kHeight));
  m_scoreLabel = kv::LabelTTF::create("0 PTS", kFont, kFontSize);
  m_scoreLabel->setPosition(kWidth / 2, 160);
  addChild(m_scoreLabel, 1);
  m_killLabel = kv::LabelTTF::create("X 0", kFont, kFontSize);
  m_killLabel->setPosition(kWidth / 2, 20);
  addChild(m_killLabel, 1);
  return true;
}

void KillInfoCell::SetData(int typeId, int killCount, int killScore) {
  m_typeId = typeId;
  // Clearing the pointer matters as much as removing the child: for an unknown type nothing below
  // sets it again.
  if (m_picture) {
    m_picture->removeFromParentAndCleanup(true);
    m_picture = nullptr;
  }
  if (const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId)) {
    m_picture = kv::Sprite::createWithSpriteFrameName(type->image + ".png");
    m_picture->setPosition(kWidth / 2, kHeight / 2);
    addChild(m_picture);
  }
  m_scoreLabel->setString(std::to_string(std::max(killScore, 0)) + " PTS");
  m_killLabel->setString("x " + std::to_string(std::max(killCount, 0)));
}
