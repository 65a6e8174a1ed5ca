#pragma once
// Shared pieces of the script widget and command suites: a callback target that records what ran
// and when. Scripts are played with the engine suites' fixture (ScriptEngineTestSupport.h).

#include <functional>
#include <string>
#include <vector>

#include "Base/Ref.h"

namespace kv::test {

// A callback target: each of its member functions appends its name and the frame it ran on.
class CallRecorder : public kv::Ref {
 public:
  static CallRecorder* create();
  bool init() { return true; }
  void Finish() { Note("finish"); }
  void Resume() { Note("resume"); }
  void EndOfText() { Note("end-of-text"); }

  std::vector<std::string> calls;  // every call so far, by name
  std::vector<int> frames;         // `frame` at each call
  int frame = 0;                   // set by the test as it steps
  // Runs on each call, so a test can look at the world at that moment.
  std::function<void(const std::string&)> onCall;

 private:
  void Note(const std::string& name);
};

}  // namespace kv::test
