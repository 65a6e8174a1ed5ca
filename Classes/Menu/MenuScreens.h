#pragma once
// The screens the campaign's buttons open that belong to other parts of the game: options, help,
// the service record, free mode, the shipyard and the armory. Each button calls one of these, so
// a screen that lands later is wired in one place. A screen that is not built yet (the shipyard
// and the armory) is a logged no-op ("menu: shipyard is not built yet"): the button plays its
// click and nothing opens.

namespace kv {
class Node;
}

// From the main menu, as screens of their own.
void OpenOptionsScene();
void OpenReportScene();
void OpenFreeModeScene();
// Over another screen: added to `parent` at `z`.
void OpenOptionsLayer(kv::Node* parent, int z);
void OpenReportLayer(kv::Node* parent, int z);
// Help page kind: 0 armory, 1 shipyard, 2 round map.
void OpenHelpLayer(kv::Node* parent, int z, int kind);
void OpenShipyard(kv::Node* parent, int z, int shopId);
void OpenArmory(kv::Node* parent, int z, int shopId);
