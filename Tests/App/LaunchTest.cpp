// The launch sequence and the first two scenes, headless: the design-resolution table, what the
// launch sets, the frames from the logo to the title with the loading label's dots, the save
// result handed on, and damaged packaged data stopping the loading.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "App/DesignResolution.h"
#include "App/IdentityHolders.h"
#include "App/LoadingScene.h"
#include "App/LogoScene.h"
#include "AppTestSupport.h"
#include "Assets/AssetsManager.h"
#include "Assets/UserDefault.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Common/Fonts.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "LogCapture.h"
#include "Menu/GameMainMenu.h"
#include "Net/UIUpdateNoticeLayer.h"
#include "Net/UpdateServer.h"
#include "Text/LabelTTF.h"

namespace {

using kv::TargetPlatform;
using kv::test::ShellTest;

struct ResolutionCase {
  TargetPlatform platform;
  float width, height;
  std::optional<kv::Size> design;  // nullopt: none set, the frame is used as is
};

TEST_F(ShellTest, LaunchChoosesTheDesignResolutionForEveryRow) {
  const kv::Size wide(1136, 640), medium(960, 640), square(1024, 768);
  const ResolutionCase cases[] = {
      {TargetPlatform::iPad, 2048, 1536, square},
      {TargetPlatform::iPad, 1136, 640, square},
      {TargetPlatform::iPhone, 1136, 640, std::nullopt},
      {TargetPlatform::iPhone, 960, 640, medium},
      {TargetPlatform::iPhone, 1334, 750, medium},
      {TargetPlatform::Android, 1920, 1080, wide},   // 1.78
      {TargetPlatform::Android, 800, 480, wide},     // 1.67
      {TargetPlatform::Android, 1280, 800, wide},    // 1.6
      {TargetPlatform::Android, 1264, 800, wide},    // exactly 1.58
      {TargetPlatform::Android, 1263, 800, medium},  // just below 1.58
      {TargetPlatform::Android, 480, 320, medium},   // 1.5
      {TargetPlatform::Android, 1184, 800,
       medium},  // exactly 1.48 (a float quotient says 1.4799999)
      {TargetPlatform::Android, 740, 500, medium},   // exactly 1.48 again
      {TargetPlatform::Android, 1183, 800, square},  // just below 1.48
      {TargetPlatform::Android, 1024, 768, square},  // 1.33
      {TargetPlatform::Android, 640, 1136, square},  // portrait
      {TargetPlatform::Linux, 1264, 800, wide},
      {TargetPlatform::Other, 1184, 800, medium},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(std::string(kv::targetPlatformName(c.platform)) + " " + std::to_string(c.width) +
                 " x " + std::to_string(c.height));
    kv::Application::setTargetPlatformOverride(c.platform);
    launch(c.width, c.height);
    kv::GLView* view = director()->getOpenGLView();
    ASSERT_EQ(view->hasDesignResolution(), c.design.has_value());
    if (c.design) {
      EXPECT_EQ(view->getDesignResolutionSize(), *c.design);
    } else {
      EXPECT_EQ(view->getDesignResolutionSize(), kv::Size(c.width, c.height));
    }
  }
}

TEST(DesignResolutionTest, SizesOfNothingTakeTheSmallestRatio) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const kv::Size bad[] = {
      {0, 0}, {1136, 0}, {-1, 640}, {nan, 640}, {1136, std::numeric_limits<float>::infinity()}};
  for (const kv::Size& size : bad) {
    EXPECT_EQ(ChooseDesignResolution(TargetPlatform::Android, size), kv::Size(1024, 768));
  }
}

