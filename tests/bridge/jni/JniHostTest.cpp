// The phone host against a real Java VM: the bridge's calls arrive at a Java class with the
// right names, signatures and arguments, missing methods are skipped, and the share callback
// from a Java thread reaches the game state only on the main thread.
#include "bridge/NativeLauncher.h"
#include "bridge/jni/JniHost.h"
#include "config/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/base/Plist.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <memory>
#include <string>

// The VM uses SIGSEGV for its own purposes and keeps memory until exit.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0:allow_user_segv_handler=1"; }

// The activity's exported callback, under the name the build settings give it.
#define TEST_JNI_PASTE(a, b, c) a##b##c
// The extra macro level matters: operands of ## are not expanded, so the activity name must be
// replaced by its value here before TEST_JNI_PASTE joins the pieces.
#define TEST_JNI_EXPORT(cls) TEST_JNI_PASTE(Java_, cls, _snsCallBack)
#define exportedSnsCallBack TEST_JNI_EXPORT(LOAN_OFFICE_HOST_ACTIVITY_JNI_NAME)
// Only declared here. If the build settings and the bridge disagreed on the name, the test program
// would not link.
extern "C" JNIEXPORT void JNICALL exportedSnsCallBack(JNIEnv*, jclass);

namespace {

JavaVM* gVm = nullptr;

// A process can create a Java VM only once, so it is set up for the whole run and shared by all
// fixtures through gVm.
class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string classPath = std::string("-Djava.class.path=") + BRIDGE_TEST_CLASSES;
    JavaVMOption options[1];
    // The option points into classPath, so that string has to live until the VM has been created.
    options[0].optionString = classPath.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    // An option the VM doesn't know makes its creation fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args), JNI_OK);
  }
};
// Runs during static initialisation, ahead of the tests. gtest takes ownership of the environment,
// so nothing here deletes it.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

JNIEnv* jniEnv() {
  void* env = nullptr;
  // An environment pointer is valid only on its own thread. This works on the thread that created
  // the VM, and leaves env null on one that is not attached.
  gVm->GetEnv(&env, JNI_VERSION_1_8);
  return static_cast<JNIEnv*>(env);
}

// UTF-16 of a Java string to UTF-8, written independently of the host's own conversion.
std::string toUtf8(JNIEnv* env, jstring s) {
  // The length counts UTF-16 units, not characters, so an emoji counts as two. GetStringRegion
  // copies them, which leaves no buffer to release.
  const jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // Joins a surrogate pair and steps over its second half. For 🎉 the units are D83C and DF89:
    // 0x10000 + (0x3C << 10) + 0x389 = 0x1F389.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    // A zero character takes this branch and stays one zero byte, unlike in JNI's modified UTF-8,
    // where it takes two. The case with a\0b depends on that.
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: 中 is 0x4E2D and becomes E4 B8 AD.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

class JniHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a VM the next line would go through a null pointer.
    ASSERT_NE(gVm, nullptr);
    env = jniEnv();
    // The host takes class names with dots, whereas FindClass in takeCalls wants slashes.
    host = JniHost::create(env, "bridgetest.RecordingActivity", "bridgetest.DensityModule");
    NativeLauncher::setHost(host);
    NativeLauncher::resetCachedValues();
    // The record belongs to the Java class and outlives a test, so whatever an earlier one left is
    // thrown away here.
    takeCalls();
  }
  void TearDown() override {
    NativeLauncher::setHost(nullptr);
    NativeLauncher::resetCachedValues();
  }

  // What the Java class recorded since the last take, one call a line.
  std::string takeCalls(const char* cls = "bridgetest/RecordingActivity") {
    jclass c = env->FindClass(cls);
    jmethodID m = env->GetStaticMethodID(c, "takeCalls", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, m));
    std::string text = toUtf8(env, s);
    // This thread was not entered from Java, so local references are not released by a return to
    // it and would pile up over the tests.
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(c);
    return text;
  }

  JNIEnv* env = nullptr;
  std::shared_ptr<JniHost> host;
};

