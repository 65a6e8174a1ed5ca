#pragma once
// The one function the game gives the host: it makes the game's application object.
//
// The desktop host calls it once at start-up and owns (deletes) what it returns; nullptr means the
// game could not start. The host links a small demo application that defines this too, used only
// while the game does not provide its own.

#include "Platform/Application.h"

namespace kv {

Application* createGameApplication();

}  // namespace kv
