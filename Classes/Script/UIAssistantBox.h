#pragma once
// The assistant: a portrait beside a board on which a text of the text table is typed (a
// CTextBox of two lines per page). Placed by the battle map layer (tutorial hints, the waves'
// assistant messages); its origin is the top-left corner of the portrait.
//
// A box that stays keeps its text shown until something removes it; one that does not removes
// itself 300 frames after the text is complete plus its 0.1 s fade. The callback, when given,
// runs once when the text has been typed out (a waiting script resumes on it); the box keeps its
// target alive until then.

#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Core/Node.h"

class CTextBox;

class UIAssistantBox : public kv::Node {
 public:
  static UIAssistantBox* create(int textId, bool stays, kv::Ref* target = nullptr,
                                kv::SEL_CallFunc function = nullptr);

  void onEnter() override;
  void RemoveSelf();

  int GetTextId() const { return m_textId; }
  bool IsStaying() const { return m_stays; }
  CTextBox* GetTextBox() const { return m_textBox; }

  static constexpr float kBoardWidth = 408;
  static constexpr float kBoardHeight = 70;

 private:
  bool init(int textId, bool stays, kv::Ref* target, kv::SEL_CallFunc function);

  int m_textId = 0;
  bool m_stays = false;
  kv::RefPtr<kv::Ref> m_target;
  kv::SEL_CallFunc m_function = nullptr;
  bool m_built = false;
  CTextBox* m_textBox = nullptr;  // a child until it closes
};
