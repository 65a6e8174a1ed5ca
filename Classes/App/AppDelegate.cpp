/*
 * Starts the game and ties the frame loop and sound to the application's move between background
 * and foreground. Launch fills the shared singletons first and hands the director its first scene
 * last, so that scene is created with the search path, sounds and texts already set up. Only a
 * missing view makes launch fail.
 */
#include "App/AppDelegate.h"

#include "App/CUtility.h"
#include "App/DesignResolution.h"
#include "App/IdentityHolders.h"
#include "App/LogoScene.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Log.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Data/GameData.h"
#include "Data/TextData.h"

AppDelegate::~AppDelegate() { kv::AudioEngine::getInstance()->end(); }

bool AppDelegate::applicationDidFinishLaunching() {
  kv::Director* director = kv::Director::getInstance();
  kv::GLView* view = director->getOpenGLView();
  if (!view) {
    kv::logError("launch: the director has no view");
    return false;
  }

  // Both holders must be initialised before the next statement, which reads their identifiers and
  // passes them to GameData.
  VirtualUDID::GetInstance()->init();
  ChainUDID::GetInstance()->init();
  GameData::GetInstance()->SetIdentityTexts(ChainUDID::GetInstance()->GetUDID(), VirtualUDID::GetInstance()->GetUDID(),
                                            CUtility::GetUDID());

  // When no design size is chosen, the view keeps the resolution it already has.
  if (auto design = ChooseDesignResolution(getTargetPlatform(), view->getVisibleSize())) {
    view->setDesignResolutionSize(design->width, design->height, kv::ResolutionPolicy::NoBorder);
  }
  kv::FileUtils::getInstance()->setSearchPaths({"iphone"});
  director->setAnimationInterval(1.0 / 60.0);

  SoundArchive::GetInstance()->Init();
  if (!TextData::GetInstance()->LoadData(-1)) kv::logError("launch: the text table did not load; texts stay empty");

  director->runWithScene(LogoScene::scene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  kv::Director::getInstance()->stopAnimation();
  kv::AudioEngine::getInstance()->pauseBackgroundMusic();
  kv::AudioEngine::getInstance()->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
  kv::Director::getInstance()->startAnimation();
  kv::AudioEngine::getInstance()->resumeBackgroundMusic();
  kv::AudioEngine::getInstance()->resumeAllEffects();
  // Stopping affects effects only, so the music resumed above plays on.
  kv::AudioEngine::getInstance()->stopAllEffects();
}

kv::Application* kv::createGameApplication() { return new AppDelegate(); }