TEST_F(ShellTest, LaunchSetsSearchPathFrameRateFontsAndRunsTheLogo) {
  kv::FileUtils::getInstance()->setSearchPaths({"elsewhere", "more"});
  director()->setAnimationInterval(1.0 / 30.0);
  launch();
  EXPECT_EQ(kv::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"iphone"});
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(kFontTTFName, "fonts/Impact.ttf");
  EXPECT_EQ(kFontTTFName2, "fonts/Trans.ttf");
  EXPECT_EQ(kFontTTFName3, "fonts/Round.ttf");
  EXPECT_EQ(TextData::GetString(2243), "Loading");
  step();
  EXPECT_NE(running<LogoScene>(), nullptr);
}

TEST_F(ShellTest, LaunchSeedsTheRandomSourceAndSetsTheIdentityHolders) {
  auto firstDraw = [](uint64_t seed) { return kv::Random48(seed).nextDouble(); };
  // From the wall-clock seconds, when no seed is fixed.
  kv::setLaunchSeedOverride(std::nullopt);
  const uint64_t before = static_cast<uint64_t>(std::time(nullptr));
  launch();
  const double draw = kv::random01();
  const uint64_t after = static_cast<uint64_t>(std::time(nullptr));
  bool matched = false;
  for (uint64_t t = before; t <= after; ++t) matched = matched || draw == firstDraw(t);
  EXPECT_TRUE(matched) << "the first draw after the launch is not from the clock's seconds";
  // A fixed seed (the host's --seed) wins over the clock.
  kv::setLaunchSeedOverride(7);
  launch();
  EXPECT_EQ(kv::random01(), firstDraw(7));
  kv::setLaunchSeedOverride(std::nullopt);

  EXPECT_EQ(VirtualUDID::GetInstance()->GetUDID(), "notuse");
  EXPECT_TRUE(VirtualUDID::GetInstance()->IsInitOK());
  EXPECT_EQ(ChainUDID::GetInstance()->GetUDID(), "notuse");
  EXPECT_TRUE(ChainUDID::GetInstance()->IsInitOK());
  // The save file records them, and the host's empty device identifier (no host here).
  const SaveImage image = GameData::GetInstance()->MakeImage();
  EXPECT_EQ(image.identity[0], "notuse");
  EXPECT_EQ(image.identity[1], "notuse");
  EXPECT_EQ(image.identity[2], "");
}

TEST_F(ShellTest, LaunchGoesOnWhenTheTextTableIsMissing) {
  // A resource tree without data/text.bin: texts stay empty, labels still have their fonts.
  const std::string root = writable() + "no_texts";
  std::filesystem::create_directories(root + "/iphone");
  kv::FileUtils::getInstance()->setResourceRoot(root);
  kv::test::LogCapture refusals;  // of every file the empty tree lacks
  launch();
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "the text table did not load"));
  EXPECT_EQ(kFontTTFName, "fonts/Impact.ttf");
  step();
  EXPECT_NE(running<LogoScene>(), nullptr);
}

TEST_F(ShellTest, BackgroundPausesAndForegroundStopsEffectsFromBeforeThePause) {
  launch();
  step();
  kv::NullAudioBackend* audio = kv::AudioEngine::getInstance()->getNullBackend();
  audio->clearCalls();
  m_app->enterBackground();
  EXPECT_FALSE(director()->isAnimating());
  m_app->enterForeground();
  EXPECT_TRUE(director()->isAnimating());
  std::vector<kv::AudioOp> ops;
  for (const kv::AudioCall& call : audio->calls()) ops.push_back(call.op);
  using kv::AudioOp;
  const std::vector<AudioOp> expected = {AudioOp::PauseMusic, AudioOp::PauseAllEffects,
                                         AudioOp::ResumeMusic, AudioOp::ResumeAllEffects,
                                         AudioOp::StopAllEffects};
  EXPECT_EQ(ops, expected);
}

// (step reached, dots on the label) as the loading scene shows them.
struct StepDots {
  int step;
  int dots;
  bool operator==(const StepDots&) const = default;
};

