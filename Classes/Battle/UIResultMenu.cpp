/*
 * Shows the outcome of a battle and, on a win, records it. init fixes the stars and the mode; the
 * first onEnter builds either the victory or the defeat board and then saves. A victory goes in a
 * fixed order: stars set popping with the buttons locked, medals judged, the record written, the
 * ace bonus added. Each star reports to EnableCallBack when it settles, and the last one unlocks
 * the buttons. BtnCallback then restarts the battle or leaves for free mode, the stage's end
 * script or the round map.
 */
#include "Battle/UIResultMenu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/BattleExits.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/LayerColor.h"
#include "Data/GameConfigData.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "Units/Vehicle.h"

namespace {

constexpr int kVictoryTitleText = 2070;
constexpr int kDefeatTitleText = 2071;
constexpr int kFirstHintText = 2107;  // three hints: 2107, 2108, 2109
constexpr int kAceBonusText = 2123;
constexpr int kAceBonusUnitText = 2124;
constexpr const char* kAceFont = "fonts/Round.ttf";

constexpr const char* kStarFrame = "com_icon_star.png";
constexpr const char* kThreeStarMedal = "com_medal_3star_0.png";
constexpr const char* kDifficultyMedals[] = {"com_medal_easy_0.png", "com_medal_medium_0.png",
                                             "com_medal_hard_0.png"};
constexpr int kStarSounds[] = {23, 24, 25};

// Star x offsets from the board's centre, for one, two and three stars, in the order they pop.
const std::vector<std::vector<float>> kStarOffsets = {{0}, {-75, 75}, {0, -100, 100}};

}  // namespace

UIResultMenu* UIResultMenu::create(bool win, int baseHp, int stage, int hardLevel) {
  return kv::createAutoreleased<UIResultMenu>(win, baseHp, stage, hardLevel);
}

int UIResultMenu::StarsForBaseHp(int baseHp) {
  // At the edges, 10 gives one star, 11 and 19 give two, and 20 gives three. The result is never
  // below 1, which BuildVictory relies on when it indexes the star offsets.
  if (baseHp <= 10) return 1;
  if (baseHp < 20) return 2;
  return 3;
}

UIResultMenu::Medals UIResultMenu::MedalsFor(const StageSaveData* record, int hardLevel,
                                             int stars) {
  Medals medals;
  if (!record) return medals;
  // Guards the index into the medal names; a level outside 0 to 2 earns no difficulty medal.
  const bool knownLevel = hardLevel >= 0 && hardLevel < int(std::size(kDifficultyMedals));
  // A level beaten before counts from 0 (a record's level below 0 is no level).
  const int completed = std::max(record->hardLevel, 0);
  // The stars test covers a first win: a fresh record counts as level 0, so an easy win would fail
  // 0 > 0 and get no medal. Once a record has stars and level 1, a win at 2 earns the hard medal
  // and a win at 1 earns none.
  if (knownLevel && (record->stars <= 0 || hardLevel > completed))
    medals.difficulty = kDifficultyMedals[hardLevel];
  medals.threeStars = record->stars <= 2 && stars == 3;
  return medals;
}

int UIResultMenu::AceBonus(const std::vector<Vehicle*>& ships, int hardLevel) {
  const GameConfigData* config = GameConfigData::GetInstance();
  // Many ships at a large configured amount pass the int range long before the double's
  // precision matters.
  int64_t sum = 0;
  for (const Vehicle* ship : ships) {
    // A null ship counts as level 0 and, like any level outside 1 to 3, adds nothing.
    const int level = ship ? ship->GetAceLevel() : 0;
    if (level >= 1 && level <= 3) sum += config->GetAceToExp(level);
  }
  double bonus = double(sum);
  // Level 1 keeps the plain sum. For example, a sum of 105 at level 2 with a rate of 1.5 gives
  // 157.5, floored to 157.
  if (hardLevel == 0) bonus *= config->GetAceToExpEasyModeRate();
  if (hardLevel == 2) bonus *= config->GetAceToExpHardModeRate();
  bonus = std::floor(bonus);
  // Clamped while still a double, since converting a value outside the int range is undefined.
  return int(std::clamp(bonus, 0.0, double(INT_MAX)));
}

