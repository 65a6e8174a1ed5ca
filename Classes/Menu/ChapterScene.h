#pragma once
// The world map: one marker per chapter of the story on "map/worldmap.tmx" ("chapter" objects by
// position id, its "bgm" music), the picture "map/worldmap.png" in a scroll view at zoom 1.2.
//
// A chapter is shown when it is ungated (or gated without required stages), or when every
// required stage has a campaign record with a star; one whose position id the map lacks is not
// shown. A passed chapter shows "story_chapter_b.png", disabled; an open one "story_chapter_r.png"
// with its ring, crosshair lines and bobbing marker. The hint box shows the hint text of the last
// open chapter.
//
// Choosing an open chapter with rounds stores it and its first round as the campaign position and
// saves; then the round's opening cut-scene plays, or the round map opens and saves once it is
// built. A chapter without rounds does nothing. The scene loads "chapterUI" and unloads it on
// leaving.

#include <vector>

#include "Core/Layer.h"

namespace kv {
class Menu;
class MenuItem;
class Scene;
class ScrollView;
}  // namespace kv
struct ChapterData;
class TutorialTextBox;

class ChapterScene : public kv::Layer {
 public:
  static constexpr const char* kWorldMap = "map/worldmap.tmx";
  static constexpr const char* kWorldPicture = "map/worldmap.png";
  static constexpr float kZoom = 1.2f;

  static kv::Scene* scene();
  static ChapterScene* create();

  // Whether the chapter's gate lets it show, by the save's campaign records (the position is
  // checked separately).
  static bool IsChapterOpen(const ChapterData& chapter);

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void ChapterCallback(kv::Ref* sender);

  // The chapter markers shown, in story order (the button's tag is the chapter id).
  const std::vector<kv::MenuItem*>& GetChapterButtons() const { return m_buttons; }
  TutorialTextBox* GetHintBox() const { return m_hint; }
  int GetHintTextId() const { return m_hintTextId; }
  kv::ScrollView* GetScrollView() const { return m_scroll; }

 private:
  void Build();
  void DecorateOpenChapter(kv::Node* container, const kv::Vec2& at);

  bool m_built = false;
  kv::ScrollView* m_scroll = nullptr;  // a child
  kv::Menu* m_menu = nullptr;          // on the picture
  TutorialTextBox* m_hint = nullptr;   // a child, when a chapter is open
  int m_hintTextId = -1;
  std::vector<kv::MenuItem*> m_buttons;
};