int countDots(const std::string& label, const std::string& base) {
  if (label.compare(0, base.size(), base) != 0) return -1;
  std::string rest = label.substr(base.size());
  int dots = 0;
  while (rest.compare(0, 2, " .") == 0) {
    ++dots;
    rest.erase(0, 2);
  }
  return rest.empty() ? dots : -1;
}

TEST_F(ShellTest, HeadlessLaunchReachesTheTitleThroughLogoAndLoadingSteps) {
  launch();
  // The first frame starts the logo; its 3.5 s run 210 frames and hand over on the last.
  step();
  LogoScene* logo = running<LogoScene>();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetCube()->getOpacity(), 0);
  EXPECT_NE(kv::TextureCache::getInstance()->textureForKey("logo_cube.png"), nullptr);
  EXPECT_EQ(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 210);
  EXPECT_EQ(kv::TextureCache::getInstance()->textureForKey("logo_cube.png"), nullptr)
      << "dropped on exit";
  EXPECT_EQ(kv::TextureCache::getInstance()->textureForKey("logo_text.png"), nullptr);

  const std::string base = TextData::GetString(2243);
  std::vector<StepDots> seen;
  int framesToTitle = stepUntil(
      [&] {
        if (LoadingScene* loading = running<LoadingScene>()) {
          StepDots now{loading->GetStep(), countDots(loading->GetLabel()->getString(), base)};
          if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
        }
        return running<GameMainMenu>() != nullptr;
      },
      600);
  // Ten frames reach step 7 (0, 1, two more textures, three sheets, pack, save, notice); with no
  // update server the notice layer closes after its 0.1 s (6 frames); step 8 runs the frame after.
  EXPECT_EQ(framesToTitle, 10 + 6 + 1);
  const std::vector<StepDots> expected = {{1, 0}, {2, 1}, {3, 1}, {4, 2},
                                          {5, 3}, {6, 3}, {7, 4}, {8, 5}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(running<GameMainMenu>()->GetSaveExists()) << "no save file: the title is told so";
}

TEST_F(ShellTest, AHandOverRunsItsSceneInsteadOfTheTitleOrDeclinesAndLoadingStays) {
  int handedSave = -1;
  kv::RefPtr<kv::Scene> battle;
  LoadingScene::SetHandOver([&](int saveExisted) {
    handedSave = saveExisted;
    battle = kv::Scene::create();
    return battle.get();
  });
  launch();
  ASSERT_GT(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 0);
  // The same frames as to the title (the previous case), then the hand-over's scene.
  EXPECT_EQ(stepUntil([&] { return battle && director()->getRunningScene() == battle.get(); }, 600),
            10 + 6 + 1);
  EXPECT_EQ(handedSave, 0);

  // A hand-over that makes nothing leaves the loading scene on screen, its steps done.
  int asked = 0;
  LoadingScene::SetHandOver([&](int) -> kv::Scene* {
    ++asked;
    return nullptr;
  });
  launch();
  ASSERT_GT(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 0);
  step(60);
  EXPECT_EQ(asked, 1);
  ASSERT_NE(running<LoadingScene>(), nullptr);
  EXPECT_EQ(running<LoadingScene>()->GetStep(), 8);

  // Without one, the title again.
  LoadingScene::SetHandOver(nullptr);
  launch();
  EXPECT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 600), 0);
}

TEST_F(ShellTest, LoadingLabelIsTheWordThenOneDotPerStep) {
  // The dots are the only ones: the text itself ends in none.
  launch();
  const std::pair<int, const char*> table[] = {{0, "Loading"},
                                               {1, "Loading"},
                                               {2, "Loading ."},
                                               {4, "Loading . ."},
                                               {8, "Loading . . . . ."}};
  for (const auto& [step, label] : table)
    EXPECT_EQ(LoadingScene::LabelText(step), label) << "step " << step;
}

// Where a node's anchor point lands in the design area.
kv::Vec2 worldPosition(const kv::Node* node) {
  return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The first child (at any depth) that is a T.
template <class T>
T* findChild(kv::Node* node) {
  for (kv::Node* child : node->getChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* deeper = findChild<T>(child)) return deeper;
  }
  return nullptr;
}

