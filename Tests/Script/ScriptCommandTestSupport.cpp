/*
 * Logs each callback's name and frame before calling onCall, so the hook finds the call already
 * listed.
 */
#include "ScriptCommandTestSupport.h"

namespace kv::test {

CallRecorder* CallRecorder::create() { return kv::createAutoreleased<CallRecorder>(); }

void CallRecorder::Note(const std::string& name) {
  calls.push_back(name);
  frames.push_back(frame);
  if (onCall) onCall(name);
}

}  // namespace kv::test
