// Natives of korvane.jnitest.Probe: the test's view into the game inside libkorvane_jni. Linked
// against that library (not the static game libraries), so it sees the same director and
// singletons the entry points use.

#include <cxxabi.h>
#include <jni.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <typeinfo>

#include "App/CUtility.h"
#include "Assets/FileUtils.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Input/KeypadDispatcher.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "Platform/Application.h"

namespace {

// Counts calls and ignores the object that is posted along.
struct ForegroundCounter : kv::Ref {
  int count = 0;
  void onEvent(kv::Ref*) { ++count; }
};
// Set by the first watchForeground() and not freed, so the count runs on for as long as the
// library is loaded.
ForegroundCounter* g_counter = nullptr;

// Writes down every key and touch that reaches the game: "back;", "began 3 568,600;", ...
struct InputLog : kv::Ref, kv::KeypadDelegate, kv::TargetedTouchDelegate {
  // Grows from the first watchInput() on; reading it does not clear it, so a test compares the
  // whole history.
  std::string text;
  void keyBackClicked() override { text += "back;"; }
  void keyMenuClicked() override { text += "menu;"; }
  void add(const char* phase, kv::Touch* touch) {
    const kv::Vec2 at = touch->getLocation();
    // The casts cut off the fraction, so a touch at 568.9 is written as 568.
    text += std::string(phase) + " " + std::to_string(touch->getID()) + " " + std::to_string(static_cast<int>(at.x)) +
            "," + std::to_string(static_cast<int>(at.y)) + ";";
  }
  // Claiming is needed to get the rest of the gesture. The log is registered without swallowing,
  // so the game's own handlers are still asked.
  bool onTouchBegan(kv::Touch* touch) override {
    add("began", touch);
    return true;
  }
  void onTouchMoved(kv::Touch* touch) override { add("moved", touch); }
  void onTouchEnded(kv::Touch* touch) override { add("ended", touch); }
  void onTouchCancelled(kv::Touch* touch) override { add("cancelled", touch); }
};
InputLog* g_input = nullptr;

// Copies a Java byte array into a string, byte for byte, zeros included. Text travels this way
// because JNI's string functions use a modified UTF-8 that differs from the standard form for some
// characters. A null array and an empty one both give an empty string.
std::string bytes(JNIEnv* env, jbyteArray array) {
  if (!array) return std::string();
  const jsize size = env->GetArrayLength(array);
  std::string out(static_cast<size_t>(size), '\0');
  if (size > 0) env->GetByteArrayRegion(array, 0, size, reinterpret_cast<jbyte*>(out.data()));
  return out;
}

}  // namespace

extern "C" {

// Answers with the readable C++ name of the scene's real class, since typeid on the object looks
// past the declared type kv::Scene. Without a running scene the answer is an empty string. If
// demangling fails, the raw type name is returned instead.
JNIEXPORT jstring JNICALL Java_korvane_jnitest_Probe_runningSceneName(JNIEnv* env, jclass) {
  kv::Scene* scene = kv::Director::getInstance()->getRunningScene();
  if (!scene) return env->NewStringUTF("");
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
  jstring result = env->NewStringUTF(status == 0 && name ? name : typeid(*scene).name());
  // The demangled name is allocated with malloc and belongs to the caller. NewStringUTF has
  // already copied it, and free accepts null when there was no name.
  std::free(name);
  return result;
}

// The address serves only as an identity: comparing two answers tells whether the running scene
// object was replaced. It is 0 while no scene runs.
JNIEXPORT jlong JNICALL Java_korvane_jnitest_Probe_runningSceneAddress(JNIEnv*, jclass) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(kv::Director::getInstance()->getRunningScene()));
}

// Keeps the order of the list, so that "a" then "b" gives "a,b".
JNIEXPORT jstring JNICALL Java_korvane_jnitest_Probe_searchPaths(JNIEnv* env, jclass) {
  std::string joined;
  for (const std::string& path : kv::FileUtils::getInstance()->getSearchPaths()) {
    if (!joined.empty()) joined += ",";
    joined += path;
  }
  return env->NewStringUTF(joined.c_str());
}

JNIEXPORT jdouble JNICALL Java_korvane_jnitest_Probe_animationInterval(JNIEnv*, jclass) {
  return kv::Director::getInstance()->getAnimationInterval();
}