TEST_F(ShellTest, LaunchScreensAreCentredOnTheVisiblePartOfTheDesign) {
  // Screens as wide as the design, cropped at the sides (16:10), and cropped at the top and bottom
  // (a phone longer than 16:9).
  const kv::Size screens[] = {{1136, 640}, {1280, 800}, {2340, 1080}};
  for (const kv::Size& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
    launch(screen.width, screen.height);
    const kv::Vec2 origin = director()->getVisibleOrigin();
    const kv::Size visible = director()->getVisibleSize();
    const kv::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

    step();
    LogoScene* logo = running<LogoScene>();
    ASSERT_NE(logo, nullptr);
    const kv::Vec2 cube = worldPosition(logo->GetCube());
    EXPECT_NEAR(cube.x, centre.x, 0.01);
    EXPECT_NEAR(cube.y, centre.y + logo->GetCube()->getContentSize().height / 2, 0.01);

    ASSERT_GT(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 0);
    LoadingScene* loading = running<LoadingScene>();
    const kv::Vec2 label = worldPosition(loading->GetLabel());
    EXPECT_NEAR(label.x, centre.x - 50, 0.01);
    EXPECT_NEAR(label.y, centre.y - 120, 0.01);
    kv::Sprite* title = findChild<kv::Sprite>(loading);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(worldPosition(title).x, centre.x, 0.01);
    EXPECT_NEAR(worldPosition(title).y, origin.y + visible.height * 0.6f, 0.01);

    ASSERT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 600), 0);
    kv::Sprite* titleArt = findChild<kv::Sprite>(running<GameMainMenu>());
    ASSERT_NE(titleArt, nullptr);
    EXPECT_NEAR(worldPosition(titleArt).x, centre.x, 0.01);
    EXPECT_NEAR(worldPosition(titleArt).y, origin.y + visible.height * 0.6f, 0.01);
  }
}

TEST_F(ShellTest, ContentHasEveryFrameAndFileTheShellNames) {
  // A missing frame would only show the engine's placeholder, so nothing else notices it.
  launch();
  ASSERT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 800), 0);
  const char* const frames[] = {
      "com_btn9_red.png",          "com_btn9_red_hl.png",
      "com_btn9_yellow.png",       "com_btn9_yellow_hl.png",
      "com_btn9_dark.png",         "com_btn9_dark_hl.png",
      "com_icon_ok.png",           "com_icon_cancel.png",
      "com_dialog_bg_board9.png",  "com_dialog_title_board9.png",
      "com_dialog_btn_board9.png", "mainmenu_title_text.png",
  };
  for (const char* frame : frames) {
    EXPECT_NE(kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame), nullptr) << frame;
  }
  const char* const files[] = {
      "logo_cube.png",  "logo_text.png",   "mainmenu.png",           "mainmenu.plist",
      "ships.png",      "inbattle.png",    "commonUI.png",           "ships.plist",
      "inbattle.plist", "commonUI.plist",  "anim/anim_inbattle.xml", "data/story1.bin",
      "data/text.bin",  "data/config.bin", "data/stage.bin",
  };
  for (const char* file : files)
    EXPECT_TRUE(kv::FileUtils::getInstance()->isFileExist(file)) << file;
  for (const std::string* font : {&kFontTTFName, &kFontTTFName2, &kFontTTFName3}) {
    EXPECT_TRUE(kv::FileUtils::getInstance()->isFileExist(*font)) << *font;
  }
}

