#pragma once
// The records that talk to the player through a typed text on the map layer (z 1000); with the
// wait flag the script resumes when the text box closes (after its last page and its wait).
//
//   7  ScriptCmd_Text: a caption between two black bars (visible width × 50 along the top, × 100
//      along the bottom) that fade in and out with it; two lines a page, 180 frames of wait,
//      typed from (50, 80).
//   23 ScriptCmd_Dialogue: the board "menu/ui_dialogbox_board.png" centred at the bottom (30
//      points up) with the portrait (the atlas frame "role_<id>.png", else the file
//      "head/role_<id>.png"; none for a negative id) and the speaker's name, and the message
//      typed on it: two lines a page, 160 frames of wait. The highlighted unit (when 0 or more)
//      shows its state icon until the box closes, when every unit's icon goes off. The board and
//      a portrait file leave the shared texture cache at once (their sprites keep them).

#include "Script/ScriptCmd.h"

class ScriptCmd_Text : public ScriptCmd {
 public:
  ScriptCmd_Text(int textId, bool wait) : m_textId(textId), m_wait(wait) {}
  bool Excute() override;

 private:
  int m_textId;
  bool m_wait;
};

class ScriptCmd_Dialogue : public ScriptCmd {
 public:
  ScriptCmd_Dialogue(int speakerTextId, int messageTextId, int unitId, int portraitId, bool wait)
      : m_speakerTextId(speakerTextId),
        m_messageTextId(messageTextId),
        m_unitId(unitId),
        m_portraitId(portraitId),
        m_wait(wait) {}
  bool Excute() override;

 private:
  int m_speakerTextId;
  int m_messageTextId;
  int m_unitId;
  int m_portraitId;
  bool m_wait;
};
