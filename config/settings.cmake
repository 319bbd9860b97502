# Build settings of the game. Placeholders of the right form; a release build overrides them
# (cmake -DSETTING=value). The code reads them from config/BuildSettings.h and never logs them.
set(TEXTURE_KEY_0 "0x4c6f616e" CACHE STRING "texture key, 32-bit part 0")
set(TEXTURE_KEY_1 "0x4f666669" CACHE STRING "texture key, 32-bit part 1")
set(TEXTURE_KEY_2 "0x63652d4b" CACHE STRING "texture key, 32-bit part 2")
set(TEXTURE_KEY_3 "0x65793031" CACHE STRING "texture key, 32-bit part 3")
set(NEND_ICON_API_KEY "0000000000000000000000000000000000000000" CACHE STRING "nend icon api key")
set(NEND_ICON_SPOT_ID "000000" CACHE STRING "nend icon spot id")
set(NEND_INTER_API_KEY "0000000000000000000000000000000000000000" CACHE STRING "nend interstitial api key")
set(NEND_INTER_SPOT_ID "000000" CACHE STRING "nend interstitial spot id")
set(IMOBILE_PUBLISHER_ID "00000" CACHE STRING "i-mobile publisher id")
set(IMOBILE_MEDIA_ID "000000" CACHE STRING "i-mobile media id")
set(IMOBILE_ICON_SPOT_ID "000000" CACHE STRING "i-mobile icon spot id")
set(IMOBILE_BANNER_SPOT_ID "000000" CACHE STRING "i-mobile banner spot id")
# No catalogue address by default: a build asks no server until one is given
# (-DKESTO_INFO_URL=https://example.com/loanoffice/info.php).
set(KESTO_INFO_URL "" CACHE STRING "cross-promotion catalogue endpoint; empty: none asked")
# Build trees configured before kept the old placeholder server in their cache.
if(KESTO_INFO_URL STREQUAL "http://127.0.0.1:8080/loanoffice/info.php")
  set(KESTO_INFO_URL "" CACHE STRING "cross-promotion catalogue endpoint; empty: none asked" FORCE)
endif()
set(GAME_PAGE_URL "https://example.com/loanoffice/" CACHE STRING "game page address appended to share messages")
# The desktop package: who maintains it (the Debian control file's Maintainer, the copyright
# file's contact), its home page, and the address its metainfo's screenshots are published under
# (office.png, shop.png and record.png there).
set(PACKAGE_MAINTAINER "The Loan Office developers <loanoffice@example.com>" CACHE STRING "maintainer of the desktop package: name <address>")
set(PACKAGE_HOMEPAGE "${GAME_PAGE_URL}" CACHE STRING "home page of the desktop package")
set(SCREENSHOTS_URL "${GAME_PAGE_URL}screenshots/" CACHE STRING "folder address of the metainfo's screenshots")
set(STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.example.loanoffice" CACHE STRING "store page of the app")
set(APP_PACKAGE_ID "com.example.loanoffice" CACHE STRING "the app's own package id")
set(RECOMMEND_URL "https://example.com/recommend/" CACHE STRING "recommendation page")
set(HOST_ACTIVITY_CLASS "org.loanoffice.AppActivity" CACHE STRING "host activity class of the phone build")
set(IMOBILE_HOST_CLASS "org.loanoffice.ImobileHost" CACHE STRING "inline-ad module's host class of the phone build")
# The activity class as it appears in exported native method names (JNI name mangling).
string(REPLACE "_" "_1" HOST_ACTIVITY_JNI_NAME "${HOST_ACTIVITY_CLASS}")
string(REPLACE "." "_" HOST_ACTIVITY_JNI_NAME "${HOST_ACTIVITY_JNI_NAME}")
