#pragma once
// Small JNI helpers for the phone's glue. Every lookup and call is followed by an exception
// check that clears what Java left pending, so a missing class or method only skips the call
// (a pending exception would abort the VM at the next JNI call). Local references made here are
// deleted here.

#include <jni.h>

#include <string>

namespace jni {

void SetJavaVM(JavaVM* vm);
JavaVM* GetJavaVM();
// The calling thread's environment, attaching the thread when needed (and detaching it again
// when that thread ends); nullptr without a VM.
JNIEnv* GetEnv();

// True (and cleared, with a log line naming `what`) when an exception was pending.
bool ClearException(JNIEnv* env, const char* what);

// A static method of a class, by slash-separated class name. Both out values are set only on
// success; the class is a local reference the caller deletes.
struct StaticMethod {
  jclass cls = nullptr;
  jmethodID id = nullptr;
};
bool FindStaticMethod(JNIEnv* env, const char* className, const char* name, const char* signature,
                      StaticMethod* out);

// UTF-8 → java.lang.String through a byte[] decoded by Java as UTF-8, so any bytes (also
// invalid UTF-8 and characters outside the BMP) arrive: bad sequences become U+FFFD. nullptr
// (exception cleared) when Java could not make it. The caller deletes the local reference.
jstring NewJavaString(JNIEnv* env, const std::string& utf8);
// java.lang.String → UTF-8 through String.getBytes("UTF-8"); "" for null or on any failure.
std::string ToStdString(JNIEnv* env, jstring text);

}  // namespace jni
