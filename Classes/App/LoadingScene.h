#pragma once
// The second scene: the title art and a loading text with growing dots while the game's data
// loads, one step a frame:
//
//   0 nothing                                   5 the save file (kept: did one exist?)
//   1 data/config.bin, data/stage.bin, new-game  6 the notice layer (z 160) starts the one notice
//     values, the first texture                    download; the step becomes 7 at once
//   2 the other textures, one a frame           7 waiting for the notice layer's finish callback,
//   3 the sprite sheets, one a frame               which moves to 8
//   4 the animation pack                        8 the story data file 1, then the main menu is
//                                                  told whether a save file existed
//
// After each step the label shows text 2243 and ⌊step × 0.625⌋ times " .". A damaged
// configuration or catalogue removes downloaded update data, shows the corruption message once
// and stops here; the scene stays on screen.
//
// The last step hands over to the main menu (GameMainMenu::scene), or to what a hand-over set by
// the host makes (the desktop host's --stage starts a battle there); a hand-over that makes no
// scene leaves this one running, and the host ends the launch.

#include <functional>
#include <string>

#include "Core/Scene.h"

namespace kv {
class LabelTTF;
}

class LoadingScene : public kv::Scene {
 public:
  static constexpr int kNoticeZOrder = 160;
  static constexpr const char* kCorruptMessage =
      "The file data is corrupt. Please restart game or  remove the application and download again "
      "from Store.";

  static LoadingScene* scene();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  int GetStep() const { return m_step; }
  bool IsBusy() const { return m_busy; }
  bool IsStopped() const { return m_stopped; }
  kv::LabelTTF* GetLabel() const { return m_label; }
  // The loading text for a step: text 2243 followed by the dots.
  static std::string LabelText(int step);

  // Makes the scene the last step runs instead of the main menu; saveExisted as the main menu
  // takes it. An empty hand-over puts the main menu back.
  using HandOver = std::function<kv::Scene*(int saveExisted)>;
  static void SetHandOver(HandOver handOver);

 private:
  void Step(float dt);
  // The notice layer's finish callback.
  void NoticeFinished();
  void Fail();
  void RefreshLabel();

  int m_step = 0;
  bool m_busy = false;
  bool m_stopped = false;
  size_t m_index = 0;
  int m_saveExisted = 0;
  kv::LabelTTF* m_label = nullptr;  // a child
};
