// A node may remove itself or its parent from inside any of its callbacks: nothing crashes, no
// freed memory is touched (the asan build checks), and the removed node's remaining timers and
// actions never fire, not even later in the same frame.

#include <functional>

#include "Actions/CompositeActions.h"
#include "Core/Action.h"
#include "Core/ActionManager.h"
#include "Core/Layer.h"
#include "Core/NotificationCenter.h"
#include "CoreTestSupport.h"
#include "Input/TouchDispatcher.h"

namespace {

using kv::test::CoreTest;

// Runs a function on its first step (a minimal instant action for these tests).
class CallAction : public kv::ActionInstant {
 public:
  static CallAction* create(std::function<void(kv::Node*)> fn) {
    auto* a = new CallAction();
    a->m_fn = std::move(fn);
    a->autorelease();
    return a;
  }
  void update(float) override {
    if (m_fn && getTarget()) m_fn(getTarget());
  }
  CallAction* clone() const override { return create(m_fn); }

 private:
  std::function<void(kv::Node*)> m_fn;
};

enum class Where { OnEnter, Update, Timer, Action, Touch, Notification };
enum class Victim { Self, Parent };

int g_alive = 0;

class Subject : public kv::Layer {
 public:
  static Subject* create(Where where, Victim victim, int* lateFires) {
    auto* s = new Subject();
    s->m_where = where;
    s->m_victim = victim;
    s->m_lateFires = lateFires;
    s->init();
    s->autorelease();
    return s;
  }
  Subject() { ++g_alive; }
  ~Subject() override { --g_alive; }

  void onEnter() override {
    kv::Layer::onEnter();
    if (m_where == Where::OnEnter) strike();
  }
  void onExit() override {
    kv::NotificationCenter::getInstance()->removeAllObservers(this);
    kv::Layer::onExit();
  }
  void arm() {
    switch (m_where) {
      case Where::OnEnter:
        break;
      case Where::Update:
        scheduleUpdate();
        break;
      case Where::Timer:
        schedule(schedule_selector(Subject::strikeTimer));
        break;
      case Where::Action:
        runAction(CallAction::create([this](kv::Node*) { strike(); }));
        break;
      case Where::Touch:
        setTouchMode(kv::TouchMode::OneByOne);
        setTouchEnabled(true);
        break;
      case Where::Notification:
        kv::NotificationCenter::getInstance()->addObserver(
            this, notification_selector(Subject::strikeObserver), "Strike", nullptr);
        break;
    }
    // Registered after the striking callback: each must be dead once the node is removed. A
    // timer and an instant action would run later in the same phase as the strike; the delayed
    // call would run a few frames on.
    schedule(schedule_selector(Subject::late));
    auto countLate = [this](kv::Node*) { ++*m_lateFires; };
    if (m_where == Where::Action) runAction(CallAction::create(countLate));
    runAction(kv::Sequence::create(kv::DelayTime::create(0.03f), CallAction::create(countLate)));
  }
  void update(float) override { strike(); }
  void strikeTimer(float) { strike(); }
  void strikeObserver(kv::Ref*) { strike(); }
  bool onTouchBegan(kv::Touch*) override {
    strike();
    return true;
  }
  void late(float) { ++*m_lateFires; }

