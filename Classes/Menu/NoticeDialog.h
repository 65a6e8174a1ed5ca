#pragma once
// The downloaded notice as a one-button message box, shown by the main menu's news button and
// the round map's notice button: titled with the notice title, showing the notice text, its board
// the notice board size clamped to the visible screen (a notice can ask for any size).

#include "Base/Geometry.h"

namespace kv {
class Node;
}
class UIConfirmMenu;

// The board size for a notice board of `wanted`: each side at most the visible side.
kv::Size NoticeBoardSize(const kv::Size& wanted, const kv::Size& visible);
// Adds the dialog to `parent` at `z`; nullptr (nothing added) without a parent.
UIConfirmMenu* ShowNoticeDialog(kv::Node* parent, int z);
