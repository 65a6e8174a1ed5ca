#pragma once
// How the menu screens go back to the main menu when they know better than the save file whether
// the player has a game to continue (the options after a reset: a save file exists, but it holds
// a new game). The body is the main menu's; the scene change takes effect at the end of the frame.

// The main menu, offering to continue only when saveExists.
void OpenMainMenu(bool saveExists);
