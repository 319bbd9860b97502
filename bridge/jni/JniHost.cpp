// The phone's host: calls into the host activity through JNI, and the activity's exported
// native callback.
#include "bridge/jni/JniHost.h"

#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <cstdint>
#include <vector>

namespace {

// The kinds of parameter a host method can take: text or a 32-bit integer.
enum class Param { Text, Int };

// The parameter list of a signature such as "(Ljava/lang/String;II)V"; false for anything else.
bool parseParams(const std::string& signature, std::vector<Param>& out) {
  // "(Ljava/lang/String;II)V" yields Text, Int, Int. The return type isn't examined. On false, out
  // may already hold some entries and must be ignored.
  if (signature.empty() || signature[0] != '(') return false;
  std::size_t i = 1;
  static const std::string kString = "Ljava/lang/String;";
  while (i < signature.size() && signature[i] != ')') {
    if (signature[i] == 'I') {
      out.push_back(Param::Int);
      ++i;
    } else if (signature.compare(i, kString.size(), kString) == 0) {
      out.push_back(Param::Text);
      i += kString.size();
    } else {
      return false;
    }
  }
  // True only if the loop stopped at the closing parenthesis and not at the end of the string.
  return i < signature.size();
}

// Pending exceptions must be cleared before the next JNI call.
void clearException(JNIEnv* env, const std::string& method, const char* what) {
  // With a null what the exception is cleared without a log line, which is how a missing method
  // stays silent.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    if (what) engine::log("host method %s %s", method.c_str(), what);
  }
}

// FindClass expects slashes where a Java class name has dots: "a.b.C" becomes "a/b/C".
std::string binaryToInternal(std::string name) {
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name;
}

jclass globalClass(JNIEnv* env, const std::string& name) {
  jclass local = env->FindClass(binaryToInternal(name).c_str());
  if (!local) {
    // A failed lookup leaves an exception pending, and it must be cleared before any further JNI
    // call.
    env->ExceptionClear();
    engine::log("host class %s not found", name.c_str());
    return nullptr;
  }
  // FindClass returns a local reference, which doesn't outlive the current native call; the global
  // one can be kept. The caller has to delete it.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

void JNICALL nativeSnsCallBack(JNIEnv*, jclass) {
  // The host may report the share from any thread; the game state belongs to the main thread.
  engine::MainThread::post([] { NativeLauncher::snsCallBack(); });
}

}  // namespace

// Two macros are needed because ## pastes its operands unexpanded. The outer one lets the activity
// name expand before the inner one joins the pieces.
#define LOAN_OFFICE_JNI_PASTE(a, b, c) a##b##c
#define LOAN_OFFICE_JNI_EXPORT(cls) LOAN_OFFICE_JNI_PASTE(Java_, cls, _snsCallBack)

// The activity's native method, found by its exported name when the library is loaded with
// System.loadLibrary; registerNatives binds the same function explicitly.
extern "C" JNIEXPORT void JNICALL LOAN_OFFICE_JNI_EXPORT(LOAN_OFFICE_HOST_ACTIVITY_JNI_NAME)(JNIEnv* env, jclass cls) {
  nativeSnsCallBack(env, cls);
}

// Takes its own global references, so the caller still owns, and must release, the ones it passed
// in.
JniHost::JniHost(JavaVM* vm, jclass activityClass, jclass densityClass) : vm_(vm) {
  JNIEnv* e = env();
  if (!e) return;
  if (activityClass) activity_ = static_cast<jclass>(e->NewGlobalRef(activityClass));
  if (densityClass) density_ = static_cast<jclass>(e->NewGlobalRef(densityClass));
}

JniHost::~JniHost() {
  JNIEnv* e = env();
  if (!e) return;
  if (activity_) e->DeleteGlobalRef(activity_);
  if (density_) e->DeleteGlobalRef(density_);
}

std::shared_ptr<JniHost> JniHost::create(JNIEnv* env, const std::string& activityClassName,
                                         const std::string& densityClassName) {
  JavaVM* vm = nullptr;
  // Null is returned only when the VM can't be obtained. A class that isn't found still gives a
  // host, whose calls to that class are skipped.
  if (env->GetJavaVM(&vm) != JNI_OK) return nullptr;
  jclass activity = globalClass(env, activityClassName);
  jclass density = globalClass(env, densityClassName);
  auto host = std::make_shared<JniHost>(vm, activity, density);
  // The constructor has made its own references by now, so these two would otherwise leak.
  if (activity) env->DeleteGlobalRef(activity);
  if (density) env->DeleteGlobalRef(density);
  return host;
}

std::shared_ptr<JniHost> JniHost::create(JNIEnv* env) {
  return create(env, settings::HOST_ACTIVITY_CLASS, settings::IMOBILE_HOST_CLASS);
}

bool JniHost::registerNatives(JNIEnv* env, jclass activityClass) {
  JNINativeMethod method{const_cast<char*>("snsCallBack"), const_cast<char*>("()V"),
                         reinterpret_cast<void*>(&nativeSnsCallBack)};
  if (env->RegisterNatives(activityClass, &method, 1) != JNI_OK) {
    // A failed registration can leave an exception pending, which would break the caller's next
    // JNI call.
    env->ExceptionClear();
    engine::log("could not bind snsCallBack");
    return false;
  }
  return true;
}

