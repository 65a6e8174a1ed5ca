#pragma once
// Where loading hands over until the main menu exists: the title art and one line in the
// loading label's font saying whether a save file was found. The main menu replaces this scene
// (LoadingScene's last step is the only caller).

#include "Core/Scene.h"

class TitlePlaceholderScene : public kv::Scene {
 public:
  // saveExisted: 1 when a save file existed at loading, else 0.
  static TitlePlaceholderScene* scene(int saveExisted);
  bool init(int saveExisted);
  void onEnter() override;
  void onExit() override;

  int GetSaveExisted() const { return m_saveExisted; }

 private:
  int m_saveExisted = 0;
  bool m_built = false;
};
