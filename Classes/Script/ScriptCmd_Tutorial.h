#pragma once
// The records of the tutorials: the battle's controls, the player actions a script waits for, the
// hints that point at things, and the assistant.
//
//   27 ScriptCmd_ShowPlayView: the battle's play controls shown or hidden.
//   28 ScriptCmd_EnableTouch: the map layer's touches on or off; touches in progress are forgotten.
//   29–32 ScriptCmd_Control: the manager's control request (type 1 tap a buy button, 2 touch near
//      a tile, 3 select a unit, 4 press a command button) with the resume callback; waits for the
//      battle input to run it.
//   34 ScriptCmd_SetMoney: the player's coins (below 0 counts as 0), then "UpdateCoin" and
//      "UpdateBuyUnit" are posted.
//   35 ScriptCmd_ArrowText: a TutorialTextBox with the text, its arrow turned to the direction and
//      its tip on the position; 38 ScriptCmd_TouchHandEffect: the "touch_hand" animation for ever
//      (nothing when the pack lacks it). With the screen flag the position is a screen offset
//      (ScriptScreenPosition) and the node goes on the map layer (z 20 for the box, 160 for the
//      hand); otherwise it is a tile and the node goes on the map node (z 15). Both join the
//      manager's UI list under their tag.
//   36, 39, 47 ScriptCmd_DeleteArrowText, ScriptCmd_RemoveTouchHandEffect,
//      ScriptCmd_DeleteAssistant: the UI list's node with the tag goes (nothing for a negative
//      tag).
//   46 ScriptCmd_Assistant: an assistant box that stays, placed by the map layer (which keeps one
//      at a time); with the wait flag the script resumes when its text has been typed out. Nothing,
//      and no wait, for a negative tag.

#include "Base/Geometry.h"
#include "Script/ScriptCmd.h"

// Where a screen offset measured from the centre of the 1024 × 768 design screen lands on this
// window (the director's window size): each coordinate keeps its distance from the nearer edge.
kv::Vec2 ScriptScreenPosition(const kv::Vec2& offset);

inline constexpr int kArrowTextScreenZ = 20;
inline constexpr int kTouchHandScreenZ = 160;
inline constexpr int kHintMapZ = 15;

class ScriptCmd_ShowPlayView : public ScriptCmd {
 public:
  explicit ScriptCmd_ShowPlayView(bool show) : m_show(show) {}
  bool Excute() override;

 private:
  bool m_show;
};

class ScriptCmd_EnableTouch : public ScriptCmd {
 public:
  explicit ScriptCmd_EnableTouch(bool enable) : m_enable(enable) {}
  bool Excute() override;

 private:
  bool m_enable;
};

class ScriptCmd_Control : public ScriptCmd {
 public:
  ScriptCmd_Control(int controlType, int targetId, const kv::Vec2& tile)
      : m_controlType(controlType), m_targetId(targetId), m_tile(tile) {}
  bool Excute() override;

 private:
  int m_controlType;
  int m_targetId;
  kv::Vec2 m_tile;
};

class ScriptCmd_SetMoney : public ScriptCmd {
 public:
  explicit ScriptCmd_SetMoney(int coins) : m_coins(coins) {}
  bool Excute() override;

 private:
  int m_coins;
};

class ScriptCmd_ArrowText : public ScriptCmd {
 public:
  ScriptCmd_ArrowText(int tag, int textId, const kv::Vec2& position, int direction, bool screen)
      : m_tag(tag),
        m_textId(textId),
        m_position(position),
        m_direction(direction),
        m_screen(screen) {}
  bool Excute() override;

 private:
  int m_tag;
  int m_textId;
  kv::Vec2 m_position;
  int m_direction;
  bool m_screen;
};

class ScriptCmd_TouchHandEffect : public ScriptCmd {
 public:
  ScriptCmd_TouchHandEffect(int tag, const kv::Vec2& position, bool screen)
      : m_tag(tag), m_position(position), m_screen(screen) {}
  bool Excute() override;

 private:
  int m_tag;
  kv::Vec2 m_position;
  bool m_screen;
};

// Ids 36, 39 and 47: one removal by tag from the manager's UI list.
class ScriptCmd_RemoveUITag : public ScriptCmd {
 public:
  explicit ScriptCmd_RemoveUITag(int tag) : m_tag(tag) {}
  bool Excute() override;

 private:
  int m_tag;
};
class ScriptCmd_DeleteArrowText : public ScriptCmd_RemoveUITag {
  using ScriptCmd_RemoveUITag::ScriptCmd_RemoveUITag;
};
class ScriptCmd_RemoveTouchHandEffect : public ScriptCmd_RemoveUITag {
  using ScriptCmd_RemoveUITag::ScriptCmd_RemoveUITag;
};
class ScriptCmd_DeleteAssistant : public ScriptCmd_RemoveUITag {
  using ScriptCmd_RemoveUITag::ScriptCmd_RemoveUITag;
};

class ScriptCmd_Assistant : public ScriptCmd {
 public:
  ScriptCmd_Assistant(int tag, int textId, bool wait)
      : m_tag(tag), m_textId(textId), m_wait(wait) {}
  bool Excute() override;

 private:
  int m_tag;
  int m_textId;
  bool m_wait;
};
