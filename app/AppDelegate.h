// The application delegate: the one object through which the platform hands control to the
// game. At launch it sets up the display, hands the engine the texture key, loads the 20 atlases
// (decoded in the background while the splash shows), prepares the audio (its files preloaded one
// a frame once the splash is up), loads the saved game and credits the time away, starts the
// catalogue request, readies the ad modules and shows the splash. Going to the background it stops the
// frames and saves; coming back it reloads and credits the time spent away.
//
//   AppDelegate app;
//   return engine::runApplication(app, argc, argv);
#pragma once

#include "engine/runtime/Application.h"

class AppDelegate : public engine::Application {
 public:
  // The 20 sprite atlases, in the order they are loaded.
  static const char* const ATLASES[20];
  static constexpr const char* BGM_FILES[3] = {"bgm/main.mp3", "bgm/impediment.mp3", "bgm/fever.mp3"};
  static constexpr const char* SE_FILES[7] = {"se/click.mp3",         "se/collect.wav",   "se/cutin_failed.wav",
                                              "se/cutin_success.mp3", "se/door_tap.mp3",  "se/error.wav",
                                              "se/register_click.mp3"};

  // The window title "钱庄风云", the writable folder and the folder variables.
  engine::AppIdentity identity() const override;
  engine::GLContextAttrs glContextAttrs() const override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Steps of the launch that the tests also use: the texture key and the atlases (known to the
  // sprite-frame cache, their textures decoded when first needed; a lookup never misses one).
  static void loadAtlases();
  // The textures of the loading screen, decoded in the background behind the splash.
  static void prepareFirstScreens();
  // The screens the footer's three buttons open (the office, the shop, the records).
  static void connectScreens();

  AppDelegate();
  ~AppDelegate() override;
};
