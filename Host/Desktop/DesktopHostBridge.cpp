/*
 * Shows tip dialogs over the running scene and ends the program when a quit question is confirmed.
 * One receiver serves all dialogs; its quits flag is set before each dialog is made, so a
 * confirmed notice does not end the program.
 */
#include "DesktopHostBridge.h"

#include "Core/Director.h"
#include "Core/Scene.h"
#include "Dialog/UIConfirmMenu.h"
#include "FrameHooks.h"

namespace kvhost {

// The dialog's receiver: a Ref of the bridge's, so it outlives every dialog it answers.
class DesktopHostBridge::Receiver : public kv::Ref {
 public:
  bool init() { return true; }
  bool quits = false;
  void Answered(kv::Node* answer) {
    if (quits && answer && answer->getTag() == UIConfirmMenu::kConfirm)
      kv::Director::getInstance()->end();
  }
};

DesktopHostBridge::DesktopHostBridge(std::function<void(const std::string&)> trace)
    : m_trace(std::move(trace)), m_receiver(kv::createAutoreleased<Receiver>()) {}

DesktopHostBridge::~DesktopHostBridge() = default;

void DesktopHostBridge::ShowTipDialog(const std::string& title, const std::string& text) {
  // messageLine is used for its escaping of line breaks; its own prefix is cut off.
  if (m_trace) m_trace("tip: " + messageLine(title, text).substr(std::string("message: ").size()));
  kv::Scene* scene = kv::Director::getInstance()->getRunningScene();
  // m_open can still hold a closed dialog, so its parent decides.
  if (!scene || (m_open && m_open->getParent())) return;
  const bool question = title.empty();
  m_receiver->quits = question;
  UIConfirmMenu* dialog =
      UIConfirmMenu::create(question ? UIConfirmMenu::kConfirm : 1, title, text, m_receiver.get(),
                            callfuncN_selector(Receiver::Answered));
  if (!dialog) return;
  scene->addChild(dialog, kDialogZ);
  m_open = dialog;
}

}  // namespace kvhost