bool UIResultMenu::init(bool win, int baseHp, int stage, int hardLevel) {
  if (!UIBaseDialog::init()) return false;
  m_win = win;
  m_baseHp = baseHp;
  m_stage = stage;
  m_hardLevel = hardLevel;
  // A defeat is rated as 0, giving one star that is neither shown nor recorded.
  m_stars = StarsForBaseHp(win ? baseHp : 0);
  // Read once here and kept, so recording and leaving agree on the mode even if the map layer is
  // gone by then.
  const MapLayerHelper* layer = MapLayerHelper::Peek();
  m_freeMode = layer && layer->IsFreeMode();
  SetTitle(TextData::GetString(win ? kVictoryTitleText : kDefeatTitleText));
  AddButtonConfig({UIDialogBtnConfig::kRed, "com_icon_restart.png", kRestartTag});
  AddButtonConfig(
      {UIDialogBtnConfig::kDark, win ? "com_icon_continue.png" : "com_icon_quit.png", kLeaveTag});
  return true;
}

void UIResultMenu::onEnter() {
  UIBaseDialog::onEnter();
  // A second entry must not build again: that would write the result and add the ace bonus twice.
  if (m_built) return;
  m_built = true;
  SoundArchive::GetInstance()->StopAllSFX();
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 128)), -3);
  if (m_win)
    BuildVictory();
  else
    BuildDefeat();
  // Comes last, so that the record and the experience from BuildVictory are in the save.
  GameData::GetInstance()->Save();
}

void UIResultMenu::BuildVictory() {
  SetButtonEnable(false);
  const kv::Size size = GetSize();
  const std::vector<float>& offsets = kStarOffsets[size_t(m_stars - 1)];
  static const kv::SEL_CallFunc kSounds[] = {callfunc_selector(UIResultMenu::SoundCallBack1),
                                             callfunc_selector(UIResultMenu::SoundCallBack2),
                                             callfunc_selector(UIResultMenu::SoundCallBack3)};
  for (size_t i = 0; i < offsets.size(); ++i) {
    kv::Sprite* star = kv::Sprite::createWithSpriteFrameName(kStarFrame);
    star->setPosition(size.width / 2 + offsets[i], size.height * 0.65f);
    AddToBoard(star, 1);
    m_starSprites.push_back(star);
    Pop(star, float(i) * kPopDelay, kSounds[i], callfunc_selector(UIResultMenu::EnableCallBack));
  }

  // The medals compare with the record as it was before this result is written.
  GameData* save = GameData::GetInstance();
  const StageSaveData* record =
      m_freeMode ? save->GetFreeModeStage(m_stage) : save->GetStage(m_stage);
  AddMedals(MedalsFor(record, m_hardLevel, m_stars));
  RecordResult();

  const MapLayerHelper* layer = MapLayerHelper::Peek();
  m_aceBonus = layer ? AceBonus(layer->GetMyForce(), m_hardLevel) : 0;
  save->AddExp(m_aceBonus, true);
  m_aceLabel =
      kv::LabelTTF::create(TextData::GetString(kAceBonusText) + " " + std::to_string(m_aceBonus) +
                               " " + TextData::GetString(kAceBonusUnitText),
                           kAceFont, kFontTTFNormalSize);
  m_aceLabel->setPosition(size.width / 2, size.height / 3);
  AddToBoard(m_aceLabel, 1);
}

void UIResultMenu::AddMedals(const Medals& medals) {
  const kv::Size size = GetSize();
  const float centreX = size.width / 2;
  const float y = size.height / 2 - 20;
  const bool both = medals.threeStars && !medals.difficulty.empty();
  // Counted in steps of kPopDelay, three stars start at 0, 1 and 2, the difficulty medal at 3 and
  // the three-star medal at 4, or at 3 when it is alone.
  const float starsDelay = float(m_stars) * kPopDelay;
  if (!medals.difficulty.empty()) {
    m_difficultyMedal = kv::Sprite::createWithSpriteFrameName(medals.difficulty);
    m_difficultyMedal->setPosition(both ? centreX - 50 : centreX, y);
    AddToBoard(m_difficultyMedal, 1);
    Pop(m_difficultyMedal, starsDelay, callfunc_selector(UIResultMenu::SoundCallBack3), nullptr);
  }
  if (medals.threeStars) {
    m_threeStarMedal = kv::Sprite::createWithSpriteFrameName(kThreeStarMedal);
    m_threeStarMedal->setPosition(both ? centreX + 50 : centreX, y);
    AddToBoard(m_threeStarMedal, 1);
    Pop(m_threeStarMedal, both ? starsDelay + kPopDelay : starsDelay,
        callfunc_selector(UIResultMenu::SoundCallBack3), nullptr);
  }
}

