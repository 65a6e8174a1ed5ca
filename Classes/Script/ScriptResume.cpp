/*
 * Carries a firing from the value a holder keeps, through its ticket and the shared link, to the
 * manager's ResumeFrom. The ticket passes on only its generation number; whether that number still
 * counts is for the manager to decide.
 */
#include "Script/ScriptResume.h"

#include "Script/ScriptManager.h"

ScriptResumeLink* ScriptResumeLink::create(ScriptManager* manager) {
  return kv::createAutoreleased<ScriptResumeLink>(manager);
}

bool ScriptResumeLink::init(ScriptManager* manager) {
  m_manager = manager;
  return true;
}

ScriptResumeTicket* ScriptResumeTicket::create(ScriptResumeLink* link, uint32_t generation) {
  return kv::createAutoreleased<ScriptResumeTicket>(link, generation);
}

bool ScriptResumeTicket::init(ScriptResumeLink* link, uint32_t generation) {
  m_link = link;
  m_generation = generation;
  return true;
}

void ScriptResumeTicket::Fire() {
  // The holder may drop its reference while the script runs on (a box removing itself).
  kv::RefPtr<ScriptResumeTicket> keep(this);
  // Two nulls end here quietly: a ticket made without a link, and a link whose manager has been
  // cut.
  ScriptManager* manager = m_link ? m_link->GetManager() : nullptr;
  if (manager) manager->ResumeFrom(m_generation);
}

void ScriptResume::operator()() const {
  if (m_ticket) m_ticket->Fire();
}

kv::SEL_CallFunc ScriptResume::GetSelector() const {
  return m_ticket ? callfunc_selector(ScriptResumeTicket::Fire) : nullptr;
}