TEST_F(JniHostTest, EachCallReachesTheHostMethodWithItsArguments) {
  const std::string store = settings::STORE_PAGE_URL;
  // The last case has a zero byte inside the text. Both strings are built with an explicit length,
  // 3 and 15, since a plain literal would end at that byte.
  struct Case {
    std::function<void()> call;
    std::string recorded;
  } cases[] = {
      {[] { NativeLauncher::setLocalNotification("凶恶犯出现中！请迅速击退。", 14400, 1); },
       "setLocalNotification(\"凶恶犯出现中！请迅速击退。\", 14400, 1)"},
      {[] { NativeLauncher::cancelLocalNotification(2); }, "cancelLocalNotification(2)"},
      {[] { NativeLauncher::openTweetDialog("钱庄 🎉 yen", "/data/sns.jpg"); },
       "openTweetDialog(\"钱庄 🎉 yen\", \"/data/sns.jpg\")"},
      {[] { NativeLauncher::openTweetDialogWithItem("text", "/data/sns.jpg"); },
       "openTweetDialogWithItem(\"text\", \"/data/sns.jpg\")"},
      {[] { NativeLauncher::openFacebookDialog("text", "/data/sns.jpg"); }, "openFacebookDialog(\"" + store + "\")"},
      {[] { NativeLauncher::openFacebookDialogWithItem("text", "/data/sns.jpg"); },
       "openFacebookDialogWithItem(\"" + store + "\")"},
      {[] { NativeLauncher::openLineDialog("分享", "/data/sns.jpg"); }, "openLineDialog(\"分享\")"},
      {[] { NativeLauncher::showReview("com.example.loanoffice"); }, "openReview(\"com.example.loanoffice\")"},
      {[] { NativeLauncher::openAdUrl("market://details?id=com.example.other"); },
       "openUrl(\"market://details?id=com.example.other\")"},
      {[] { NativeLauncher::sendScreen("GameScene"); }, "sendView(\"GameScene\")"},
      {[] { NativeLauncher::showGoodAd(); }, "goodAdShowInter()"},
      {[] { NativeLauncher::showAdMobInter(); }, "adMobShowInter()"},
      {[] { std::string nul("a\0b", 3); NativeLauncher::sendScreen(nul); }, std::string("sendView(\"a\0b\")", 15)},
  };
  for (const auto& c : cases) {
    c.call();
    // Taking the calls also empties the record, so each case sees its own call and nothing from
    // the one before.
    EXPECT_EQ(takeCalls(), c.recorded);
    EXPECT_FALSE(env->ExceptionCheck());
  }
}

TEST_F(JniHostTest, IsInstalledReturnsTheHostsAnswer) {
  EXPECT_TRUE(NativeLauncher::isInstalled("com.example.installed"));
  EXPECT_FALSE(NativeLauncher::isInstalled("com.example.absent"));
  EXPECT_EQ(takeCalls(), "isInstalled(\"com.example.installed\")\nisInstalled(\"com.example.absent\")");
}

// SetUp cleared the cached density, so the value has to come from the Java module.
TEST_F(JniHostTest, DensityIsReadFromTheModuleClass) { EXPECT_FLOAT_EQ(NativeLauncher::getDeviceDensity(), 2.625f); }

TEST_F(JniHostTest, MissingMethodsAreSkippedAndLaterCallsStillWork) {
  // The same class serves as activity and as density module, and it lacks most of the methods the
  // bridge calls.
  auto partial = JniHost::create(env, "bridgetest.PartialActivity", "bridgetest.PartialActivity");
  NativeLauncher::setHost(partial);
  NativeLauncher::openAdUrl("https://example.com/");  // only an openUrl(int) exists
  EXPECT_FALSE(NativeLauncher::isInstalled("com.example.installed"));
  NativeLauncher::showGoodAd();
  EXPECT_FLOAT_EQ(partial->getDeviceDensity(), 0.0f);
  // A failed method lookup leaves a Java exception pending, and most JNI calls are not allowed
  // until it is cleared. The host has to clear it for the next call to work.
  EXPECT_FALSE(env->ExceptionCheck());
  NativeLauncher::sendScreen("ShopScene");
  EXPECT_EQ(takeCalls("bridgetest/PartialActivity"), "sendView(\"ShopScene\")");
}

