#pragma once
// The resume callback of a waiting script command: a small value that whoever finishes the wait
// (a delay node, a text box, the camera manager, an assistant box, the control request) keeps and
// fires once when it is done.
//
// It is a ticket, not a pointer to the manager. Each command the manager runs gets a fresh ticket
// carrying a generation number; firing a ticket resumes the script only when that generation is
// the one the script is waiting on. So a second firing, or a ticket kept from an earlier wait,
// does nothing, and nothing happens once the script has finished.
//
// A ticket never keeps its manager alive: it reaches the manager through a link that the manager
// cuts when it leaves the scene (and when it is destroyed). A ticket fired after that, or kept by
// something that outlives the scene, does nothing and touches no freed memory.
//
// Holding a ScriptResume by value retains its ticket (a small kv::Ref), never the manager. For a
// holder that takes a target and a member function (CameraManager, ScriptControlManager, engine
// actions), hand over GetTarget() and GetSelector(): the target must be retained for as long as it
// is held (RefPtr, or a holder that retains its targets as the camera manager does).

#include <cstdint>

#include "Base/Ref.h"
#include "Base/Selectors.h"

class ScriptManager;

// Shared by a manager and all its tickets; the manager clears it when it leaves.
class ScriptResumeLink : public kv::Ref {
 public:
  static ScriptResumeLink* create(ScriptManager* manager);
  bool init(ScriptManager* manager);
  ScriptManager* GetManager() const { return m_manager; }
  void Cut() { m_manager = nullptr; }

 private:
  ScriptManager* m_manager = nullptr;  // not retained
};

class ScriptResumeTicket : public kv::Ref {
 public:
  static ScriptResumeTicket* create(ScriptResumeLink* link, uint32_t generation);
  bool init(ScriptResumeLink* link, uint32_t generation);
  // Resumes the manager when the link still holds one and this generation is the one it waits
  // on; otherwise nothing.
  void Fire();
  uint32_t GetGeneration() const { return m_generation; }

 private:
  kv::RefPtr<ScriptResumeLink> m_link;
  uint32_t m_generation = 0;
};

class ScriptResume {
 public:
  ScriptResume() = default;
  explicit ScriptResume(ScriptResumeTicket* ticket) : m_ticket(ticket) {}

  // Fires the ticket (nothing when empty). Firing more than once is harmless.
  void operator()() const;
  explicit operator bool() const { return bool(m_ticket); }
  void Reset() { m_ticket.reset(); }

  // The (target, member function) form: the ticket and its Fire; both null when empty.
  kv::Ref* GetTarget() const { return m_ticket.get(); }
  kv::SEL_CallFunc GetSelector() const;
  uint32_t GetGeneration() const { return m_ticket ? m_ticket->GetGeneration() : 0; }

 private:
  kv::RefPtr<ScriptResumeTicket> m_ticket;
};
