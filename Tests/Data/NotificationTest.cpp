// The notifications GameData posts, in order: the screens rely on "UpdateCoin" coming before
// "UpdateBuyUnit" and "UpdateExp" before "UpdateWExp".
#include <gtest/gtest.h>

#include "Base/Ref.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "LogCapture.h"

#include <functional>

namespace {

// Runs parallel to the selectors array in the test: index i pairs a notification name with the
// handler that records it, so both must keep the same order.
const char* const kNames[] = {"UpdateCoin", "UpdateBuyUnit", "UpdateExp", "UpdateWExp", "UpdateWStar"};

// Each handler appends its own notification's name to one shared list, so posted keeps the order
// across different names, which separate counters would lose.
class Recorder : public kv::Ref {
 public:
  std::vector<std::string> posted;
  void onCoin(kv::Ref*) { posted.push_back("UpdateCoin"); }
  void onBuyUnit(kv::Ref*) { posted.push_back("UpdateBuyUnit"); }
  void onExp(kv::Ref*) { posted.push_back("UpdateExp"); }
  void onWExp(kv::Ref*) { posted.push_back("UpdateWExp"); }
  void onWStar(kv::Ref*) { posted.push_back("UpdateWStar"); }
};

using Names = std::vector<std::string>;

TEST(GameDataNotifications, SequenceOfEveryCounterChange) {
  kv::RefPtr<Recorder> held(new Recorder());  // the centre retains its observers: a heap object
  // Gives up the reference that came with new, so held alone owns the recorder until the centre
  // retains it.
  held->release();
  Recorder& recorder = *held;
  auto* center = kv::NotificationCenter::getInstance();
  const kv::SEL_Notification selectors[] = {
      notification_selector(Recorder::onCoin), notification_selector(Recorder::onBuyUnit),
      notification_selector(Recorder::onExp), notification_selector(Recorder::onWExp),
      notification_selector(Recorder::onWStar)};
  for (int i = 0; i < 5; ++i) center->addObserver(&recorder, selectors[i], kNames[i], nullptr);

  GameData* game = GameData::GetInstance();
  game->Init();
  std::vector<uint8_t> good;
  ASSERT_TRUE(writeSaveFile(SaveImage(), good));
  // The cases run in order on one GameData, each starting from the state the previous one left. An
  // amount of 0 or a false second argument expects an empty list.
  const struct {
    const char* what;
    std::function<void()> act;
    Names expected;
  } cases[] = {
      {"AddExp(-50, true)", [&] { game->AddExp(-50, true); }, {"UpdateExp", "UpdateWExp"}},
      {"AddExp(0, true)", [&] { game->AddExp(0, true); }, {}},
      {"AddExp(10, false)", [&] { game->AddExp(10, false); }, {}},
      {"AddCoin(5, true)", [&] { game->AddCoin(5, true); }, {"UpdateCoin", "UpdateBuyUnit"}},
      {"AddCoin(0, true)", [&] { game->AddCoin(0, true); }, {}},
      {"AddStar(1, true)", [&] { game->AddStar(1, true); }, {"UpdateWStar"}},
      {"AddStar(1, false)", [&] { game->AddStar(1, false); }, {}},
      {"a loaded save", [&] { game->LoadFromBuffer(good); }, {"UpdateWStar"}},
      {"a rejected save",
       [&] {
         // Three bytes are too short for a save, yet the refused load still posts "UpdateWStar",
         // as a successful one does.
         kv::test::LogCapture refusal;
         game->LoadFromBuffer({1, 2, 3});
         EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "shorter than"));
       },
       {"UpdateWStar"}},
  };
  for (const auto& c : cases) {
    // Drops what earlier calls posted, so the comparison sees this case alone.
    recorder.posted.clear();
    c.act();
    EXPECT_EQ(recorder.posted, c.expected) << c.what;
  }
  // The centre outlives this test; without this the recorder would stay registered and go on
  // recording in later tests.
  center->removeAllObservers(&recorder);
}

}  // namespace