TEST_F(ShellTest, LoadingRunsOneStepAFrameUntilTheNotice) {
  launch();
  ASSERT_GT(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 0);
  LoadingScene* loading = running<LoadingScene>();
  // Steps 0, 1, the two other textures, the three sheets, the pack, the save, the notice.
  const int expectedSteps[] = {1, 2, 2, 3, 3, 3, 4, 5, 6, 7};
  for (int expected : expectedSteps) {
    step();
    EXPECT_EQ(loading->GetStep(), expected);
  }
  EXPECT_TRUE(loading->IsBusy());
  EXPECT_NE(kv::TextureCache::getInstance()->textureForKey("commonUI.png"), nullptr);
  EXPECT_NE(kv::SpriteFrameCache::getInstance()->spriteFrameByName("com_icon_ok.png"), nullptr);
}

TEST_F(ShellTest, NoticeStepStartsExactlyOneDownload) {
  // A loopback port nothing listens on: the download starts, fails, and loading goes on.
  kv::UserDefault::getInstance()->setStringForKey(UpdateServerKey::kHost, "127.0.0.1:9");
  launch();
  ASSERT_GT(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 0);
  LoadingScene* loading = running<LoadingScene>();
  std::set<UIUpdateNoticeLayer*> layers;
  std::set<int> tasks;
  const int frames = stepUntil(
      [&] {
        if (running<LoadingScene>() == loading) {
          for (kv::Node* child : loading->getChildren()) {
            if (auto* notice = dynamic_cast<UIUpdateNoticeLayer*>(child)) {
              EXPECT_EQ(notice->getZOrder(), LoadingScene::kNoticeZOrder);
              layers.insert(notice);
              if (notice->getTaskId() >= 0) tasks.insert(notice->getTaskId());
            }
          }
        }
        return running<GameMainMenu>() != nullptr;
      },
      60 * 30);
  kv::UserDefault::getInstance()->setStringForKey(UpdateServerKey::kHost, "");
  ASSERT_GT(frames, 0) << "loading went on after the failed notice";
  EXPECT_EQ(layers.size(), 1u);
  EXPECT_EQ(tasks.size(), 1u);
}

TEST_F(ShellTest, TitleIsToldWhenASaveFileExisted) {
  launch();
  ASSERT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 800), 0);
  // A save with progress: one without reads as no save on the title whatever the loading says.
  GameData::GetInstance()->SetCurChapterID(0);
  ASSERT_TRUE(GameData::GetInstance()->Save());

  launch();
  ASSERT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 800), 0);
  EXPECT_TRUE(running<GameMainMenu>()->GetSaveExists());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ShellTest, DamagedDownloadedDataStopsLoadingAndIsRemoved) {
  const std::string packaged = kv::test::builtResources() + "/iphone/data/";
  struct Case {
    const char* file;
    std::string bytes;
  };
  const std::string config = readFile(packaged + "config.bin");
  const std::string stage = readFile(packaged + "stage.bin");
  ASSERT_GT(config.size(), 16u);
  ASSERT_GT(stage.size(), 16u);
  std::string flipped = stage;
  flipped[flipped.size() / 2] ^= 0x5A;
  const Case cases[] = {
      {"config.bin", "not a data file"},
      {"config.bin", config.substr(0, config.size() - 1)},  // integrity trailer cut short
      {"stage.bin", flipped},                               // digest no longer matches
      {"stage.bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + std::to_string(c.bytes.size()) + " bytes");
    kv::clearRecordedMessageBoxes();
    // Downloaded update data overrides the packaged file.
    writeFile(writable() + "update_dlc/data/" + c.file, c.bytes);
    kv::UserDefault::getInstance()->setStringForKey(kv::AssetsManager::kCurrentVersionKey, "7");
    kv::UserDefault::getInstance()->setStringForKey(kv::AssetsManager::kDownloadedVersionKey, "8");

    kv::test::LogCapture refusal;
    launch();
    ASSERT_GT(stepUntil([] { return running<LoadingScene>() != nullptr; }, 400), 0);
    LoadingScene* loading = running<LoadingScene>();
    step(120);
    EXPECT_TRUE(refusal.containsAt(
        kv::LogLevel::Error, c.file == std::string("config.bin") ? "config: " : "catalogue: "));

    EXPECT_EQ(running<LoadingScene>(), loading) << "the loading scene stays on screen";
    EXPECT_TRUE(loading->IsStopped());
    EXPECT_EQ(loading->GetStep(), 1);
    ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(kv::recordedMessageBoxes()[0].text,
              "The file data is corrupt. Please restart game or  remove the application and "
              "download again from "
              "Store.");
    EXPECT_EQ(kv::recordedMessageBoxes()[0].title, "Error");
    EXPECT_FALSE(std::filesystem::exists(writable() + "update_dlc"));
    EXPECT_EQ(
        kv::UserDefault::getInstance()->getStringForKey(kv::AssetsManager::kCurrentVersionKey, "x"),
        "");
    EXPECT_EQ(kv::UserDefault::getInstance()->getStringForKey(
                  kv::AssetsManager::kDownloadedVersionKey, "x"),
              "");
  }
  // The next launch uses the packaged files again and gets through.
  launch();
  EXPECT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 800), 0);
}

