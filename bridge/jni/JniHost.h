// The host on the phone: each call is a static method of the host activity class, found by name
// and JNI signature and called through the Java VM; a method the class lacks is skipped. Also the
// activity's native method snsCallBack, which hands the share reward to the game's main thread.
// Built into the phone's native library only (not the desktop game).
#pragma once

#include "bridge/NativeHost.h"

#include <jni.h>

#include <memory>
#include <string>

class JniHost : public NativeHost {
 public:
  // Binds to the activity class and to the inline-ad module's class (either may be null, then
  // its calls are skipped). Keeps global references of its own.
  JniHost(JavaVM* vm, jclass activityClass, jclass densityClass);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  // Finds both classes by their binary names ("org.loanoffice.AppActivity"). Call it from a
  // thread whose class loader sees the app's classes (the activity's, or JNI_OnLoad).
  static std::shared_ptr<JniHost> create(JNIEnv* env, const std::string& activityClassName,
                                         const std::string& densityClassName);
  // The same with the classes named by the build settings.
  static std::shared_ptr<JniHost> create(JNIEnv* env);

  // Binds the class's native method snsCallBack ("()V") to the game's share callback.
  static bool registerNatives(JNIEnv* env, jclass activityClass);

  void callStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  bool callStaticBool(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  float getDeviceDensity() override;

  // A Java string of UTF-8 text, through UTF-16 so that any character (also outside the basic
  // plane, also NUL) arrives intact; broken sequences become U+FFFD.
  static jstring newString(JNIEnv* env, const std::string& utf8);

 private:
  JNIEnv* env() const;
  // Calls a static method of the activity class; false when it is missing or the arguments do
  // not fit the signature. `result` receives a boolean result.
  bool call(const std::string& method, const std::string& signature, const std::vector<NativeArg>& args,
            bool* result);

  JavaVM* vm_;
  jclass activity_ = nullptr;
  jclass density_ = nullptr;
};
