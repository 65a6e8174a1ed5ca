/*
 * Finds the JNI environment of the calling thread and converts strings between UTF-8 and Java
 * form. SetJavaVM has to run first, because GetEnv returns nullptr until the VM pointer is kept.
 * The lookup and string functions take such an environment and pass failures through
 * ClearException before a result is used. Local references needed on the way are released here,
 * while a class or string handed back belongs to the caller.
 */
#include "App/Jni/JniHelper.h"

#include <limits>

#include "Base/Log.h"

namespace jni {

namespace {
JavaVM* g_vm = nullptr;

// A thread this code attached is detached again when it ends: a thread that ends while still
// attached aborts the phone's VM and leaks a Java thread on the desktop.
struct AttachedThread {
  // Set only by GetEnv after its own attach, so a thread that Java created or attached itself is
  // not detached from here.
  bool attached = false;
  ~AttachedThread() {
    if (attached && g_vm) g_vm->DetachCurrentThread();
  }
};
thread_local AttachedThread t_attached;

// A local reference deleted when it goes out of scope.
struct LocalRef {
  JNIEnv* env;
  jobject ref;
  ~LocalRef() {
    if (ref) env->DeleteLocalRef(ref);
  }
};
}  // namespace

void SetJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* GetJavaVM() { return g_vm; }

JNIEnv* GetEnv() {
  if (!g_vm) return nullptr;
  JNIEnv* env = nullptr;
  jint status = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (status == JNI_OK) return env;
  // Only a detached thread is attached; any other status, such as an unsupported version, falls
  // through to the log line and nullptr.
  if (status == JNI_EDETACHED && g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
    t_attached.attached = true;
    return env;
  }
  kv::logError("jni: no environment for this thread");
  return nullptr;
}

bool ClearException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  kv::logWarning("jni: %s failed; the call is skipped", what);
  return true;
}

bool FindStaticMethod(JNIEnv* env, const char* className, const char* name, const char* signature,
                      StaticMethod* out) {
  if (!env) return false;
  jclass cls = env->FindClass(className);
  // ClearException stands first in the condition so that it runs even when the result is null; the
  // other way round, a null class would leave the exception pending.
  if (ClearException(env, className) || !cls) return false;
  jmethodID id = env->GetStaticMethodID(cls, name, signature);
  if (ClearException(env, name) || !id) {
    env->DeleteLocalRef(cls);
    return false;
  }
  out->cls = cls;
  out->id = id;
  return true;
}

jstring NewJavaString(JNIEnv* env, const std::string& utf8) {
  // A Java array length is a signed 32-bit number, so a text above 2147483647 bytes is turned away
  // before the cast could change its size.
  if (utf8.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) return nullptr;
  const jsize size = static_cast<jsize>(utf8.size());
  LocalRef bytes{env, env->NewByteArray(size)};
  if (ClearException(env, "NewByteArray") || !bytes.ref) return nullptr;
  env->SetByteArrayRegion(static_cast<jbyteArray>(bytes.ref), 0, size, reinterpret_cast<const jbyte*>(utf8.data()));
  if (ClearException(env, "SetByteArrayRegion")) return nullptr;

  LocalRef stringClass{env, env->FindClass("java/lang/String")};
  if (ClearException(env, "java/lang/String") || !stringClass.ref) return nullptr;
  jmethodID ctor = env->GetMethodID(static_cast<jclass>(stringClass.ref), "<init>", "([BLjava/lang/String;)V");
  if (ClearException(env, "String(byte[], String)") || !ctor) return nullptr;
  LocalRef charset{env, env->NewStringUTF("UTF-8")};
  if (ClearException(env, "NewStringUTF") || !charset.ref) return nullptr;
  // The new string stays outside LocalRef because it is returned; the byte array, class and
  // charset are released when the function ends.
  jobject text = env->NewObject(static_cast<jclass>(stringClass.ref), ctor, bytes.ref, charset.ref);
  if (ClearException(env, "new String")) {
    if (text) env->DeleteLocalRef(text);
    return nullptr;
  }
  return static_cast<jstring>(text);
}

std::string ToStdString(JNIEnv* env, jstring text) {
  if (!env || !text) return std::string();
  LocalRef stringClass{env, env->GetObjectClass(text)};
  if (ClearException(env, "GetObjectClass") || !stringClass.ref) return std::string();
  jmethodID getBytes = env->GetMethodID(static_cast<jclass>(stringClass.ref), "getBytes", "(Ljava/lang/String;)[B");
  if (ClearException(env, "String.getBytes") || !getBytes) return std::string();
  LocalRef charset{env, env->NewStringUTF("UTF-8")};
  if (ClearException(env, "NewStringUTF") || !charset.ref) return std::string();
  LocalRef bytes{env, env->CallObjectMethod(text, getBytes, charset.ref)};
  if (ClearException(env, "String.getBytes") || !bytes.ref) return std::string();
  const jsize size = env->GetArrayLength(static_cast<jbyteArray>(bytes.ref));
  // The buffer is sized by the encoded byte count, not the character count: a one-character "é"
  // needs 2 bytes. An empty text skips the copy.
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    env->GetByteArrayRegion(static_cast<jbyteArray>(bytes.ref), 0, size, reinterpret_cast<jbyte*>(out.data()));
    if (ClearException(env, "GetByteArrayRegion")) return std::string();
  }
  return out;
}

}  // namespace jni
