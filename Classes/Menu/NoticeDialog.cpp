/*
 * Shows the notice held by TextData in a confirm box with a board size of its own.
 * ShowNoticeDialog limits the wanted size to the visible area, creates the box with no callback
 * target and adds it to the parent.
 */
#include "Menu/NoticeDialog.h"

#include <algorithm>
#include <string>

#include "Core/Director.h"
#include "Core/Node.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"

namespace {

// A message box whose board takes a size of its own: the base dialog asks for its size through
// the virtual init, which this answers.
class SizedConfirmMenu : public UIConfirmMenu {
 public:
  static SizedConfirmMenu* create(const kv::Size& size, const std::string& title,
                                  const std::string& message) {
    auto* dialog = new SizedConfirmMenu();
    // Must be set before init, which reaches the override below and reads this field.
    dialog->m_boardSize = size;
    if (!dialog->UIConfirmMenu::init(1, title, message, nullptr, nullptr)) {
      delete dialog;
      return nullptr;
    }
    dialog->autorelease();
    return dialog;
  }
  // Ignores the size passed in and gives the base dialog the stored one.
  bool init(const kv::Size&) override { return UIBaseDialog::init(m_boardSize); }

 private:
  kv::Size m_boardSize;
};

}  // namespace

// Each side is limited separately: 900 × 500 wanted on an 800 × 600 screen gives 800 × 500, so
// proportions may change.
kv::Size NoticeBoardSize(const kv::Size& wanted, const kv::Size& visible) {
  return kv::Size(std::min(wanted.width, visible.width), std::min(wanted.height, visible.height));
}

UIConfirmMenu* ShowNoticeDialog(kv::Node* parent, int z) {
  if (!parent) return nullptr;
  const TextData* texts = TextData::GetInstance();
  const kv::Size size =
      NoticeBoardSize(texts->GetNoticeBoardSize(), kv::Director::getInstance()->getVisibleSize());
  UIConfirmMenu* dialog =
      SizedConfirmMenu::create(size, texts->GetNoticeTitleString(), texts->GetNoticeString());
  if (dialog) parent->addChild(dialog, z);
  return dialog;
}
