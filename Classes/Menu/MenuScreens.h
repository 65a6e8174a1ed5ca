#pragma once
// The screens the campaign's buttons open that belong to other parts of the game: options, help,
// the service record, free mode, the shipyard and the armory. Each button calls one of these, so
// a screen that lands later is wired in one place. The shipyard and the armory open as layers
// over the screen, their help buttons showing this menu's help pages (g_openShopHelp).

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
// The shop id is the round-map pot's target id, or 0 from free mode.
void OpenShipyard(kv::Node* parent, int z, int shopId);
void OpenArmory(kv::Node* parent, int z, int shopId);
