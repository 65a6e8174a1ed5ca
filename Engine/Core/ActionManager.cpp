#include "Core/ActionManager.h"

#include <algorithm>
#include <cstdint>

#include "Base/Log.h"
#include "Core/Action.h"
#include "Core/Node.h"

namespace kv {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetActions* ActionManager::find(Node* target) const {
  return target ? target->m_actionEntry : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    logError("ActionManager: addAction needs an action and a target");
    return;
  }
  if (action->getTarget()) {
    logError("ActionManager: the action is already running; not added again");
    return;
  }
  TargetActions* entry = find(target);
  if (!entry) {
    if (m_spare.empty()) {
      m_storage.push_back(std::make_unique<TargetActions>());
      entry = m_storage.back().get();
    } else {
      entry = m_spare.back();
      m_spare.pop_back();
    }
    entry->target = target;
    entry->paused = paused;
    m_order.push_back(entry);
    target->m_actionEntry = entry;
  }
  action->retain();
  entry->actions.push_back({action, m_updateNumber});
  action->startWithTarget(target);
}

void ActionManager::removeAt(TargetActions& entry, size_t index) {
  Action* action = entry.actions[index].action;
  if (!action) return;
  // The slot is cleared before stop(): stop() may run game code that removes actions again.
  entry.actions[index].action = nullptr;
  m_needsCompaction = true;
  if (!entry.holed) {
    entry.holed = true;
    m_holed.push_back(&entry);
  }
  action->stop();
  action->release();
}

void ActionManager::releaseEntry(TargetActions* entry) {
  if (!entry->target) return;
  entry->target->m_actionEntry = nullptr;
  entry->target = nullptr;
  ++m_released;
  m_needsCompaction = true;
}

void ActionManager::forgetTarget(Node* target) {
  if (TargetActions* entry = find(target)) releaseEntry(entry);
}

void ActionManager::removeAllActions() {
  // A list of targets first: each removal may compact m_order under our feet.
  std::vector<Node*> targets;
  for (TargetActions* entry : m_order) {
    if (entry->target) targets.push_back(entry->target);
  }
  for (Node* target : targets) removeAllActionsFromTarget(target);
  if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  TargetActions* entry = find(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
  releaseEntry(entry);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  TargetActions* entry = find(action->getOriginalTarget());
  if (!entry) return;
  auto it = std::find_if(entry->actions.begin(), entry->actions.end(), [action](const Slot& s) { return s.action == action; });
  if (it == entry->actions.end()) return;
  removeAt(*entry, static_cast<size_t>(it - entry->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  TargetActions* entry = find(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i].action && entry->actions[i].action->getTag() == tag) {
      removeAt(*entry, i);
      break;
    }
  }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  TargetActions* entry = find(target);
  if (!entry) return nullptr;
  for (const Slot& s : entry->actions) {
    if (s.action && s.action->getTag() == tag) return s.action;
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  TargetActions* entry = find(target);
  if (!entry) return 0;
  return static_cast<size_t>(
      std::count_if(entry->actions.begin(), entry->actions.end(), [](const Slot& s) { return s.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (TargetActions* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetActions* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  TargetActions* entry = find(target);
  return entry && entry->paused;
}

void ActionManager::update(float dt) {
  if (m_updating) return;  // an action asked for a nested update; ignore it
  m_updating = true;
  // Removals between frames only mark their slots; one pass here clears them, so removing a
  // large tree stays linear in its size.
  compact();
  // What is added during this update is marked with its number and waits for the next one.
  ++m_updateNumber;
  const size_t targetCount = m_order.size();
  for (size_t i = 0; i < targetCount; ++i) {
    prefetchAhead(i, targetCount);
    TargetActions* entry = m_order[i];
    if (!entry->target || entry->paused) continue;
    // Keeps the node alive while its actions run, even if one of them removes it.
    RefPtr<Node> keepTarget(entry->target);
    const size_t actionCount = entry->actions.size();
    for (size_t j = 0; j < actionCount && !entry->paused; ++j) {
      Action* action = entry->actions[j].action;
      if (!action || entry->actions[j].addedIn == m_updateNumber) continue;
      action->retain();
      action->step(dt);
      if (entry->actions[j].action == action && action->isDone()) removeAt(*entry, j);
      action->release();
      if (!entry->target) break;  // every action of the node was removed
    }
  }
  m_updating = false;
  compact();
}

// A battle steps tens of thousands of short-lived effects, each an entry, a slot array, an action
// and a node in memory of its own: the walk waits on memory, not on the steps. Asking for the
// memory of the targets a few places ahead overlaps those waits; what is read here changes
// nothing, and an entry stays valid storage while the update runs.
void ActionManager::prefetchAhead(size_t i, size_t count) const {
  constexpr size_t kEntryAhead = 12;
  constexpr size_t kSlotsAhead = 8;
  constexpr size_t kActionAhead = 4;
  if (i + kEntryAhead < count) __builtin_prefetch(m_order[i + kEntryAhead]);
  if (i + kSlotsAhead < count) {
    const TargetActions* next = m_order[i + kSlotsAhead];
    if (next->target) {
      // The steps write the node's transform and colour, across its first lines.
      const uintptr_t at = reinterpret_cast<uintptr_t>(next->target);
      for (uintptr_t line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(at + 64 * line));
    }
    if (!next->actions.empty()) __builtin_prefetch(next->actions.data());
  }
  if (i + kActionAhead < count) {
    const TargetActions* next = m_order[i + kActionAhead];
    if (!next->actions.empty() && next->actions.front().action)
      __builtin_prefetch(next->actions.front().action);
  }
}

void ActionManager::compact() {
  if (!m_needsCompaction) return;
  m_needsCompaction = false;
  // Only entries that lost an action can hold cleared slots or have run out of actions.
  for (TargetActions* entry : m_holed) {
    entry->holed = false;
    std::erase_if(entry->actions, [](const Slot& s) { return s.action == nullptr; });
    if (entry->target && entry->actions.empty()) releaseEntry(entry);
  }
  m_holed.clear();
  m_needsCompaction = false;  // releaseEntry above set it again
  // Released entries are skipped by the walk; taking them out costs a pass over every target,
  // so it waits until they are an eighth of the list (new entries go to the end either way).
  if (m_released == 0 || m_released * 8 < m_order.size()) return;
  m_released = 0;
  std::erase_if(m_order, [this](TargetActions* entry) {
    if (entry->target) return false;
    entry->actions.clear();
    m_spare.push_back(entry);
    return true;
  });
}

}  // namespace kv
