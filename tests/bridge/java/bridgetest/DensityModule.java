// Stands in for the inline-ad module's host class: reports the screen density.
package bridgetest;

public final class DensityModule {
  public static float getDeviceDensity() { return 2.625f; }
}