// A JNIEnv belongs to one thread, so it is looked up on each use and never stored. A thread the VM
// doesn't know yet is attached first; null means JNI can't be used here.
JNIEnv* JniHost::env() const {
  if (!vm_) return nullptr;
  void* e = nullptr;
  const jint rc = vm_->GetEnv(&e, JNI_VERSION_1_6);
  if (rc == JNI_EDETACHED) {
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
  } else if (rc != JNI_OK) {
    return nullptr;
  }
  return static_cast<JNIEnv*>(e);
}

// Converts to UTF-16 by hand because NewStringUTF expects modified UTF-8, which encodes characters
// above U+FFFF and embedded zeros differently. Malformed input becomes U+FFFD instead of failing.
// The result is a local reference, or null if the VM can't create the string.
jstring JniHost::newString(JNIEnv* env, const std::string& utf8) {
  std::vector<jchar> units;
  // No sequence gives more units than it has bytes, so this reservation is enough.
  units.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    // The smallest code point that needs this many bytes. Anything below it is an overlong form
    // and is rejected: C0 80 would decode to 0, under the minimum of 0x80.
    std::uint32_t min = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
      min = 0x10000;
    } else {
      len = 0;  // a stray continuation or invalid lead byte
    }
    if (len > 1) {
      // The length is checked before any continuation byte is read, so a sequence cut off at the
      // end isn't read past the buffer.
      bool ok = i + len <= n;
      for (std::size_t k = 1; ok && k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) ok = false;
        else cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      // Also rejects surrogates and values beyond Unicode. Only the lead byte is consumed, and
      // decoding resumes at the next one: a cut-off E3 81 gives two replacement characters.
      if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
        len = 1;
      }
    }
    if (len == 0) {
      cp = 0xFFFD;
      len = 1;
    }
    // UTF-16 needs a surrogate pair here. U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D,
    // give D83D and its lower ten, 0x200, give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(cp));
    }
    i += len;
  }
  return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// The return value tells whether the method was called, not what it answered; that goes to result.
// A null result selects the void call. A method that throws still counts as called, with result
// set to false.
bool JniHost::call(const std::string& method, const std::string& signature, const std::vector<NativeArg>& args,
                   bool* result) {
  JNIEnv* e = env();
  if (!e || !activity_) return false;
  std::vector<Param> params;
  // The call reads its values as the signature dictates, so a wrong count would make it read past
  // the array.
  if (!parseParams(signature, params) || params.size() != args.size()) {
    engine::log("host method %s: arguments do not fit %s", method.c_str(), signature.c_str());
    return false;
  }
  jmethodID id = e->GetStaticMethodID(activity_, method.c_str(), signature.c_str());
  if (!id) {
    clearException(e, method, nullptr);  // a missing method is skipped without a word
    return false;
  }
  std::vector<jvalue> values(args.size());
  // Strings created for this call, kept so they can be released whether or not it goes ahead.
  std::vector<jobject> locals;
  bool ok = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (params[i] == Param::Int) {
      const int* v = std::get_if<int>(&args[i]);
      if (!v) ok = false;
      else values[i].i = *v;
    } else {
      const std::string* t = std::get_if<std::string>(&args[i]);
      jstring str = t ? newString(e, *t) : nullptr;
      if (!str) {
        // Cleared at once because the loop carries on and may make further JNI calls for the
        // remaining arguments.
        clearException(e, method, "could not get its text");
        ok = false;
      } else {
        values[i].l = str;
        locals.push_back(str);
      }
    }
  }
  if (ok) {
    if (result) {
      *result = e->CallStaticBooleanMethodA(activity_, id, values.data()) == JNI_TRUE;
    } else {
      e->CallStaticVoidMethodA(activity_, id, values.data());
    }
    if (e->ExceptionCheck()) {
      clearException(e, method, "threw");
      if (result) *result = false;
    }
  } else {
    engine::log("host method %s: arguments do not fit %s", method.c_str(), signature.c_str());
  }
  // Released by hand because a thread attached from native code has no Java frame that would free
  // them on return.
  for (jobject local : locals) e->DeleteLocalRef(local);
  return ok;
}

void JniHost::callStaticVoid(const std::string& method, const std::string& signature,
                             const std::vector<NativeArg>& args) {
  call(method, signature, args, nullptr);
}

bool JniHost::callStaticBool(const std::string& method, const std::string& signature,
                             const std::vector<NativeArg>& args) {
  bool result = false;
  // False covers both a call that couldn't be made and a method that answered false.
  return call(method, signature, args, &result) && result;
}

float JniHost::getDeviceDensity() {
  JNIEnv* e = env();
  // Returning 0 here and below means "unknown", which NativeLauncher doesn't cache, so it asks
  // again later.
  if (!e || !density_) return 0;
  jmethodID id = e->GetStaticMethodID(density_, "getDeviceDensity", "()F");
  if (!id) {
    clearException(e, "getDeviceDensity", nullptr);
    return 0;
  }
  const jfloat d = e->CallStaticFloatMethod(density_, id);
  // After a throw the returned number has no meaning, so it is dropped in favour of 0.
  if (e->ExceptionCheck()) {
    clearException(e, "getDeviceDensity", "threw");
    return 0;
  }
  return d;
}
