/*
 * Loads a story script into a queue of commands and runs them in order until one has to wait. Each
 * command gets a callback numbered with its own generation, and only the callback of the command
 * being waited for restarts RunLoop. Callbacks reach the manager through a link that is cut when
 * the manager exits the scene or dies, so late ones find nothing. The manager also holds the
 * control request for the battle input, the tagged UI nodes and the delay nodes.
 */
#include "Script/ScriptManager.h"

#include "Base/Log.h"
#include "Battle/BattleTrace.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/ScriptFile.h"
#include "Script/ScriptCmd.h"
#include "Script/ScriptCmdFactory.h"
#include "Script/ScriptDelayTImeNode.h"
#include "Script/ScriptLookup.h"
#include "Script/ScriptResume.h"

namespace {

// The skip type a scene-ending record sets, 0 for the other records.
int SkipTypeOf(int id) {
  switch (id) {
    case 9: return kScriptSkipBattle;
    case 10: return kScriptSkipChapter;
    case 11: return kScriptSkipRoundMap;
    case 12: return kScriptSkipScript;
    case 37: return kScriptSkipMainMenu;
    default: return kScriptSkipNone;
  }
}

int g_liveManagers = 0;

}  // namespace

// The request is emptied before the call because the callback can resume the script, whose next
// command may store a new request; clearing afterwards would wipe it. The local reference keeps
// the receiver alive during the call.
void ScriptControlManager::ExcuteCallback() {
  controlType = 0;
  kv::RefPtr<kv::Ref> receiver = std::move(target);
  kv::SEL_CallFunc call = callback;
  target = nullptr;
  callback = nullptr;
  if (receiver && call) (receiver.get()->*call)();
}

void ScriptControlManager::Clear() {
  controlType = 0;
  targetId = -1;
  targetTile = kv::Vec2();
  target = nullptr;
  callback = nullptr;
}

ScriptManager* ScriptManager::create() { return kv::createAutoreleased<ScriptManager>(); }

ScriptManager::ScriptManager() { g_liveManagers += 1; }

ScriptManager::~ScriptManager() {
  // The link is null when init failed or never ran.
  if (m_link) m_link->Cut();
  g_liveManagers -= 1;
}

int ScriptManager::GetLiveCount() { return g_liveManagers; }

bool ScriptManager::init() {
  if (!kv::Node::init()) return false;
  m_link = ScriptResumeLink::create(this);
  return bool(m_link);
}

bool ScriptManager::LoadData(const std::string& scriptName) {
  // Done before the lookup, so a script that fails to load leaves an empty queue, not the previous
  // commands.
  ClearQueue();
  m_scriptName = scriptName;
  std::vector<uint8_t> bytes;
  if (!FindScriptFile(scriptName, &bytes)) {
    kv::logError("script: %s not found", scriptName.c_str());
    return false;
  }
  ScriptFile file;
  std::string error;
  if (!parseScriptFile(bytes, file, error)) {
    kv::logError("script: %s is damaged: %s", scriptName.c_str(), error.c_str());
    return false;
  }
  for (const ScriptRecord& record : file.records) {
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    if (!info || record.args.size() != info->args.size()) continue;  // skipped, as it was read
    // These three are settings that take effect while loading, wherever they stand in the script,
    // and never enter the queue.
    switch (record.id) {
      case 17: m_mapFileName = record.args[0].text; continue;
      case 24: m_noLetterbox = true; continue;
      case 33: m_tutorialShips = record.args[0].list; continue;
      default: break;
    }
    const int skip = SkipTypeOf(record.id);
    // Must be worked out before m_skipType changes. With no skip type set yet, record 9 is queued;
    // a later record 10 is not, yet it still changes the skip type to kScriptSkipChapter.
    const bool queued = skip == kScriptSkipNone || m_skipType == kScriptSkipNone;
    if (skip != kScriptSkipNone) m_skipType = skip;
    if (!queued) continue;
    std::unique_ptr<ScriptCmd> command = CreateScriptCmd(record);
    if (!command) {
      kv::logWarning("script: %s: %s makes no command", scriptName.c_str(), info->name.c_str());
      continue;
    }
    PushCmd(std::move(command), record.id);
  }
  return true;
}

void ScriptManager::PushCmd(std::unique_ptr<ScriptCmd> command, int type) {
  if (!command) return;
  command->SetManager(this);
  if (type >= 0) command->SetType(type);
  // The host is the parent at this moment, so the manager must already be a child of the map layer
  // when commands are pushed; otherwise they get a null host.
  command->SetHostLayer(dynamic_cast<MapLayerHelper*>(getParent()));
  m_queue.push_back(std::move(command));
}