 private:
  void strike() {
    kv::Node* victim = m_victim == Victim::Self ? static_cast<kv::Node*>(this) : getParent();
    if (victim) victim->removeFromParentAndCleanup(true);
  }
  Where m_where = Where::Update;
  Victim m_victim = Victim::Self;
  int* m_lateFires = nullptr;
};

const char* name(Where w) {
  switch (w) {
    case Where::OnEnter: return "onEnter";
    case Where::Update: return "update";
    case Where::Timer: return "timer";
    case Where::Action: return "action";
    case Where::Touch: return "touch";
    case Where::Notification: return "notification";
  }
  return "?";
}

TEST_F(CoreTest, NodeRemovingItselfOrItsParentFromAnyCallback) {
  for (Where where : {Where::OnEnter, Where::Update, Where::Timer, Where::Action, Where::Touch,
                      Where::Notification}) {
    for (Victim victim : {Victim::Self, Victim::Parent}) {
      SCOPED_TRACE(testing::Message() << name(where) << (victim == Victim::Self ? ", self" : ", parent"));
      kv::Scene* scene = runScene();
      kv::RefPtr<kv::Node> parent(kv::Node::create());  // read after it may have been removed
      scene->addChild(parent.get());
      int lateFires = 0;
      const int aliveBefore = g_alive;
      Subject* s = Subject::create(where, victim, &lateFires);
      s->arm();
      parent->addChild(s);  // onEnter strikes here for the onEnter case
      director()->getOpenGLView()->handleTouchBegan(1, 10, 10);
      director()->getOpenGLView()->handleTouchEnded(1, 10, 10);
      kv::NotificationCenter::getInstance()->postNotification("Strike");
      step(3);
      EXPECT_EQ(lateFires, 0);
      EXPECT_EQ(parent->getParent() == nullptr, victim == Victim::Parent);
      EXPECT_EQ(scheduler()->timerCount(), 0u);
      parent.reset();
      kv::AutoreleasePool::getInstance().drain();
      EXPECT_EQ(g_alive, aliveBefore) << "the removed node was not freed";
    }
  }
}

class SceneSwitcher : public kv::Layer {
 public:
  static SceneSwitcher* create() { return kv::createAutoreleased<SceneSwitcher>(); }
  kv::Scene* next = nullptr;
  kv::Scene* runningDuringTouch = nullptr;
  bool onTouchBegan(kv::Touch*) override {
    kv::Director::getInstance()->replaceScene(next);
    runningDuringTouch = kv::Director::getInstance()->getRunningScene();
    return true;
  }
};

TEST_F(CoreTest, SceneReplacedFromInsideATouchHandler) {
  kv::Scene* first = runScene();
  SceneSwitcher* layer = SceneSwitcher::create();
  layer->setTouchMode(kv::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  first->addChild(layer);
  kv::RefPtr<kv::Scene> watch(first);
  kv::Scene* second = kv::Scene::create();
  layer->next = second;
  director()->getOpenGLView()->handleTouchBegan(7, 100, 100);
  step();
  EXPECT_EQ(layer->runningDuringTouch, first);  // deferred: the old scene keeps running
  EXPECT_EQ(director()->getRunningScene(), second);
  EXPECT_FALSE(first->isRunning());
  EXPECT_FALSE(layer->isRunning());
  EXPECT_TRUE(second->isRunning());
  EXPECT_EQ(watch->getReferenceCount(), 1u);  // only our watch holds it now
  // The ended touch reaches no freed handler.
  director()->getOpenGLView()->handleTouchEnded(7, 100, 100);
  step();
}

// A node that registered for a notification and never removed itself: the centre holds it while
// it is registered, and its cleanup ends the registration.
class Listener : public kv::Node {
 public:
  static Listener* create(int* calls, bool* destroyed = nullptr) {
    auto* l = kv::createAutoreleased<Listener>();
    l->m_calls = calls;
    l->m_destroyed = destroyed;
    return l;
  }
  ~Listener() override {
    if (m_destroyed) *m_destroyed = true;
  }
  void heard(kv::Ref*) { ++*m_calls; }

 private:
  int* m_calls = nullptr;
  bool* m_destroyed = nullptr;
};

TEST_F(CoreTest, DestroyedNodeIsNoLongerAnObserver) {
  kv::NotificationCenter* centre = kv::NotificationCenter::getInstance();
  int calls = 0;
  kv::Scene* scene = runScene();
  Listener* kept = Listener::create(&calls);
  Listener* gone = Listener::create(&calls);
  scene->addChild(kept);
  scene->addChild(gone);
  centre->addObserver(kept, notification_selector(Listener::heard), "Ping", nullptr);
  centre->addObserver(gone, notification_selector(Listener::heard), "Ping", nullptr);
  centre->postNotification("Ping");
  EXPECT_EQ(calls, 2);
  const size_t before = centre->observerCount();

  gone->removeFromParent();  // the scene held the last reference
  step();
  calls = 0;
  centre->postNotification("Ping");
  EXPECT_EQ(calls, 1);  // only the node still alive
  EXPECT_EQ(centre->observerCount(), before - 1);
  EXPECT_TRUE(centre->hasObserver(kept, "Ping"));
  centre->removeAllObservers(kept);
}

// Taken out of the tree without cleanup (to be put back elsewhere, or forgotten), an observing
// node keeps its registration and the centre keeps it alive; it is never called once freed.
TEST_F(CoreTest, ObservingNodeLivesWhileItsRegistrationLasts) {
  kv::NotificationCenter* centre = kv::NotificationCenter::getInstance();
  const struct {
    const char* what;
    bool cleanup;
    int callsAfterRemoval;
  } cases[] = {{"removed with cleanup", true, 0}, {"removed without cleanup", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv::Scene* scene = runScene();
    int calls = 0;
    bool destroyed = false;
    Listener* listener = Listener::create(&calls, &destroyed);
    scene->addChild(listener);
    centre->addObserver(listener, notification_selector(Listener::heard), "Ping", nullptr);
    listener->removeFromParentAndCleanup(c.cleanup);
    step();  // the frame's end drops the scene's reference
    EXPECT_EQ(destroyed, c.cleanup);
    centre->postNotification("Ping");
    EXPECT_EQ(calls, c.callsAfterRemoval);
    if (!c.cleanup) {
      EXPECT_EQ(centre->removeAllObservers(listener), 1);
      step();
      EXPECT_TRUE(destroyed);
    }
    EXPECT_EQ(centre->observerCount(), 0u);
  }
}

}  // namespace