// Scale 0 keeps the sprite unseen through the delay. It grows to 1.2 in 0.3 s, the sound plays at
// that peak, and settled runs after another 0.1 s, so 0.4 s past the delay.
void UIResultMenu::Pop(kv::Sprite* sprite, float delay, kv::SEL_CallFunc sound,
                       kv::SEL_CallFunc settled) {
  sprite->setScale(0);
  sprite->runAction(kv::Sequence::create(
      delay > 0 ? kv::DelayTime::create(delay) : nullptr, kv::ScaleTo::create(0.3f, 1.2f),
      kv::CallFunc::create(this, sound), kv::ScaleTo::create(0.1f, 1.0f),
      settled ? kv::CallFunc::create(this, settled) : nullptr));
}

void UIResultMenu::RecordResult() {
  GameData* save = GameData::GetInstance();
  // A free mode result stays in the free mode records; a campaign result goes into its own record
  // and is passed on to free mode as well.
  if (m_freeMode) {
    save->SetStageStar(m_stage, m_stars, true);
    save->SetCompleteHardLevel(m_stage, m_hardLevel, true);
    return;
  }
  save->SetStageStar(m_stage, m_stars, false);
  save->SetCompleteHardLevel(m_stage, m_hardLevel, false);
  save->UpdateStar();
  save->SetFreeModeStage(m_stage, m_stars, m_hardLevel);
}

void UIResultMenu::BuildDefeat() {
  const kv::Size size = GetSize();
  // Turns the random number into 0, 1 or 2: 0.5 becomes 50, and 50 % 3 = 2 picks the third hint,
  // text 2109.
  const int hint = int(std::floor(kv::random01() * 100)) % 3;
  m_hintLabel = kv::LabelTTF::create(TextData::GetString(kFirstHintText + hint), kFontTTFName,
                                     kFontTTFNormalSize);
  m_hintLabel->setDimensions(kv::Size(size.width * 0.8f, 0));
  m_hintLabel->setHorizontalAlignment(kv::TextHAlignment::CENTER);
  m_hintLabel->setPosition(size.width / 2, size.height * 0.55f);
  AddToBoard(m_hintLabel, 1);
}

void UIResultMenu::SoundCallBack1() { SoundArchive::GetInstance()->PlaySFX(kStarSounds[0]); }
void UIResultMenu::SoundCallBack2() { SoundArchive::GetInstance()->PlaySFX(kStarSounds[1]); }
void UIResultMenu::SoundCallBack3() { SoundArchive::GetInstance()->PlaySFX(kStarSounds[2]); }

void UIResultMenu::EnableCallBack() {
  m_settledStars += 1;
  if (m_settledStars == m_stars) SetButtonEnable(true);
}

void UIResultMenu::BtnCallback(kv::Ref* sender, uint32_t) {
  auto* button = dynamic_cast<kv::Node*>(sender);
  if (!button) return;
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  // Fetched before any removal, because a removed dialog has no parent; the branches below go on
  // using it.
  GameScene* scene = dynamic_cast<GameScene*>(getParent());
  if (button->getTag() == kRestartTag) {
    if (scene) {
      scene->SetRoundArgument(m_stage);
      scene->GameRestart();
    }
    // Removal hands this dialog to the pool, so it lives to the end of the frame.
    removeFromParentAndCleanup(true);
    return;
  }
  if (button->getTag() != kLeaveTag) return;
  if (m_freeMode) {
    ExitToFreeMode();
    return;
  }
  StageData* stages = StageData::GetInstance();
  // Stays empty after a defeat or for a stage the data does not know, which leads on to the round
  // map.
  const std::string script =
      m_win && stages->HasStage(m_stage) ? stages->GetEndScriptName(m_stage) : std::string();
  if (!script.empty() && scene) {
    SoundArchive::GetInstance()->StopMusic(false);
    removeFromParentAndCleanup(true);
    scene->SetRoundArgument(m_stage);
    scene->ToCinemaShow(true, script);
    return;
  }
  ExitToRoundMap(m_stage);
}
