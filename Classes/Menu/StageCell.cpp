/*
 * Builds one row of a stage list once, then refills it on demand. init makes the board, name
 * label, stars and two side markers as children and keeps pointers to them; SetStage only changes
 * their text, colours and visibility. init must therefore have succeeded before SetStage is
 * called.
 */
#include "Menu/StageCell.h"

#include <algorithm>

#include "Common/Fonts.h"
#include "Menu/MenuParts.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"

StageCell* StageCell::create() { return kv::createAutoreleased<StageCell>(); }

bool StageCell::init() {
  if (!kv::TableViewCell::init()) return false;
  setContentSize(kv::Size(kWidth, kHeight));
  kv::Scale9Sprite* board =
      MenuBoard9("com_board9_fm_btn.png", kv::Size(kBoardWidth, kBoardHeight));
  board->setPosition(kWidth / 2, kHeight / 2);
  addChild(board);
  m_name = kv::LabelTTF::create("", kFontTTFName, 20);
  m_name->enableShadow(kv::Size(1, -1), 200, 1);
  m_name->setAnchorPoint(kv::Vec2(0, 0.5f));
  m_name->setPosition(20, kHeight / 2);
  addChild(m_name, 1);
  for (int i = 0; i < kStarCount; ++i) {
    m_stars[size_t(i)] = kv::Sprite::createWithSpriteFrameName("com_icon_star.png");
    m_stars[size_t(i)]->setScale(0.6f);
    // Star centres fall at x = 210, 245 and 280, for a cell 320 wide.
    m_stars[size_t(i)]->setPosition(kWidth - 110 + 35 * float(i), kHeight / 2);
    addChild(m_stars[size_t(i)], 1);
  }
  for (int i = 0; i < 2; ++i) {
    m_markers[size_t(i)] = kv::Sprite::createWithSpriteFrameName("com_select_icon.png");
    m_markers[size_t(i)]->setScale(0.6f);
    m_markers[size_t(i)]->setPosition(i == 0 ? 0 : kWidth, kHeight / 2);
    m_markers[size_t(i)]->setVisible(false);
    addChild(m_markers[size_t(i)], 2);
  }
  return true;
}

// Sets every part that varies between stages, so a cell filled a second time keeps nothing of its
// former stage.
void StageCell::SetStage(int stageId, const std::string& name, int stars, bool selected) {
  m_stageId = stageId;
  m_selected = selected;
  // Clamped first, so the getter and the colours agree: 5 is kept as 3, −2 as 0.
  m_litStars = std::clamp(stars, 0, kStarCount);
  m_name->setString(name);
  for (int i = 0; i < kStarCount; ++i)
    m_stars[size_t(i)]->setColor(i < m_litStars ? kv::Color3B(255, 255, 255)
                                                : kv::Color3B(128, 128, 128));
  for (kv::Sprite* marker : m_markers) marker->setVisible(selected);
}
