#pragma once
// The console's three abstract faces: what receives input events (ConsoleActionDelegate), the
// controller that edits and runs the input line (ConsoleController), and the display it writes
// to (ConsoleView). The view holds its delegate without owning it; the controller attaches
// itself to a view with SetView and detaches with SetView(nullptr) or Release().

#include <string>

#include "Console/ConsoleEntries.h"

namespace ConsoleLib {

class ConsoleView;

class ConsoleActionDelegate {
 public:
  virtual ~ConsoleActionDelegate() = default;
  // True when the event did what its kind asks (see ConsoleControllerBase).
  virtual bool OnEvent(const ConsoleActionData& data) = 0;
};

class ConsoleController : public ConsoleActionDelegate {
 public:
  virtual bool Init() = 0;
  virtual void Release() = 0;
  virtual void SetView(ConsoleView* view) = 0;
  virtual ConsoleView* GetView() = 0;
};

class ConsoleView {
 public:
  virtual ~ConsoleView() = default;
  virtual void SetActionDelegate(ConsoleActionDelegate* delegate) = 0;
  virtual ConsoleActionDelegate* GetActionDelegate() = 0;
  // Stored and returned; nothing else reads it.
  virtual void SetLineMaxCharCount(unsigned count) = 0;
  virtual unsigned GetLineMaxCharCount() = 0;
  // The output line (each call replaces the last) and the input line.
  virtual void OutputLine(const std::string& text) = 0;
  virtual void OutputInput(const std::string& text) = 0;
  // The cursor: the index in the input in front of which the next character goes.
  virtual void SetPromptPos(unsigned index) = 0;
  virtual unsigned GetPromptPos() = 0;
};

}  // namespace ConsoleLib
