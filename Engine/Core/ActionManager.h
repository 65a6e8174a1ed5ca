#pragma once
// Runs every node's actions once per frame, before per-frame updates (the scheduler calls
// update() with the scaled dt).
//
// Contract:
// - addAction retains the action until it finishes or is removed, and starts it at once.
// - Targets step in the order their first action arrived; a target's actions in the order added.
// - Actions added during update() take their first step on the next frame.
// - Removing actions (any, including the one being stepped, or the whole target) during update()
//   is safe: removed actions stop at once and are never stepped again.
// - A target keeps its paused state while it has actions; a new target takes `paused`.
// - Steady state does not allocate: per-target storage is reused. Removed slots are cleared in
//   one pass per update() over the targets that lost actions, never once per removal.
// - A node keeps a pointer to its own entry, so finding a node's actions is no search; a node's
//   actions therefore live in one manager (the director's).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

class Action;
class Node;

// One node's actions (the manager's bookkeeping; the node points at its own).
struct ActionTargetEntry {
  struct Slot {
    Action* action;    // retained; nullptr once removed (the slot goes at compaction)
    uint64_t addedIn;  // the update() during which it was added, or the one before it
  };
  Node* target = nullptr;  // nullptr once released; the entry is recycled at compaction
  std::vector<Slot> actions;
  bool paused = false;
  bool holed = false;  // a slot was cleared since the last compaction (the entry is listed)
};

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  // Removes the first action with this tag.
  void removeActionByTag(int tag, Node* target);
  // The first running action with this tag, or nullptr.
  Action* getActionByTag(int tag, Node* target) const;
  size_t numberOfRunningActionsInTarget(Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;
  // A node being destroyed drops its entry (only finished actions can still be in it).
  void forgetTarget(Node* target);

  void update(float dt);

 private:
  using TargetActions = ActionTargetEntry;
  using Slot = ActionTargetEntry::Slot;

  TargetActions* find(Node* target) const;
  void removeAt(TargetActions& entry, size_t index);
  void releaseEntry(TargetActions* entry);
  void compact();
  // Asks for the memory the walk of update() reaches a few targets after the i-th.
  void prefetchAhead(size_t i, size_t count) const;

  std::vector<TargetActions*> m_order;                    // in order of arrival
  std::vector<std::unique_ptr<TargetActions>> m_storage;  // owns every entry, used or spare
  std::vector<TargetActions*> m_spare;
  // Compaction visits only these: the entries with cleared slots, and the released entries
  // still in m_order (counted; they go from it once they are an eighth of it).
  std::vector<TargetActions*> m_holed;
  size_t m_released = 0;
  uint64_t m_updateNumber = 0;
  bool m_updating = false;
  bool m_needsCompaction = false;
};

}  // namespace kv
