/*
 * Forwards each host service to a static Java method: look it up, call it, clear any exception,
 * release the references. The three calls without a result share callStringsVoid. The two that
 * answer go through the same steps themselves and turn a failure into false or an empty text.
 */
#include "App/Jni/JniHostBridge.h"

#include <initializer_list>
#include <vector>

#include "App/Jni/JniHelper.h"

namespace {

// Calls a static void method whose arguments are all strings.
void callStringsVoid(const char* method, const char* signature, std::initializer_list<const std::string*> args) {
  JNIEnv* env = jni::GetEnv();
  jni::StaticMethod m;
  // A null env needs no check of its own: FindStaticMethod returns false for it, and on failure
  // there is no class reference to delete.
  if (!jni::FindStaticMethod(env, JniHostBridge::kClassName, method, signature, &m)) return;
  std::vector<jvalue> values;
  bool ok = true;
  for (const std::string* arg : args) {
    jvalue v;
    v.l = jni::NewJavaString(env, *arg);
    // One failed conversion cancels the call, but the loop goes on; null entries are skipped in
    // the clean-up, which runs whether or not the call was made.
    ok = ok && v.l != nullptr;
    values.push_back(v);
  }
  if (ok) {
    env->CallStaticVoidMethodA(m.cls, m.id, values.data());
    jni::ClearException(env, method);
  }
  for (jvalue& v : values)
    if (v.l) env->DeleteLocalRef(v.l);
  env->DeleteLocalRef(m.cls);
}

}  // namespace

void JniHostBridge::ShowTipDialog(const std::string& title, const std::string& text) {
  callStringsVoid("showTipDialog", "(Ljava/lang/String;Ljava/lang/String;)V", {&title, &text});
}

void JniHostBridge::SendMail(const std::string& address, const std::string& subject, const std::string& cc) {
  callStringsVoid("SendMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {&address, &subject, &cc});
}

void JniHostBridge::OpenUrl(const std::string& url) { callStringsVoid("OpenURL", "(Ljava/lang/String;)V", {&url}); }

bool JniHostBridge::IsSimpleChinese() {
  JNIEnv* env = jni::GetEnv();
  jni::StaticMethod m;
  if (!jni::FindStaticMethod(env, kClassName, "IsSimpleChinese", "()Z", &m)) return false;
  jboolean answer = env->CallStaticBooleanMethod(m.cls, m.id);
  const bool failed = jni::ClearException(env, "IsSimpleChinese");
  env->DeleteLocalRef(m.cls);
  return !failed && answer == JNI_TRUE;
}

std::string JniHostBridge::GetUDID() {
  JNIEnv* env = jni::GetEnv();
  jni::StaticMethod m;
  if (!jni::FindStaticMethod(env, kClassName, "GetUDID", "()Ljava/lang/String;", &m)) return std::string();
  jobject text = env->CallStaticObjectMethod(m.cls, m.id);
  const bool failed = jni::ClearException(env, "GetUDID");
  // After an exception the result is not converted; a null result without one becomes "" in
  // ToStdString.
  std::string udid = failed ? std::string() : jni::ToStdString(env, static_cast<jstring>(text));
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(m.cls);
  return udid;
}