TEST_F(ShellTest, DamagedArtAndOptionalDataNeverStopTheLaunch) {
  // Files the launch and loading can do without: each one damaged (through the update folder,
  // which overrides the packaged copy) still reaches the title, with no corruption message.
  const std::string garbage = "\x89PNG\r\n\x1a\n\xff\xff\xff\xff not really";
  const std::string badPlist =
      "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict><key>com_icon_ok.png</key><dict>"
      "<key>frame</key><string>{{-5,99999},{-1,nan}}</string><key>rotated</key><string>maybe</"
      "string>"
      "</dict></dict><key>metadata</key><dict><key>textureFileName</key><string>../../x.png</"
      "string>"
      "</dict></dict></plist>";
  const char* const files[] = {
      "logo_cube.png",    "logo_text.png",  "mainmenu.png",
      "mainmenu.plist",   "ships.png",      "commonUI.png",
      "ships.plist",      "commonUI.plist", "anim/anim_inbattle.xml",
      "data/story1.bin",  "data/text.bin",  "data/notice.bin",
      "fonts/Impact.ttf",
  };
  for (const char* file : files) {
    for (const std::string* bytes : {&garbage, &badPlist}) {
      SCOPED_TRACE(std::string(file) + (bytes == &garbage ? ", garbage" : ", a broken plist"));
      std::filesystem::remove_all(writable() + "update_dlc");
      writeFile(writable() + "update_dlc/" + file, *bytes);
      kv::clearRecordedMessageBoxes();
      kv::test::LogCapture refusals;  // of the damaged file, and of what then lacks it
      launch();
      EXPECT_GT(stepUntil([] { return running<GameMainMenu>() != nullptr; }, 800), 0);
      for (const kv::MessageBoxCall& box : kv::recordedMessageBoxes())
        EXPECT_NE(box.text, LoadingScene::kCorruptMessage);
      step(2);  // the title scene draws
    }
  }
}

TEST_F(ShellTest, DamagedPackagedCatalogueStopsLoadingWithTheMessageOnce) {
  // No update data at all: the packaged file itself is bad.
  const std::string root = writable() + "bad_package";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/iphone");
  std::filesystem::copy(kv::test::builtResources() + "/iphone/data", root + "/iphone/data",
                        std::filesystem::copy_options::recursive);
  writeFile(root + "/iphone/data/stage.bin", "truncated");
  kv::FileUtils::getInstance()->setResourceRoot(root);
  kv::test::LogCapture refusals;  // of the catalogue, and of the art this tree leaves out
  launch();
  step(500);
  EXPECT_EQ(refusals.count("catalogue: "), 1u);
  LoadingScene* loading = running<LoadingScene>();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->IsStopped());
  ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u);
  EXPECT_EQ(kv::recordedMessageBoxes()[0].text, LoadingScene::kCorruptMessage);
}

}  // namespace
