# The libraries that the platform layer stands on; subsystem code never includes them.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg Multimedia OpenGL OpenGLWidgets DBus PrintSupport Network)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(AVAHI REQUIRED IMPORTED_TARGET avahi-client)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
# FFmpeg's libraries are opened on first use (platform/media/ffmpeg_library.cpp and, for
# libavfilter, filter_library.cpp), so that start-up does not load them and the libraries they
# depend on: the platform library uses only their headers. Tests and benchmarks that call FFmpeg
# themselves link it.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(AVFILTER REQUIRED libavfilter)
# libavdevice (capture devices and the lavfi test source) is opened on first capture, likewise.
pkg_check_modules(AVDEVICE REQUIRED libavdevice)
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
# Display modes and gamma fades of X servers.
pkg_check_modules(XRANDR REQUIRED IMPORTED_TARGET xrandr x11)
# Clicks in windows that a modal window blocks, read from the X input extension.
pkg_check_modules(XCB_INPUT REQUIRED IMPORTED_TARGET xcb xcb-xinput)
# Spreadsheet workbooks (.xlsx) that publications write.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# iCalendar files of the recording scheduler's calendar.
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
# The keypad's USB-serial adapter, found and watched by its USB identity.
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
# The font configuration, read on a worker while the toolkit starts.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Key derivation (PBKDF2) of the messages between copies.
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
