#include "Script/ScriptDelayTImeNode.h"

#include <algorithm>

ScriptDelayTImeNode* ScriptDelayTImeNode::create(float seconds, const ScriptResume& resume) {
  return kv::createAutoreleased<ScriptDelayTImeNode>(seconds, resume);
}

bool ScriptDelayTImeNode::init(float seconds, const ScriptResume& resume) {
  if (!kv::Node::init()) return false;
  m_seconds = std::max(0.0f, seconds);
  m_resume = resume;
  return true;
}

void ScriptDelayTImeNode::onEnter() {
  kv::Node::onEnter();
  if (!m_done) scheduleOnce(schedule_selector(ScriptDelayTImeNode::Done), m_seconds);
}

void ScriptDelayTImeNode::Done(float) {
  if (m_done) return;
  m_done = true;
  // Removing the node may free it; what runs after needs neither the node nor its callback field.
  kv::RefPtr<ScriptDelayTImeNode> keep(this);
  ScriptResume resume = std::move(m_resume);
  m_resume.Reset();
  removeFromParentAndCleanup(true);
  resume();
}
