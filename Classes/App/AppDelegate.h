#pragma once
// The game's application object: the launch sequence and the background / foreground callbacks.
//
// Launch, in order: the identity holders (VirtualUDID seeds the random source with the wall-clock
// seconds); the design resolution from the platform and the view's visible size (no-border);
// the search path "iphone" alone, replacing any others; 60 frames per second; the sound archive;
// the text table (its failure is logged and the launch goes on: the font names are set
// statically); the logo scene as the first scene. The director must have a view.

#include "Platform/Application.h"
#include "Platform/GameApplication.h"  // createGameApplication() makes an AppDelegate

class AppDelegate : public kv::Application {
 public:
  AppDelegate() = default;
  ~AppDelegate() override;  // ends the audio engine

  bool applicationDidFinishLaunching() override;
  // Stops the frame loop, pauses the music and every effect.
  void applicationDidEnterBackground() override;
  // Restarts the frame loop and the music; effects from before the pause are stopped.
  void applicationWillEnterForeground() override;
};