JNIEXPORT jlong JNICALL Java_korvane_jnitest_Probe_applicationAddress(JNIEnv*, jclass) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(kv::Application::getInstance()));
}

JNIEXPORT void JNICALL Java_korvane_jnitest_Probe_watchForeground(JNIEnv*, jclass) {
  // A second call keeps the first counter and its count; a new observer would be registered beside
  // the old one and lose the total.
  if (g_counter) return;
  g_counter = new ForegroundCounter();
  // The null object means no filter, so every post of this name is counted, whatever it carries.
  kv::NotificationCenter::getInstance()->addObserver(g_counter, notification_selector(ForegroundCounter::onEvent),
                                                     "event_come_to_foreground", nullptr);
}

JNIEXPORT jint JNICALL Java_korvane_jnitest_Probe_foregroundCount(JNIEnv*, jclass) {
  // -1 tells "not watching yet" apart from 0, "watching, but nothing came".
  return g_counter ? g_counter->count : -1;
}

JNIEXPORT void JNICALL Java_korvane_jnitest_Probe_watchInput(JNIEnv*, jclass) {
  // Repeated calls must not register a second log, and the text gathered so far is kept.
  if (g_input) return;
  g_input = new InputLog();
  kv::Director::getInstance()->getKeypadDispatcher()->addDelegate(g_input);
  kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(g_input, -1000, false);
}

JNIEXPORT jstring JNICALL Java_korvane_jnitest_Probe_inputLog(JNIEnv* env, jclass) {
  // Gives an empty string both before watching starts and while nothing has arrived, so a test has
  // to call watchInput() first to tell the two apart.
  return env->NewStringUTF(g_input ? g_input->text.c_str() : "");
}

JNIEXPORT jboolean JNICALL Java_korvane_jnitest_Probe_directorEnded(JNIEnv*, jclass) {
  return kv::Director::getInstance()->hasEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_korvane_jnitest_Probe_showTipDialog(JNIEnv* env, jclass, jbyteArray title,
                                                                jbyteArray text) {
  // bytes() has copied both arguments into strings of their own before the call is made.
  showTipDialog(bytes(env, title), bytes(env, text));
}

JNIEXPORT void JNICALL Java_korvane_jnitest_Probe_sendMail(JNIEnv* env, jclass, jbyteArray address,
                                                           jbyteArray subject, jbyteArray cc, jbyteArray body) {
  CUtility::ShowMailSendView(bytes(env, address), bytes(env, subject), bytes(env, cc), bytes(env, body));
}

JNIEXPORT void JNICALL Java_korvane_jnitest_Probe_openUrl(JNIEnv* env, jclass, jbyteArray url) {
  CUtility::OpenUrl(bytes(env, url));
}

// CUtility::OpenUrl from a thread the VM has never seen, which has ended when this returns.
JNIEXPORT void JNICALL Java_korvane_jnitest_Probe_openUrlFromNativeThread(JNIEnv* env, jclass, jbyteArray url) {
  // Copied here because env may be used only on the thread it belongs to; the new thread gets its
  // own copy of the string and touches no JNI object of this call.
  const std::string text = bytes(env, url);
  std::thread([text] { CUtility::OpenUrl(text); }).join();
}

JNIEXPORT jboolean JNICALL Java_korvane_jnitest_Probe_isSimpleChinese(JNIEnv*, jclass) {
  return CUtility::IsSimpleChinese() ? JNI_TRUE : JNI_FALSE;
}

// Returned as bytes, not as a Java string, so the test sees exactly what GetUDID() gave, whatever
// its encoding.
JNIEXPORT jbyteArray JNICALL Java_korvane_jnitest_Probe_getUDID(JNIEnv* env, jclass) {
  const std::string udid = CUtility::GetUDID();
  jbyteArray out = env->NewByteArray(static_cast<jsize>(udid.size()));
  // NewByteArray returns null when memory runs out and leaves a Java exception pending, so nothing
  // is copied then and null goes back to the caller.
  if (out && !udid.empty())
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(udid.size()), reinterpret_cast<const jbyte*>(udid.data()));
  return out;
}

}  // extern "C"
