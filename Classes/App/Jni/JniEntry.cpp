// The native entry points the phone's Java host calls.
//
//   JNI_OnLoad                                   keeps the VM, installs the host bridge
//   com.quillmoor.engine.KvRenderer (static natives, called on the GL thread)
//     nativeSetPaths(String resources, String writable)   before the first nativeInit
//     nativeInit(int width, int height)          first call: view, application, launch;
//                                                later calls: the GL context was re-created
//     boolean nativeRender()                     one frame (none before the launch); false once
//                                                the game has ended
//     nativeOnPause(), nativeOnResume()          background / foreground
//     nativeTouch(int phase, int id, float x, float y)   one pointer event in surface pixels
//                                                (top-left origin); phase 0 down, 1 move, 2 up,
//                                                3 cancel; delivered at the next frame
//     nativeKey(int key)                         0 back, 1 menu; delivered at the next frame
//     Out-of-range phases and keys, and events before the launch, are logged and dropped.
//   com.quillmoor.utility.UtilityBridge
//     static native exitApp()                    any thread; the director ends on the GL thread
//                                                at the next nativeRender

#include <EGL/egl.h>
#include <jni.h>

#include <atomic>

#include "App/AppDelegate.h"
#include "App/Jni/JniHelper.h"
#include "App/Jni/JniHostBridge.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Base/Log.h"
#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/NotificationCenter.h"
#include "Input/KeypadDispatcher.h"
#include "Platform/GLES2Renderer.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/TextureCache.h"

namespace {

// Lives to process end, as the one application object must; never destroyed, so no static
// destructor runs it down after the engine's services.
kv::Application* g_app = nullptr;
JniHostBridge g_bridge;
std::atomic<bool> g_exitRequested{false};

bool hasCurrentGLContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

void firstInit(int width, int height) {
  // The host's surface size is outside input: a size of nothing would make a view that scales
  // by zero. Refused here; the next nativeInit with a real size launches.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    kv::logError("nativeInit: surface size %d x %d refused", width, height);
    return;
  }
  kv::Director* director = kv::Director::getInstance();
  kv::HeadlessView* view = kv::HeadlessView::create(static_cast<float>(width), static_cast<float>(height));
  if (!view) {
    kv::logError("nativeInit: no view for %d x %d", width, height);
    return;
  }
  director->setOpenGLView(view);
  // On the phone the surface's context is current and the sound card is there; a desktop JVM
  // has neither and stays headless with null audio.
  if (hasCurrentGLContext()) {
    kv::AudioEngine::getInstance()->openDevice();
    std::string error;
    if (auto renderer = kv::GLES2Renderer::create(&error)) {
      director->setRenderer(std::move(renderer));
    } else {
      kv::logError("nativeInit: no GL ES 2.0 renderer (%s); drawing nothing", error.c_str());
    }
  }
  g_app = kv::createGameApplication();
  if (!g_app) {
    kv::logError("nativeInit: the game made no application object");
    return;
  }
  if (!g_app->applicationDidFinishLaunching()) kv::logError("nativeInit: the launch failed");
}

void contextRecreated() {
  kv::Director* director = kv::Director::getInstance();
  if (auto* gl = dynamic_cast<kv::GLES2Renderer*>(director->getRenderer())) {
    // The renderer keeps every texture's pixels and program's sources and rebuilds them under
    // the same ids, labels and render targets included.
    gl->onContextLost();
    if (!gl->onContextRecreated()) kv::logError("nativeInit: some GL resources could not be rebuilt");
  } else {
    kv::TextureCache::getInstance()->reloadAllTextures();
  }
  kv::ShaderCache::getInstance()->reloadDefaultShaders();
  kv::NotificationCenter::getInstance()->postNotification(kNotificationComeToForeground);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  jni::SetJavaVM(vm);
  SetHostBridge(&g_bridge);
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quillmoor_engine_KvRenderer_nativeSetPaths(JNIEnv* env, jclass, jstring resources,
                                                                            jstring writable) {
  const std::string root = jni::ToStdString(env, resources);
  const std::string dir = jni::ToStdString(env, writable);
  if (!root.empty()) kv::FileUtils::getInstance()->setResourceRoot(root);
  if (!dir.empty()) kv::FileUtils::getInstance()->setWritablePath(dir.back() == '/' ? dir : dir + "/");
}

JNIEXPORT void JNICALL Java_com_quillmoor_engine_KvRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
  if (!kv::Director::getInstance()->getOpenGLView()) {
    firstInit(width, height);
  } else {
    contextRecreated();
  }
}

JNIEXPORT jboolean JNICALL Java_com_quillmoor_engine_KvRenderer_nativeRender(JNIEnv*, jclass) {
  kv::Director* director = kv::Director::getInstance();
  if (g_exitRequested.exchange(false)) director->end();
  if (director->hasEnded()) return JNI_FALSE;
  if (!director->getOpenGLView()) return JNI_TRUE;  // not launched yet: nothing to draw
  if (director->isAnimating()) director->stepFrame(static_cast<float>(director->getAnimationInterval()));
  return director->hasEnded() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quillmoor_engine_KvRenderer_nativeOnPause(JNIEnv*, jclass) {
  if (g_app) g_app->enterBackground();
}

JNIEXPORT void JNICALL Java_com_quillmoor_engine_KvRenderer_nativeOnResume(JNIEnv*, jclass) {
  if (g_app) g_app->enterForeground();
}

JNIEXPORT void JNICALL Java_com_quillmoor_engine_KvRenderer_nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x,
                                                                         jfloat y) {
  kv::GLView* view = kv::Director::getInstance()->getOpenGLView();
  if (!view) {
    kv::logWarning("nativeTouch: no game yet; touch %d dropped", static_cast<int>(id));
    return;
  }
  // The GL view drops non-finite coordinates and the dispatcher unknown or repeated ids.
  switch (phase) {
    case 0:
      view->handleTouchBegan(id, x, y);
      break;
    case 1:
      view->handleTouchMoved(id, x, y);
      break;
    case 2:
      view->handleTouchEnded(id, x, y);
      break;
    case 3:
      view->handleTouchCancelled(id, x, y);
      break;
    default:
      kv::logWarning("nativeTouch: unknown phase %d dropped", static_cast<int>(phase));
  }
}

JNIEXPORT void JNICALL Java_com_quillmoor_engine_KvRenderer_nativeKey(JNIEnv*, jclass, jint key) {
  kv::Director* director = kv::Director::getInstance();
  if (!director->getOpenGLView() || (key != 0 && key != 1)) {
    kv::logWarning("nativeKey: key %d dropped", static_cast<int>(key));
    return;
  }
  director->getKeypadDispatcher()->queueKey(key == 0 ? kv::KeypadKey::Back : kv::KeypadKey::Menu);
}

JNIEXPORT void JNICALL Java_com_quillmoor_utility_UtilityBridge_exitApp(JNIEnv*, jclass) {
  g_exitRequested = true;
}

}  // extern "C"
