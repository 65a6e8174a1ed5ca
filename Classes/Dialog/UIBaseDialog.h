#pragma once
// The shared modal dialog: a 9-slice board centred on the visible screen with a title bar and a
// button bar of up to three buttons; it swallows every touch outside its own buttons.
//
// Built when it enters the scene (once): touch as a swallowing one-by-one handler at priority
// −(its z order); the board "com_dialog_bg_board9.png" of GetSize(); the title bar
// "com_dialog_title_board9.png" (board width × 0.965 × 68, top at board height − 20) with the
// title in kFontTTFName 48; the button bar "com_dialog_btn_board9.png" (board width × 0.965 × 96,
// bottom at 20); the buttons (112 × 96, the style's normal and pressed 9-slices, the config's tag,
// the icon centred, the dialog's touch priority) at ButtonX(count, bar width), half the bar high.
// Configs beyond the third are ignored; configs set after entering change nothing.
//
// A release inside a button calls BtnCallback(button, TouchUpInside). The base version passes it
// to the callback set with SetCallBack. The dialog stays alive through its own callback even
// when the receiver removes it.

#include <vector>

#include "Core/Layer.h"
#include "Dialog/UIDialogBtnConfig.h"
#include "UI/Control.h"

namespace kv {
class ControlButton;
class Scale9Sprite;
}  // namespace kv

class UIBaseDialog : public kv::Layer {
 public:
  static constexpr float kDefaultWidth = 374;
  static constexpr float kDefaultHeight = 413;
  static constexpr float kButtonWidth = 112;
  static constexpr float kButtonHeight = 96;
  static constexpr int kMaxButtons = 3;

  static UIBaseDialog* create();
  static UIBaseDialog* create(const kv::Size& size);
  bool init() override;
  virtual bool init(const kv::Size& size);
  void onEnter() override;
  // Also drops the buttons' hold on this dialog (a control retains its targets), so a removed
  // dialog is freed.
  void cleanup() override;

  void SetCallBack(kv::Ref* target, kv::SEL_CCControlHandler handler);
  void SetButtonEnable(bool enabled);
  const kv::Size& GetSize() const { return m_size; }
  // No effect before the board exists (the dialog has not entered the scene yet).
  void AddToBoard(kv::Node* node, int zOrder);
  virtual void BtnCallback(kv::Ref* sender, uint32_t controlEvent);

  void AddButtonConfig(const UIDialogBtnConfig& config) { m_buttonConfigs.push_back(config); }
  const std::vector<kv::ControlButton*>& GetButtons() const { return m_buttons; }
  kv::Scale9Sprite* GetBoard() const { return m_board; }
  kv::Scale9Sprite* GetButtonBar() const { return m_buttonBar; }
  void SetTitle(const std::string& title) { m_title = title; }

  // The x of each of `count` buttons (1-3) on a bar `barWidth` wide; empty for other counts.
  static std::vector<float> ButtonX(int count, float barWidth);

  bool onTouchBegan(kv::Touch* touch) override { return true; }

 protected:
  std::vector<UIDialogBtnConfig> m_buttonConfigs;

 private:
  void Build();
  void OnButton(kv::Ref* sender, uint32_t controlEvent);

  kv::Size m_size{kDefaultWidth, kDefaultHeight};
  std::string m_title;
  std::vector<kv::ControlButton*> m_buttons;  // children of the button bar
  kv::Scale9Sprite* m_board = nullptr;        // a child
  kv::Scale9Sprite* m_buttonBar = nullptr;    // a child of the board
  kv::Ref* m_callbackTarget = nullptr;        // must outlive the dialog (its parent or an ancestor)
  kv::SEL_CCControlHandler m_callback = nullptr;
};