int ScriptManager::GetFrontType() const {
  return m_queue.empty() ? -1 : m_queue.front()->GetType();
}

std::vector<int> ScriptManager::GetQueuedTypes() const {
  std::vector<int> types;
  for (const std::unique_ptr<ScriptCmd>& command : m_queue) types.push_back(command->GetType());
  return types;
}

void ScriptManager::ExcuteCmd() {
  // Only the resume callback of the waiting command continues a sleeping script.
  if (m_running || IsWaiting()) return;
  RunLoop();
}

void ScriptManager::ResumeFrom(uint32_t generation) {
  if (generation == 0) return;
  if (m_running) {
    // A command fired its own callback inside Excute: the loop goes on when Excute returns.
    if (generation == m_runningGeneration) m_resumedInside = true;
    return;
  }
  // A callback fired twice or too late no longer matches and is ignored.
  if (generation != m_waitingGeneration) return;
  // Cleared before the loop runs, since the loop may set the generation of the next waiting
  // command.
  m_waitingGeneration = 0;
  RunLoop();
}

void ScriptManager::RunLoop() {
  kv::RefPtr<ScriptManager> keep(this);  // a command may end the scene that holds the manager
  // CutCallbacks puts a fresh link into m_link, so only this copy of the old one shows that the
  // scene was left during a command.
  kv::RefPtr<ScriptResumeLink> link = m_link;
  m_running = true;
  while (!m_queue.empty() && link->GetManager() == this) {
    // Out of the queue before it runs, so leaving the scene inside Excute cannot delete it.
    std::unique_ptr<ScriptCmd> command = std::move(m_queue.front());
    m_queue.pop_front();
    // Generation 0 means that nothing waits, so the counter steps over it when it wraps.
    if (++m_generation == 0) ++m_generation;
    const uint32_t generation = m_generation;
    auto* ticket = new ScriptResumeTicket();
    ticket->init(link.get(), generation);
    command->SetCallBack(ScriptResume(ticket));
    // Gives up the reference that came with new; the command's callback keeps the ticket alive.
    ticket->release();
    if (IsBattleTraceOn()) {
      const ScriptCommandInfo* info = scriptCommandInfo(command->GetType());
      BattleTrace("script: " + std::to_string(kv::Director::getInstance()->getTotalFrames()) + " " +
                  m_scriptName + " " + std::to_string(command->GetType()) + " " +
                  (info ? info->name : std::string("?")));
    }
    m_runningGeneration = generation;
    m_resumedInside = false;
    const bool waits = command->Excute();
    m_runningGeneration = 0;
    command.reset();
    // If the callback already fired inside Excute, sleeping would wait for a resume that has been
    // used up, so the loop carries on.
    if (waits && !m_resumedInside) {
      if (link->GetManager() == this) m_waitingGeneration = generation;
      break;
    }
  }
  m_running = false;
}

void ScriptManager::AddToUIList(kv::Node* node) {
  if (node) m_uiList.emplace_back(node);
}

kv::Node* ScriptManager::FindInUIList(int tag) const {
  for (const kv::RefPtr<kv::Node>& node : m_uiList)
    if (node->getTag() == tag) return node.get();
  return nullptr;
}

// Takes only the first node with the tag. It leaves the list before its parent, so clean-up code
// that comes back to the list does not find it there.
void ScriptManager::RemoveFromUIList(int tag) {
  for (auto it = m_uiList.begin(); it != m_uiList.end(); ++it) {
    if ((*it)->getTag() != tag) continue;
    kv::RefPtr<kv::Node> node = *it;
    m_uiList.erase(it);
    node->removeFromParentAndCleanup(true);
    return;
  }
}

void ScriptManager::AddDelayNode(ScriptDelayTImeNode* node) {
  if (!node) return;
  // Finished delays are dropped here, so a long script does not pile them up.
  std::erase_if(m_delayNodes,
                [](const kv::RefPtr<ScriptDelayTImeNode>& held) { return held->IsDone(); });
  m_delayNodes.emplace_back(node);
}

void ScriptManager::ClearQueue() { m_queue.clear(); }

void ScriptManager::CutCallbacks() {
  for (const kv::RefPtr<ScriptDelayTImeNode>& node : m_delayNodes) node->ClearCallback();
  m_delayNodes.clear();
  // Tickets handed out so far reach no manager any more; new ones get a fresh link.
  m_link->Cut();
  m_link = ScriptResumeLink::create(this);
  m_waitingGeneration = 0;
}

void ScriptManager::onExit() {
  // Empties everything a late callback could act on before the base class exits. The UI list only
  // lets go of its nodes; they stay with their parents.
  ClearQueue();
  m_uiList.clear();
  m_control.Clear();
  CutCallbacks();
  kv::Node::onExit();
}
