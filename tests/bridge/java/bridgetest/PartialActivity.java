// A host activity that has only some of the methods the game calls (and no density method).
package bridgetest;

public final class PartialActivity {
  private static final StringBuilder calls = new StringBuilder();

  public static synchronized String takeCalls() {
    String all = calls.toString();
    calls.setLength(0);
    return all;
  }

  public static synchronized void sendView(String name) { calls.append("sendView(\"").append(name).append("\")"); }
  // Same name as the game's call, other signature: must not be taken for it.
  public static void openUrl(int wrong) { calls.append("openUrl(int)"); }
}