TEST_F(JniHostTest, AMissingClassOrAThrowingMethodLeavesNoPendingException) {
  // Creation still yields a usable host when neither class exists; its calls then do nothing or
  // answer false or 0.
  auto none = JniHost::create(env, "bridgetest.NoSuchActivity", "bridgetest.NoSuchModule");
  none->callStaticVoid("sendView", "(Ljava/lang/String;)V", {std::string("x")});
  EXPECT_FALSE(none->callStaticBool("isInstalled", "(Ljava/lang/String;)Z", {std::string("x")}));
  EXPECT_FLOAT_EQ(none->getDeviceDensity(), 0.0f);
  EXPECT_FALSE(env->ExceptionCheck());

  host->callStaticVoid("sendViewThrowing", "(Ljava/lang/String;)V", {std::string("boom")});
  EXPECT_FALSE(env->ExceptionCheck());
  NativeLauncher::sendScreen("RecordScene");
  // Only the later call is on record, which shows that the exception thrown before it did not
  // block the host.
  EXPECT_EQ(takeCalls(), "sendView(\"RecordScene\")");
}

TEST_F(JniHostTest, ArgumentsThatDoNotFitTheSignatureAreNotPassed) {
  // The signature asks for a string and two numbers but one number is given; the next call gives a
  // string where a number belongs. JNI does not check argument types itself, so the host must
  // refuse both.
  host->callStaticVoid("setLocalNotification", "(Ljava/lang/String;II)V", {std::string("text"), 5});
  host->callStaticVoid("cancelLocalNotification", "(I)V", {std::string("2")});
  EXPECT_EQ(takeCalls(), "");
}

class ShareCallbackTest : public JniHostTest {
 protected:
  void SetUp() override {
    JniHostTest::SetUp();
    // Runs tasks left by earlier tests before the game state is reset. In the other order they
    // could change the fresh state, and a leftover task would spoil the pending count.
    engine::MainThread::drain();
    DataManager::resetForTests();
    clock = std::make_shared<engine::ManualClock>(1700000000);
    engine::Clock::setCurrent(clock);
  }
  void TearDown() override {
    // Undone in reverse order of SetUp, so the shared clock no longer uses this fixture's time.
    engine::Clock::setCurrent(nullptr);
    JniHostTest::TearDown();
  }
  std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(ShareCallbackTest, ShareFromAJavaThreadIsRewardedOnTheMainThread) {
  jclass cls = env->FindClass("bridgetest/RecordingActivity");
  // Binds the class's native callback to the bridge. Without a binding, Java would raise an
  // UnsatisfiedLinkError when calling it.
  ASSERT_TRUE(JniHost::registerNatives(env, cls));
  DataManager* data = DataManager::getInstance();
  for (int i = 0; i < 8; ++i) data->addMiniFeverItem();

  // The share finishes on a second Java thread. The checks below count on this call returning only
  // after that thread has posted its task.
  env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "completeShareOnOtherThread", "()V"));
  ASSERT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(data->getMiniFeverItem(), 8) << "the state changed off the main thread";
  EXPECT_EQ(engine::MainThread::pending(), 1);

  // The test's thread plays the main thread here: the posted reward is applied now, taking the
  // boosts from 8 to 9.
  engine::MainThread::drain();
  EXPECT_EQ(data->getMiniFeverItem(), 9);
  EXPECT_EQ(data->getSnsItemTime(), 1700000000);
  DataManager::waitForSaves();
  const auto saved = engine::Plist::readDictionary(DataManager::getSavePath());
  ASSERT_TRUE(saved.count("_snsItemTime"));
  EXPECT_EQ(saved.at("_snsItemTime").asInt64(), 1700000000);
  EXPECT_EQ(saved.at("_miniFeverNum").asInt(), 9);

  env->DeleteLocalRef(cls);
}

TEST_F(ShareCallbackTest, ExportedCallbackPostsToTheMainThread) {
  // Called directly with no class, so neither a Java thread nor registration takes part. The time
  // stays 0 until drain, which returns the number of tasks it ran.
  exportedSnsCallBack(env, nullptr);
  EXPECT_EQ(DataManager::getInstance()->getSnsItemTime(), 0);
  EXPECT_EQ(engine::MainThread::drain(), 1);
  EXPECT_EQ(DataManager::getInstance()->getSnsItemTime(), 1700000000);
}

}  // namespace
