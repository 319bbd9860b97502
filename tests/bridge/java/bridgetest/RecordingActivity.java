// Stands in for the host activity in the bridge tests: every static method the game calls, each
// writing down its name and arguments, plus the native share callback.
package bridgetest;

import java.util.ArrayList;
import java.util.List;

public final class RecordingActivity {
  private static final List<String> calls = new ArrayList<>();

  private static synchronized void record(String name, Object... args) {
    StringBuilder line = new StringBuilder(name).append('(');
    for (int i = 0; i < args.length; i++) {
      if (i > 0) line.append(", ");
      line.append(args[i] instanceof String ? "\"" + args[i] + "\"" : String.valueOf(args[i]));
    }
    calls.add(line.append(')').toString());
  }

  // The calls so far, one a line, and forgets them.
  public static synchronized String takeCalls() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }

  public static void setLocalNotification(String text, int seconds, int id) { record("setLocalNotification", text, seconds, id); }
  public static void cancelLocalNotification(int id) { record("cancelLocalNotification", id); }
  public static void openTweetDialog(String text, String image) { record("openTweetDialog", text, image); }
  public static void openTweetDialogWithItem(String text, String image) { record("openTweetDialogWithItem", text, image); }
  public static void openFacebookDialog(String url) { record("openFacebookDialog", url); }
  public static void openFacebookDialogWithItem(String url) { record("openFacebookDialogWithItem", url); }
  public static void openLineDialog(String text) { record("openLineDialog", text); }
  public static void openReview(String packageId) { record("openReview", packageId); }
  public static void openUrl(String url) { record("openUrl", url); }
  public static void sendView(String name) { record("sendView", name); }
  public static void goodAdShowInter() { record("goodAdShowInter"); }
  public static void adMobShowInter() { record("adMobShowInter"); }

  public static boolean isInstalled(String packageId) {
    record("isInstalled", packageId);
    return packageId.equals("com.example.installed");
  }

  // A host method that fails, to show the game survives it.
  public static void sendViewThrowing(String name) { throw new IllegalStateException(name); }

  public static native void snsCallBack();

  // Reports a completed share from a thread of its own, as a real share sheet may.
  public static void completeShareOnOtherThread() throws InterruptedException {
    Thread t = new Thread(RecordingActivity::snsCallBack, "share-callback");
    t.start();
    t.join();
  }
}
