#include "Core/ActionManager.h"

namespace kv {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action*, Node*, bool) {}
void ActionManager::removeAllActions() {}
void ActionManager::removeAllActionsFromTarget(Node*) {}
void ActionManager::removeAction(Action*) {}
void ActionManager::removeActionByTag(int, Node*) {}
Action* ActionManager::getActionByTag(int, Node*) const { return nullptr; }
size_t ActionManager::numberOfRunningActionsInTarget(Node*) const { return 0; }
void ActionManager::pauseTarget(Node*) {}
void ActionManager::resumeTarget(Node*) {}
bool ActionManager::isTargetPaused(Node*) const { return false; }
void ActionManager::update(float) {}

}  // namespace kv
